#pragma once
// The SMS month stamps of an account (`data_o` of the month's kart): four slots separated by commas, each
// empty or the month of the last notice of its kind as "mmyy". Slot 1 readings request, slot 2 debt
// notice, slot 3 unused (the court notice stamps nothing), slot 4 verification notice.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tv::notify {

enum class StampSlot { Readings = 0, Debt = 1, Court = 2, Verification = 3 };

// The new stamps that mark a notice of `slot` sent in run_month ("mmyy"), or nothing when the account's
// stamps already hold run_month in that slot. An empty data_o stands for the month before the run in the
// slot (previous_month, "mmyy"); missing slots are added empty.
std::optional<std::string> StampFor(std::string_view data_o, StampSlot slot, std::string_view run_month,
                                    std::string_view previous_month);

}  // namespace tv::notify

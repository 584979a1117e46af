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

// A slot whose month is followed by this mark holds a notice whose sending began and was never confirmed
// (the program stopped while the gateway had it): it counts as sent, so that nothing goes twice unasked.
inline constexpr char kUnconfirmedMark = '?';

// The new stamps that mark a notice of `slot` sent in run_month ("mmyy"), or nothing when the account's
// stamps already hold run_month in that slot, confirmed or not. An empty data_o stands for the month before
// the run in the slot (previous_month, "mmyy"); missing slots are added empty.
std::optional<std::string> StampFor(std::string_view data_o, StampSlot slot, std::string_view run_month,
                                    std::string_view previous_month);

// The stamps StampFor made, with the slot's month marked as not yet confirmed: written before the notice goes.
std::string UnconfirmedStamps(std::string_view stamps, StampSlot slot);

// Whether any slot holds a notice of run_month that was never confirmed.
bool HasUnconfirmed(std::string_view data_o, std::string_view run_month);

}  // namespace tv::notify

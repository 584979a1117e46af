/*
 * Builds the account slots from KartMemTable's ids, then groups each named month table under those
 * slots once at construction; Rows finds a table's groups by case-insensitive name.
 */
#include "worker/month/month_groups.h"

#include <stdexcept>

#include "platform/text/text.h"
#include "worker/month/month_data.h"

namespace tv::worker {

// ids_ is declared before slots_, so it is filled before slots_ is built from it.
MonthGroups::MonthGroups(data::Tables& month, std::initializer_list<std::string_view> bases)
    : ids_(billing::AccountSlots::IdsOf(month.KartMemTable)), slots_(ids_) {
  for (std::string_view base : bases)
    groups_.emplace_back(std::string(base), std::make_unique<billing::RecordGroups>(MonthTable(month, base), slots_));
}

std::span<const int> MonthGroups::Rows(std::string_view base, size_t account) const {
  // Linear search; a base not named at construction throws.
  for (const auto& [name, groups] : groups_)
    if (text::EqualNoCase(name, base)) return groups->Of(slots_.OfAccount(account));
  throw std::invalid_argument("the month's table " + std::string(base) + " was not grouped");
}

}  // namespace tv::worker

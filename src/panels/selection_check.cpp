/*
 * Builds, for each filled reference field of the individuals' panel, the condition its text would
 * add to the filter; an empty condition means the text named nothing in its book.
 */
#include "panels/selection_check.h"

#include "cards/filter_parts.h"

namespace tv::panels {

std::optional<std::string> UnknownIndividualName(data::Tables& t, const IndividualFields& f) {
  struct Check {
    const char* label;
    const std::string& text;
    std::string condition;
  };
  const Check checks[] = {
      {"Участок", f.area, cards::Alternatives(t.routeMemTable, "id", f.area, "raute", true)},
      {"Контролёр", f.controller, cards::Alternatives(t.KontMemTable, "id", f.controller, "kont", false)},
      {"Вид удобства", f.amenity, cards::NormCondition(t.udobMemTable, f.amenity)},
      {"Вид услуги", f.service, cards::ChargeKindCondition(t.vid_nachisMemTable, f.service)},
  };
  // Fields are tried in the array's order, so an unknown area is reported before an unknown
  // controller; an empty text is never reported.
  for (const Check& c : checks)
    if (!c.text.empty() && c.condition.empty()) return std::string(c.label) + " \"" + c.text + "\"";
  return std::nullopt;
}

}  // namespace tv::panels

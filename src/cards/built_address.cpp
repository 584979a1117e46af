#include "cards/built_address.h"

#include "data/text_helpers.h"

namespace tv::cards {

std::string BuiltAddress(const AddressParts& a) {
  std::string out(a.settlement);
  if (!a.street.empty()) {
    out += ' ';
    out += data::ulper(a.street);
    out += a.street;
  }
  // The numbers follow their abbreviations without a blank.
  if (!a.house.empty()) out.append(" д.").append(a.house);
  if (!a.building.empty()) out.append(" кор.").append(a.building);
  if (!a.flat.empty()) out.append(" кв.").append(a.flat);
  return out;
}

}  // namespace tv::cards

#pragma once
// The built address of an account (ADR of kart), as documents and lists show it: the settlement's name,
// then the street with its type ("ул. " or "пер. ", ulper) when the account has one, then " д." + house,
// " кор." + building and " кв." + flat for the parts that are not empty. Every writer of ADR builds it
// here, so that the card, the bulk rewrites and the lists agree:
//
//   BuiltAddress({"Сосновка", "Лесная", "5", "", "12"}) == "Сосновка ул. Лесная д.5 кв.12"

#include <string>
#include <string_view>

namespace tv::cards {

struct AddressParts {
  std::string_view settlement;
  std::string_view street;  // empty: the account has no street
  std::string_view house;
  std::string_view building;
  std::string_view flat;
};

std::string BuiltAddress(const AddressParts& parts);

}  // namespace tv::cards

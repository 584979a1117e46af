// The built address: the street's type, and only the parts an account has.

#include <gtest/gtest.h>

#include "cards/built_address.h"

namespace tv::cards {
namespace {

TEST(BuiltAddress, JoinsThePartsTheAccountHas) {
  struct Case {
    AddressParts parts;
    const char* address;
  };
  const Case cases[] = {
      {{"Сосновка", "Лесная", "5", "", "12"}, "Сосновка ул. Лесная д.5 кв.12"},
      {{"Сосновка", "Садовый", "3", "", ""}, "Сосновка пер. Садовый д.3"},
      {{"Сосновка", "", "7", "", ""}, "Сосновка д.7"},
      {{"Сосновка", "Лесная", "", "2", "12"}, "Сосновка ул. Лесная кор.2 кв.12"},
      {{"Сосновка", "Лесная", "", "", ""}, "Сосновка ул. Лесная"},
      {{"Заречье", "", "", "", ""}, "Заречье"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuiltAddress(c.parts), c.address);
}

}  // namespace
}  // namespace tv::cards

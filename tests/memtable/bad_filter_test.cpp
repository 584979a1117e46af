// Filter texts that cannot be read or do not fit the table: a clear error naming the table, the text
// and the position, and the table keeps the filter it had.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

struct Bad {
  const char* filter;
  size_t position;
  const char* problem;
};

class BadFilter : public ::testing::TestWithParam<Bad> {};

TEST_P(BadFilter, IsRefusedWithTheTextAndThePosition) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  try {
    t.SetFilter(GetParam().filter);
    FAIL() << "accepted: " << GetParam().filter;
  } catch (const FilterError& e) {
    const std::string what = e.what();
    EXPECT_EQ(e.Position(), GetParam().position) << what;
    EXPECT_NE(what.find("KartMemTable"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().filter), std::string::npos) << what;
    EXPECT_NE(what.find("позиции " + std::to_string(GetParam().position)), std::string::npos) << what;
    EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << what;
  }
  EXPECT_EQ(t.Filter(), "npi LIKE 'ВОДН%'");
  EXPECT_TRUE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadFilter,
    ::testing::Values(Bad{"kod='1001", 5, "кавычка не закрыта"},
                      Bad{"kod=", 5, "условие не закончено"},
                      Bad{"(kod='1' ", 1, "закрывающая скобка"},
                      Bad{"kod='1')", 8, "лишний текст"},
                      Bad{"kod ~ 1", 5, "непонятный знак"},
                      Bad{"kod '1'", 5, "знак сравнения"},
                      Bad{"AND kod=1", 1, "имя поля"},
                      Bad{"name NOT = 'а'", 10, "LIKE"},
                      Bad{"улица='Мира' AND дом=", 22, "условие не закончено"},  // counted in letters
                      Bad{"npi LIKE 'ВОД%' AND (raion=3 or raion=", 39, "условие не закончено"},
                      Bad{"kvi=12a", 5, "неверное число"},
                      // texts that read well but do not fit the table
                      Bad{"nosuch=1", 1, "нет поля nosuch"},
                      Bad{"npi LIKE 'А%' AND saldo>'много'", 25, "не число"},
                      Bad{"kod LIKE name", 10, "образец LIKE"}));

TEST(BadFilterWhileOff, SyntaxIsCheckedAtOnceFieldsWhenSwitchedOn) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  EXPECT_THROW(t.SetFilter("kod="), FilterError);
  EXPECT_EQ(t.Filter(), "");
  t.SetFilter("nosuch=1");
  EXPECT_THROW(t.SetFiltered(true), FilterError);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 5);
}

TEST(BadFilterAfterLoad, IsSwitchedOffAndReported) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  t.SetFilter("saldo>0");
  t.SetFiltered(true);
  EXPECT_THROW(testing::Load(t, {{"id", FieldType::Text}}, {{"1"}, {"2"}}), FilterError);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 2);  // the rows arrived all the same
}

}  // namespace
}  // namespace tv

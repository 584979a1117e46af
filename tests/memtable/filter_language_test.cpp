// Filter texts as the account search, the document selections, the data checks and the card build them,
// with the accounts each must let through.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

struct Case {
  const char* filter;
  std::vector<std::string> ids;
};

class AccountFilter : public ::testing::TestWithParam<Case> {};

TEST_P(AccountFilter, PassesTheRightAccounts) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  t.SetFilter(GetParam().filter);
  t.SetFiltered(true);
  EXPECT_EQ(testing::Walk(t, "id"), GetParam().ids) << GetParam().filter;
  EXPECT_EQ(t.RecordCount(), static_cast<int>(GetParam().ids.size()));
  // Counting in one walk agrees with filtering, whatever filter the table stands under.
  EXPECT_EQ(t.CountWhere({GetParam().filter}), std::vector<int>{static_cast<int>(GetParam().ids.size())});
}

TEST(CountWhere, LeavesTheFilterAndCursorAndRefusesBadTexts) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  t.SetFilter("id='2'");
  t.SetFiltered(true);
  EXPECT_EQ(t.CountWhere({"name=''", "saldo>'3000'", "npi LIKE 'водн%'"}), (std::vector<int>{1, 1, 3}));
  EXPECT_EQ(t.Filter(), "id='2'");
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_THROW(t.CountWhere({"name=''", "nosuch=1"}), FilterError);
  EXPECT_THROW(t.CountWhere({"name=="}), FilterError);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AccountFilter,
    ::testing::Values(
        // account search parts
        Case{"kod='1001'", {"1"}},
        Case{"name LIKE 'ИВАНОВ%'", {"1"}},
        Case{"npi LIKE 'ВОДН%'", {"1", "2", "4"}},
        Case{"npi LIKE 'ВОДН%' AND uli LIKE 'ЛЕН%'", {"1", "2"}},
        Case{"raion=3 or raion=7", {"1", "2", "4", "5"}},  // "03" is the number 3; a null budget is none
        Case{"npi LIKE 'ВОД%' AND (raion=3 or raion=7)", {"1", "2", "4"}},
        Case{"(raute='7')", {"1", "2", "4"}},
        Case{"(kont=2 or kont=11)", {"1", "2", "3", "4", "5"}},
        Case{"udob LIKE '%u3d%'", {"1", "2"}},  // not u33d
        Case{"udob LIKE '%t1r%'", {"1", "2", "5"}},
        Case{"dom LIKE '1'", {"1", "4", "5"}},  // house 1 does not select house 12
        Case{"dom LIKE '1%'", {"1", "2", "4", "5"}},
        Case{"korp LIKE 'А%'", {"2"}},
        Case{"kvi='5'", {"3"}},
        Case{"k_chel='3'", {"1"}},
        Case{"vm_pri='д'", {"1", "4", "5"}},
        Case{"vm_pri<>'д'", {"2", "3"}},  // null reads as empty text
        Case{"saldo>='3000'", {"2", "4"}},
        Case{"saldo<='3000'", {"1", "3", "4"}},  // no balance is not a balance of 0
        // selections
        Case{"UF LIKE 'Ф%'", {"1", "2", "4", "5"}},
        Case{"UF LIKE 'Ю%'", {"3"}},
        Case{"np LIKE '5'", {"1", "2", "4"}},
        Case{"(np LIKE '5' or np LIKE '6') AND UF LIKE 'Ю%'", {"3"}},
        Case{"k_chel LIKE '1'", {"2"}},
        Case{"vm_pri=''", {"2", "3"}},
        Case{"npi LIKE 'ВОДНЫЙ%' AND uli LIKE 'ЛЕНИНА%' AND (raute LIKE '7') AND (kont=2 or kont=11) AND "
             "udob LIKE '%u3d%' AND udob LIKE '%t1r%' AND dom LIKE '1' AND k_chel LIKE '3' AND UF LIKE 'Ф%' AND "
             "vm_pri='д'",
             {"1"}},
        Case{"np=5", {"1", "2", "4"}},
        Case{"kont=2", {"1", "3", "4", "5"}},
        // neighbour comparison
        Case{"kod_ul=12 AND kvi=0 AND udob LIKE '%t1r%'", {"2"}},
        Case{"kod_ul=12 AND kvi<>0 AND udob LIKE '%t1r%'", {"1"}},
        // data checks of the open-tasks counter
        Case{"name=''", {"5"}},
        Case{"name LIKE '%.%'", {"2"}},
        Case{"udob=''", {"4"}},
        Case{"dom=''", {}},
        Case{"n_tel=''", {"2", "3", "5"}},
        Case{"data_r=''", {"2", "3", "5"}},
        Case{"data_op NOT like '%03.2025%'", {"2", "3", "5"}},
        Case{"saldo>'3000'", {"2"}},
        // card and readings thread: ids quoted and not, with the blank the id list leaves
        Case{"id='3'", {"3"}},
        Case{"id=4", {"4"}},
        Case{"id= 5", {"5"}},
        // quoting, grouping and the words in any case
        Case{"name LIKE 'о''НИЛ%'", {"4"}},
        Case{"name='ООО \"Ромашка\"'", {"3"}},
        Case{"NOT (raion=3)", {"2", "3"}},
        Case{"kont=2 AND npi LIKE 'ЛУГ%' or kod='1002'", {"2", "3", "5"}},  // AND before or
        Case{"id=1 OR id=2", {"1", "2"}},
        Case{"not kvi>1 and not saldo<0", {"1", "2", "5"}},
        Case{"", {"1", "2", "3", "4", "5"}},
        Case{"   ", {"1", "2", "3", "4", "5"}}));

TEST(Filter, TrailingStarOfReferenceTables) {
  const std::vector<Column> cols{{"id", FieldType::Integer}, {"name", FieldType::Text}};
  const std::vector<std::vector<Value>> rows{{1, "Центральный"}, {2, "Западный"}, {3, "центр"}, {4, "Звезда*"}};

  MemTable raion("RaionMemTable");
  raion.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = false});
  testing::Load(raion, cols, rows);
  raion.SetFilter("name='ЦЕНТР*'");
  raion.SetFiltered(true);
  EXPECT_EQ(testing::Walk(raion, "id"), (std::vector<std::string>{"1", "3"}));
  raion.SetFilter("name<>'ЦЕНТР*'");
  EXPECT_EQ(testing::Walk(raion, "id"), (std::vector<std::string>{"2", "4"}));
  raion.SetFilter("name='*'");
  EXPECT_EQ(raion.RecordCount(), 4);

  // The account table compares without partial matching: the star is a character like any other.
  MemTable kart("KartMemTable");
  kart.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = true});
  testing::Load(kart, cols, rows);
  kart.SetFilter("name='ЗВЕЗДА*'");
  kart.SetFiltered(true);
  EXPECT_EQ(testing::Walk(kart, "id"), (std::vector<std::string>{"4"}));
  kart.SetFilter("name LIKE 'ЦЕНТР*'");
  EXPECT_EQ(kart.RecordCount(), 0);
}

TEST(Filter, CyrillicWithoutRegardToCase) {
  const std::vector<Column> cols{{"id", FieldType::Integer}, {"name", FieldType::Text}};
  const std::vector<std::vector<Value>> rows{{1, "Ёлкин Пётр"}, {2, "ЕЛКИН"}, {3, "щукина"}, {4, "ЩУКИНА"}};
  MemTable t("NPMemTable");
  t.SetFilterOptions({.caseInsensitive = true});
  testing::Load(t, cols, rows);
  t.SetFiltered(true);

  const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
      // Operators type е for ё: the two are one letter, whichever of them the row or the pattern holds.
      {"name LIKE 'ёлк%'", {"1", "2"}},
      {"name LIKE 'ЕЛК%'", {"1", "2"}},
      {"name='ЩУКИНА'", {"3", "4"}},
      {"name='щукина'", {"3", "4"}},
      {"name LIKE '%ПЁТР'", {"1"}},
      {"name LIKE '%петр'", {"1"}},
      {"name='елкин петр'", {"1"}},
      {"name>='ёлкин петр'", {"1", "3", "4"}},
      {"name LIKE '_ЛКИН%'", {"1", "2"}},  // "_" is one letter, not one byte
  };
  for (const auto& [filter, ids] : cases) {
    t.SetFilter(filter);
    EXPECT_EQ(testing::Walk(t, "id"), ids) << filter;
  }

  // Tables that compare exactly keep letter case, and ё apart from е.
  t.SetFilterOptions({});
  t.SetFilter("name='щукина'");
  EXPECT_EQ(testing::Walk(t, "id"), (std::vector<std::string>{"3"}));
  t.SetFilter("name LIKE 'Елкин%'");
  EXPECT_TRUE(testing::Walk(t, "id").empty());
}

// Constants without letters ("", dates, punctuation) are compared with the cells as stored; the answers
// must stay those of the folded comparison, nulls reading as empty text.
TEST(Filter, ConstantsWithoutLettersOnACaseInsensitiveTable) {
  const std::vector<Column> cols{{"id", FieldType::Integer}, {"name", FieldType::Text}};
  const std::vector<std::vector<Value>> rows{
      {1, "Иванов И.И."}, {2, ""}, {3, "ООО \"Ромашка\""}, {4, "12.2026"}, {5, Value()}, {6, "İ.x"}};
  MemTable t("KartMemTable");
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = false});
  testing::Load(t, cols, rows);
  t.SetFiltered(true);

  const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
      {"name=''", {"2", "5"}},
      {"name<>''", {"1", "3", "4", "6"}},
      {"name LIKE '%.%'", {"1", "4", "6"}},
      {"name NOT LIKE '%12.2026%'", {"1", "2", "3", "5", "6"}},
      {"name='12.*'", {"4"}},
      {"name LIKE '_.%'", {}},  // "İ" folds to two characters, so "_" keeps the folded text
  };
  for (const auto& [filter, ids] : cases) {
    t.SetFilter(filter);
    EXPECT_EQ(testing::Walk(t, "id"), ids) << filter;
    EXPECT_EQ(t.CountWhere({filter}), std::vector<int>{static_cast<int>(ids.size())}) << filter;
  }
}

TEST(Filter, PaymentsOfADayAndKind) {
  const auto T = FieldType::Text;
  MemTable t("plattMemTable");
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = false});
  testing::Load(t, {{"ID", T}, {"SUMMA", FieldType::Float}, {"DAT", T}, {"PR_SUB", T}, {"RAB_M", T}},
                {{"1", 100.0, "15.03.2025", "о", "Оля"},
                 {"2", 50.0, "15.03.2025", "а", "Vned"},
                 {"1", 70.0, "16.03.2025", "О", "Оля"}});
  t.SetFilter("PR_SUB='О' AND  dat='15.03.2025'");
  t.SetFiltered(true);
  EXPECT_EQ(testing::Walk(t, "summa"), (std::vector<std::string>{"100"}));
}

TEST(Filter, NumberFieldsAgainstNumbersAndTexts) {
  const auto T = FieldType::Text;
  MemTable t("nachtMemTable");
  testing::Load(t, {{"ID", T}, {"KOL", FieldType::Float}, {"PR_NACH", T}, {"N", FieldType::Integer}},
                {{"1", 2.5, "1", 1}, {"1", 0.0, "2", 2}, {"2", -1.0, "01", 3}, {"3", Value(), "", Value()}});
  t.SetFiltered(true);
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
      {"pr_nach=1", {"1", "2"}},  // a text field against a number: read as numbers
      {"pr_nach='1'", {"1"}},     // against a text: compared as texts
      {"pr_nach<>2", {"1", "2", "3"}},
      {"kol>0", {"1"}},
      {"kol>='0'", {"1", "1"}},
      {"kol<-0.5", {"2"}},
      {"kol='2,5'", {"1"}},  // the workstation's decimal comma
      {"n>=2 AND n<3", {"1"}},
      {"0<kol", {"1"}},  // a constant on the left
      {"kol<>0", {"1", "2", "3"}},
  };
  for (const auto& [filter, ids] : cases) {
    t.SetFilter(filter);
    EXPECT_EQ(testing::Walk(t, "id"), ids) << filter;
  }
}

}  // namespace
}  // namespace tv

// The selections of the documents: the panel fields turned into filter texts over the accounts (looked up
// in the reference books, quoted safely, in the order the parts join), and the selection switched on
// with its id list and taken back when the job's scope ends.

#include <gtest/gtest.h>

#include "data/tables.h"
#include "memtable/rows.h"
#include "panels/filter_hooks.h"
#include "panels/selection_filter.h"

namespace tv::panels {
namespace {

using testing::Load;
using testing::Walk;
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

class Selection : public ::testing::Test {
 protected:
  Selection() {
    InstallFilterHooks(t);
    Load(t.RaionMemTable, {{"ID", F}, {"NAME", T}},
         {{1.0, "Муниципальный бюджет"}, {2.0, "Краевой бюджет"}, {3.0, "муниципальные учреждения"}});
    Load(t.NPMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Сосновка"}, {2.0, "Сосны"}, {3.0, "Ивановка"}});
    Load(t.UlMemTable, {{"ID", F}, {"KOD", T}, {"NAME", T}, {"PUNKT", T}},
         {{1.0, "07", "Лесная", "1"}, {2.0, "8", "Лесозаводская", "3"}, {3.0, "9", "Мира", "1"}});
    Load(t.routeMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Сосновка-1"}, {2.0, "Сосновка-2"}, {3.0, "Ивановка"}});
    Load(t.KontMemTable, {{"ID", F}, {"NAME", T}}, {{4.0, "Петрова Анна"}, {5.0, "Петров Игорь"}});
    Load(t.vid_nachisMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Холодное водоснабжение"}, {2.0, "Водоотведение"}});
    Load(t.udobMemTable, {{"ID", F}, {"KOD", T}, {"NAME", T}, {"NORM", F}},
         {{1.0, "1", "Водопровод, канализация, ванна", 5.1}, {2.0, "6", "Водоотведение, ванна", 5.1},
          {3.0, "7", "Ванна сидячая", 3.4}});
  }
  data::Tables t;
};

TEST_F(Selection, LegalPartsJoinInTheirOrder) {
  struct Case {
    LegalFields fields;
    const char* filter;
  };
  const Case cases[] = {
      {{}, "UF LIKE 'Ю%'"},
      // A budget text that begins two names (in any case) selects both.
      {{.budget = "муницип"}, "(raion=1 or raion=3) AND UF LIKE 'Ю%'"},
      {{.budget = "Мунипальный"}, "UF LIKE 'Ю%'"},  // misspelt: no condition
      {{.settlement = "сосн", .street = "лес"},
       "(np LIKE '1' or np LIKE '2') AND UF LIKE 'Ю%' AND (kod_ul LIKE '7' or kod_ul LIKE '8')"},
      {{.budget = "Краевой", .settlement = "Ивановка", .service = "водоотведение", .amenity = "5,1 Водоотведение, ванна"},
       "(np LIKE '3') AND (raion=2) AND udob LIKE '%u6d%' AND udob LIKE '%t2r%' AND UF LIKE 'Ю%'"},
      // A charge kind is found by its whole name only.
      {{.service = "Водоотв"}, "UF LIKE 'Ю%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(LegalFilter(t, c.fields), c.filter) << c.filter;
}

TEST_F(Selection, IndividualPartsJoinInTheirOrder) {
  struct Case {
    IndividualFields fields;
    const char* filter;
  };
  const Case cases[] = {
      {{}, "UF LIKE 'Ф%'"},
      {{.area = "сосновка", .controller = "Петров"},
       "(raute LIKE '1' or raute LIKE '2') AND (kont=4 or kont=5) AND UF LIKE 'Ф%'"},
      // Typed texts are quoted: an apostrophe is searched for and cannot end the constant.
      {{.settlement = "о'нил", .street = "x' or 'a'='a", .house = "1", .residents = "3%"},
       "npi LIKE 'О''НИЛ%' AND uli LIKE 'X'' OR ''A''=''A%' AND dom LIKE '1' AND k_chel LIKE '3%' AND UF LIKE 'Ф%'"},
      {{.with_meter = true}, "UF LIKE 'Ф%' AND vm_pri='д'"},
      {{.without_meter = true}, "UF LIKE 'Ф%' AND vm_pri<>'д'"},
      // Both boxes: only the unmetered condition.
      {{.with_meter = true, .without_meter = true}, "UF LIKE 'Ф%' AND vm_pri<>'д'"},
      // A norm picked with its value is looked up by the name after the value; a name alone, whole.
      {{.amenity = "5,10 Водопровод, канализация, ванна"}, "udob LIKE '%u1d%' AND UF LIKE 'Ф%'"},
      {{.amenity = "Ванна сидячая"}, "udob LIKE '%u7d%' AND UF LIKE 'Ф%'"},
      {{.service = "ХОЛОДНОЕ ВОДОСНАБЖЕНИЕ", .amenity = "водоотведение"},
       "udob LIKE '%u6d%' AND udob LIKE '%t1r%' AND UF LIKE 'Ф%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(IndividualFilter(t, c.fields), c.filter) << c.filter;
}

TEST_F(Selection, LookupsSeeEveryRowAndLeaveTheBooksAsTheyWere) {
  t.NPMemTable.SetFilter("id=3");
  t.NPMemTable.SetFiltered(true);
  EXPECT_EQ(LegalFilter(t, {.settlement = "Сосн"}), "(np LIKE '1' or np LIKE '2') AND UF LIKE 'Ю%'");
  EXPECT_TRUE(t.NPMemTable.Filtered());
  EXPECT_EQ(t.NPMemTable.RecordCount(), 1);
  EXPECT_FALSE(t.RaionMemTable.Filtered());
}

class Accounts : public Selection {
 protected:
  Accounts() {
    Load(t.KartMemTable,
         {{"ID", T}, {"UF", T}, {"NPI", T}, {"ULI", T}, {"DOMI", F}, {"KORP", T}, {"KVI", F}, {"DOM", T},
          {"SALDO", F}, {"K_CHEL", T}, {"VM_PRI", T}},
         {{"1", "Физ. Лицо", "СОСНОВКА", "МИРА", 12.0, "", 1.0, "12", 100.0, "2", "д"},
          {"2", "Физ. Лицо", "СОСНОВКА", "ЛЕСНАЯ", 1.0, "", 1.0, "1", -5.0, "1", ""},
          {"3", "Юр. Лицо", "СОСНОВКА", "ЛЕСНАЯ", 3.0, "", 0.0, "3", 700.0, "", ""},
          {"4", "юр. лицо", "ИВАНОВКА", "МИРА", 1.0, "", 0.0, "1", 20.0, "", "д"},
          {"5", "", "ИВАНОВКА", "МИРА", 2.0, "", 0.0, "2", 50.0, "1", ""},
          {"6", "физ. лицо", "ИВАНОВКА", "ЛЕСНАЯ", 1.0, "", 2.0, "1", 30.0, "4", "Д"}});
  }
};

TEST_F(Accounts, SelectionsListTheirAccountsInAddressOrder) {
  Report legal(job::kBalanceSheet);
  {
    ScopedFilter accounts(t.KartMemTable);
    FilterUr(t, {}, legal, accounts);
    EXPECT_EQ(Walk(t.KartMemTable, "id"), (std::vector<std::string>{"4", "3"}));  // an empty UF never passes
  }
  EXPECT_EQ(legal.kartfilter.Text(), ", 4, 3");
  EXPECT_DOUBLE_EQ(legal.totals.sss, 720);

  Report houses(job::kBalanceSheet);
  {
    ScopedFilter accounts(t.KartMemTable);
    FilterFiz(t, {.house = "1"}, houses, accounts);  // house 1, not 12
    EXPECT_EQ(houses.kartfilter.Text(), ", 6, 2");
    FilterFiz(t, {.with_meter = true}, houses, accounts);  // a second run starts its list afresh
    EXPECT_EQ(houses.kartfilter.Text(), ", 6, 1");
  }
  EXPECT_FALSE(t.KartMemTable.Filtered());
}

TEST_F(Accounts, TheOldFilterComesBackAlsoWhenTheJobFails) {
  t.KartMemTable.SetFilter("npi='ИВАНОВКА'");
  t.KartMemTable.SetFiltered(true);
  Report r(job::kBalanceSheet);
  try {
    ScopedFilter accounts(t.KartMemTable);
    FilterFiz(t, {.settlement = "Сосн"}, r, accounts);
    EXPECT_EQ(t.KartMemTable.RecordCount(), 2);
    throw std::runtime_error("the job fails half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(t.KartMemTable.Filtered());
  EXPECT_EQ(t.KartMemTable.Filter(), "npi='ИВАНОВКА'");
  EXPECT_EQ(Walk(t.KartMemTable, "id"), (std::vector<std::string>{"6", "4", "5"}));
}

}  // namespace
}  // namespace tv::panels

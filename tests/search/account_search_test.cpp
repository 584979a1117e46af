// The search's filter over a small account table: which accounts each kind of field finds, that typed
// texts stay texts, that reference names become every matching id, and the totals of what was found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/account_search.h"
#include "data/tables.h"
#include "memtable/rows.h"
#include "platform/memtable/memtable_error.h"

namespace tv::cards {
namespace {

using tv::testing::Load;
using tv::testing::Walk;

// Fourteen text columns, then domi, kvi and saldo as numbers. Account's values, with the id put in
// front of them, must follow this order: 17 in all.
std::vector<Column> AccountColumns() {
  std::vector<Column> c;
  for (const char* n : {"id", "kod", "name", "npi", "uli", "dom", "korp", "raion", "raute", "kont", "udob", "vm_pri",
                        "k_chel", "sood"})
    c.push_back({n, FieldType::Text});
  for (const char* n : {"domi", "kvi", "saldo"}) c.push_back({n, FieldType::Float});
  return c;
}

// Values come in column order without the id. korp, udob and sood stay empty and raute is "1".
// domi is dom read as a number by std::stod, which throws on a dom that is no number.
std::vector<Value> Account(const char* kod, const char* name, const char* npi, const char* uli, const char* dom,
                           double kvi, double saldo, const char* raion = "1", const char* kont = "1",
                           const char* vm_pri = "н", const char* k_chel = "1") {
  return {Value(kod), Value(name), Value(npi),  Value(uli),  Value(dom),      Value(""),
          Value(raion), Value("1"), Value(kont), Value(""), Value(vm_pri), Value(k_chel),
          Value(""), Value(std::stod(dom)), Value(kvi), Value(saldo)};
}

class AccountSearch : public ::testing::Test {
 protected:
  AccountSearch() {
    // Only account 7 has a meter (vm_pri "д"). Residents are 3, 2, 1, 1 and 1, 8 in all. Account
    // 5's -300 is the one overpayment. Budgets 3, 12, 7, 2 and 1, and account 7's controller 2,
    // meet the books loaded below.
    std::vector<std::vector<Value>> rows = {
        Account("7", "Петров Пётр", "Сосновка", "Лесная", "10", 2, 5000, "3", "2", "д", "3"),
        Account("3", "О'Брайен Иван", "Сосновка", "Лесная", "1", 5, 1000, "12", "1", "н", "2"),
        Account("5", "Иванов Иван", "Берёзовка", "Новая", "2", 1, -300, "7"),
        Account("9", "Сидорова Анна", "Сосновка", "Берёзовая", "1", 1, 1000.5, "2"),
        Account("4", "Кузнецов Олег", "Сосновка", "Лесная", "1", 3, 999.99, "1"),
    };
    // Ids are the row positions 1 to 5 as text, so they differ from the account numbers in kod
    // that the tests compare.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].insert(rows[i].begin(), Value(std::to_string(i + 1)));
    Load(t.KartMemTable, AccountColumns(), std::move(rows));
    const std::vector<Column> book = {{"id", FieldType::Text}, {"name", FieldType::Text}};
    // Budget ids 3 and 7 share the beginning "Краевой". Ids 12 and 1 tell a whole id from its
    // prefix. Budget 2 of account 9 has no entry.
    Load(t.RaionMemTable, book,
         {{Value("1"), Value("Население")},
          {Value("3"), Value("Краевой бюджет")},
          {Value("7"), Value("Краевой фонд")},
          {Value("12"), Value("Прочие")}});
    Load(t.KontMemTable, book, {{Value("1"), Value("Петрова Анна")}, {Value("2"), Value("Козлов Игорь")}});
    Load(t.routeMemTable, book, {{Value("1"), Value("Сосновка-1")}});
  }

  // The account numbers found, in list order.
  std::vector<std::string> Find(const SearchFields& fields) {
    // FindAccounts narrows the table itself, and Walk then reads it. The totals of the latest
    // search stay in last for the tests.
    last = FindAccounts(t.KartMemTable, SearchFilter(t, fields));
    return Walk(t.KartMemTable, "kod");
  }

  data::Tables t;
  SearchTotals last;
};

using Kods = std::vector<std::string>;

TEST_F(AccountSearch, NoFieldFindsEveryAccountInAddressOrderWithItsTotals) {
  // Settlement, street, house number, flat.
  EXPECT_EQ(Find({}), (Kods{"5", "9", "4", "3", "7"}));
  EXPECT_EQ(last.found, 5);
  // 3 + 2 + 1 + 1 + 1 from k_chel.
  EXPECT_EQ(last.residents, 8);
  EXPECT_DOUBLE_EQ(last.debt, 5000 + 1000 + 1000.5 + 999.99);  // the overpayment of -300 is no debt
  // The debt 8000.49 is written with a decimal comma.
  EXPECT_EQ(SearchSummary(last),
            "Найдено лицевых счетов 5. Количество проживающих 8. Общая сумма долга 8000,49.");
}

TEST_F(AccountSearch, EachKindOfFieldRestricts) {
  struct Case {
    const char* what;
    SearchFields fields;
    Kods found;
  };
  // House "1" matches accounts 9, 4 and 3 but not 7's "10", while "1%" keeps its wildcard. "краев"
  // matches budgets 3 and 7, so accounts 7 and 5. The range 1000 to 5000 takes 1000 (account 3)
  // and 5000 (account 7) but not 999.99 (account 4). "1000,5" leaves out 1000 itself. balance_to
  // "999,99" keeps account 4's 999.99 and drops 9's 1000.5.
  const std::vector<Case> cases = {
      {"account number, exactly", {.account = "3"}, {"3"}},
      {"owner's beginning in any case", {.owner = "иван"}, {"5"}},
      {"settlement and street beginnings", {.settlement = "сос", .street = "лес"}, {"4", "3", "7"}},
      {"house 1 is not house 10", {.house = "1"}, {"9", "4", "3"}},
      {"house pattern as typed", {.house = "1%"}, {"9", "4", "3", "7"}},
      {"flat", {.flat = "5"}, {"3"}},
      {"budget prefix matching two budgets finds both", {.budget = "краев"}, {"5", "7"}},
      {"budget 12 is not budget 1", {.budget = "проч"}, {"3"}},
      {"a budget matching nothing adds no restriction", {.house = "2", .budget = "нет такого"}, {"5"}},
      {"controller", {.controller = "козл"}, {"7"}},
      {"with a meter", {.with_meter = true}, {"7"}},
      {"without a meter", {.without_meter = true}, {"5", "9", "4", "3"}},
      {"residents", {.residents = "3"}, {"7"}},
      {"balance range includes both ends", {.balance_from = "1000", .balance_to = "5000"}, {"9", "3", "7"}},
      {"a bound with a decimal comma", {.balance_from = "1000,5"}, {"9", "7"}},
      {"fields together", {.settlement = "Сосновка", .house = "1", .balance_to = "999,99"}, {"4"}},
  };
  // The cases run one after another on the same table, so each search must start from every
  // account, not from the result before it.
  for (const Case& c : cases) EXPECT_EQ(Find(c.fields), c.found) << c.what;
}

TEST_F(AccountSearch, TypedTextsStayTexts) {
  EXPECT_EQ(Find({.owner = "о'брайен"}), (Kods{"3"}));
  // The typed text is upper-cased, its quote doubled, and % appended for a prefix match.
  EXPECT_EQ(SearchFilter(t, {.owner = "о'брайен"}), "name LIKE 'О''БРАЙЕН%'");
  // A quote cannot close the text and add a condition of its own.
  EXPECT_EQ(Find({.owner = "x' OR name LIKE '"}), Kods{});
  // The whole typed text is compared with kod, so no account has that number.
  EXPECT_EQ(Find({.account = "3' OR kod<>'"}), Kods{});
  // "%" and "_" are the signs themselves, not every name or any letter.
  EXPECT_EQ(SearchFilter(t, {.owner = "100%_"}), "name LIKE '100\\%\\_%'");
  // A lone "%" matches no name, and "_ванов" does not match "Иванов".
  EXPECT_EQ(Find({.owner = "%"}), Kods{});
  EXPECT_EQ(Find({.owner = "_ванов"}), Kods{});
  // The totals are those of the last, empty search.
  EXPECT_EQ(last.found, 0);
  EXPECT_EQ(SearchSummary(last), "Не найдено!");
}

TEST_F(AccountSearch, EveryMatchingIdEntersTheFilter) {
  // More budgets than any cut of the id list would keep, the matching ones at the very end.
  std::vector<std::vector<Value>> books;
  // There are 300 budgets, ids 100 to 399, all beginning "Бюджет", then 7 and 12, which accounts 5
  // and 3 carry.
  for (int id = 100; id < 400; ++id) books.push_back({Value(std::to_string(id)), Value("Бюджет " + std::to_string(id))});
  books.push_back({Value("7"), Value("Бюджет последний")});
  books.push_back({Value("12"), Value("Бюджет последний второй")});
  Load(t.RaionMemTable, {{"id", FieldType::Text}, {"name", FieldType::Text}}, std::move(books));
  EXPECT_EQ(Find({.budget = "бюджет"}), (Kods{"5", "3"}));
  // The filter carries the whole id list: over 1000 characters for 302 ids.
  EXPECT_GT(SearchFilter(t, {.budget = "бюджет"}).size(), 1000u);
}

TEST_F(AccountSearch, ANumberFieldThatIsNoNumberIsRefusedAndTheOldListStays) {
  // This first search leaves account 7 alone in the list.
  Find({.account = "7"});
  // "5а" is no number for the flat, and "1-2" is none for a balance bound. Either call may throw,
  // and neither may change the list.
  EXPECT_THROW(FindAccounts(t.KartMemTable, SearchFilter(t, {.flat = "5а"})), FilterError);
  EXPECT_THROW(FindAccounts(t.KartMemTable, SearchFilter(t, {.balance_from = "1-2"})), FilterError);
  EXPECT_EQ(Walk(t.KartMemTable, "kod"), (Kods{"7"}));
}

}  // namespace
}  // namespace tv::cards

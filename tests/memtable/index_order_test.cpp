// Index fields: Russian order for texts, numbers as numbers, nulls first, ties in table order, and rows
// that move when their keys change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "platform/memtable/collation_key.h"
#include "platform/text/text.h"
#include "rows.h"

namespace tv {
namespace {

const std::vector<Column> kCols{{"n", FieldType::Integer}, {"npi", FieldType::Text}, {"uli", FieldType::Text},
                                {"domi", FieldType::Float}, {"kvi", FieldType::Float}};

std::vector<std::vector<Value>> Addresses() {
  const Value null;
  return {
      {1, "Яблоневка", "Мира", 10.0, 1.0},      {2, "Ёлочки", "Мира", 9.0, 2.0},
      {3, "Елочки", "Садовая", 1.0, 0.0},       {4, "абрикосово", "Мира", 2.0, null},
      {5, "Береговое", "мира", 2.0, 3.0},       {6, null, "Мира", 1.0, 1.0},
      {7, "Яблоневка", "Мира", 10.0, 1.0},      {8, "Яблоневка", "Мира", 9.0, 5.0},
      {9, "Береговое", "Мира", 2.0, 3.0},       {10, "Береговое", null, 1.0, 1.0},
  };
}

class Index : public ::testing::Test {
 protected:
  void SetUp() override { testing::Load(t, kCols, Addresses()); }
  MemTable t{"KartMemTable"};
};

TEST_F(Index, WalksInRussianOrderWithNullsFirstAndTiesInTableOrder) {
  t.SetIndexFieldNames("npi;uli;domi;kvi");
  // Null settlement first; а, Б, Е, Ё, Я whatever the letter case; a null street first, and letter case
  // only decides between otherwise equal texts ("мира" before "Мира"); house 9 before 10; rows 1 and 7
  // tie and keep their table order.
  EXPECT_EQ(testing::Walk(t, "n"),
            (std::vector<std::string>{"6", "4", "10", "5", "9", "3", "2", "8", "1", "7"}));
}

TEST_F(Index, OffMeansTableOrder) {
  t.SetIndexFieldNames("npi;uli;domi;kvi");
  t.SetIndexesActive(false);
  EXPECT_EQ(testing::Walk(t, "n"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  t.SetIndexesActive(true);
  EXPECT_EQ(testing::Walk(t, "n").front(), "6");
}

TEST_F(Index, ReorderingKeepsTheCurrentRow) {
  t.SetRecNo(4);
  ASSERT_EQ(t.FieldByName("n").AsString(), "4");
  t.SetIndexFieldNames("npi;uli;domi;kvi");
  EXPECT_EQ(t.FieldByName("n").AsString(), "4");
  EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(Index, FilteredRowsFollowTheIndex) {
  t.SetIndexFieldNames("domi;n");
  t.SetFilter("uli LIKE 'Мира'");
  t.SetFiltered(true);
  EXPECT_EQ(testing::Walk(t, "n"), (std::vector<std::string>{"6", "4", "9", "2", "8", "1", "7"}));
}

TEST_F(Index, PostedAndAppendedRowsTakeTheirPlace) {
  t.SetIndexFieldNames("domi;n");
  t.First();  // n=3 (domi 1)
  ASSERT_EQ(t.FieldByName("n").AsString(), "3");
  t.Edit();
  t.FieldByName("domi").Set(100.0);
  t.Post();
  EXPECT_EQ(t.FieldByName("n").AsString(), "3");  // the cursor follows the row
  EXPECT_EQ(t.RecNo(), 10);
  t.Append();
  t.FieldByName("n").Set(11);
  t.FieldByName("domi").Set("1,5");
  t.Post();
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(testing::Walk(t, "n"), (std::vector<std::string>{"6", "10", "11", "4", "5", "9", "2", "8", "1", "7", "3"}));
}

TEST_F(Index, AFieldTheTableLacksIsRefused) {
  t.SetIndexFieldNames("npi");
  EXPECT_THROW(t.SetIndexFieldNames("npi;korp"), MemTableError);
  EXPECT_EQ(t.IndexFieldNames(), "npi");
  EXPECT_EQ(testing::Walk(t, "n").front(), "6");
}

// Many rows over few values: every field full of ties, nulls, negative and zero numbers of both signs,
// texts equal but for letter case or ё, so that each field's order decides only among the rows the fields
// before it left tied. The walk must be the table's rows stably sorted field by field.
TEST(IndexOrder, ManyTiedRowsFollowEachFieldInTurnAndKeepTheirTableOrder) {
  const std::vector<Value> settlements{Value(), "Ёлочки", "Елочки", "елочки", "Яблоневка", "абрикосово", "Береговое"};
  const std::vector<Value> houses{Value(), -2.5, 0.0, -0.0, 1.0, 9.0, 10.0, 1e9};
  const std::vector<Value> flats{Value(), 0, 1, 2, 3};
  std::vector<std::vector<Value>> rows;
  std::uint32_t seed = 12345;
  const auto pick = [&seed](const std::vector<Value>& values) {
    seed = seed * 1103515245u + 12345u;
    return values[(seed >> 16) % values.size()];
  };
  for (int n = 1; n <= 3000; ++n) rows.push_back({n, pick(settlements), "Мира", pick(houses), pick(flats)});
  MemTable t("KartMemTable");
  testing::Load(t, {{"n", FieldType::Integer}, {"npi", FieldType::Text}, {"uli", FieldType::Text},
                    {"domi", FieldType::Float}, {"kvi", FieldType::Integer}},
                rows);

  // Nulls first, numbers as numbers, texts by their collation keys; rows equal on all three in table order.
  using Key = std::tuple<bool, double, std::string>;
  const auto key = [](const Value& v) {
    if (v.IsNull()) return Key{false, 0.0, ""};
    if (auto number = v.AsNumber(); number && !v.IsText()) return Key{true, *number, ""};
    return Key{true, 0.0, memtable::CollationKey(v.AsText())};
  };
  std::vector<std::vector<Value>> expected = rows;
  std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
    return std::tuple{key(a[1]), key(a[3]), key(a[4])} < std::tuple{key(b[1]), key(b[3]), key(b[4])};
  });
  std::vector<std::string> expected_walk;
  for (const auto& row : expected) expected_walk.push_back(row[0].AsText());

  t.SetIndexFieldNames("npi;domi;kvi");
  EXPECT_EQ(testing::Walk(t, "n"), expected_walk);
}

TEST(CollationKey, AgreesWithTheRussianOrderOfTheTextHelpers) {
  const std::vector<std::string> words{"",      "а",     "А",        "ё",     "е",      "Ёлкин", "Елкин",
                                       "ёлка",  "Жуков", "яблоня",   "Яблоневая", "10", "9",   "abc",
                                       "ABC",   "Щорса", "Шевченко", "мира",  "Мира",   "д. 1", "д.1"};
  for (const auto& a : words)
    for (const auto& b : words) {
      const int keys = memtable::CollationKey(a).compare(memtable::CollationKey(b));
      const int texts = text::Collate(a, b);
      EXPECT_EQ(keys < 0, texts < 0) << a << " / " << b;
      EXPECT_EQ(keys == 0, texts == 0) << a << " / " << b;
    }
}

}  // namespace
}  // namespace tv

// An indexed load writes the rows anew with the columns that repeat a few values coded: every cell
// must read back exactly as fetched (kind, sign of a zero, null, empty text), whatever the column turns
// out to hold, and the rows stay right through edits, copies and the reclaiming of space.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "rows.h"

namespace tv {
namespace {

const std::vector<Column> kPackedCols{{"n", FieldType::Integer}, {"street", FieldType::Text},
                                      {"house", FieldType::Text}, {"mixed", FieldType::Text},
                                      {"late", FieldType::Text},  {"memo", FieldType::Text}};

// Value compares -0 and 0 as equal; the store must not.
void ExpectSame(const Value& got, const Value& want, const std::string& where) {
  ASSERT_EQ(got, want) << where;
  if (want.IsFloat()) {
    ASSERT_EQ(std::signbit(got.Float()), std::signbit(want.Float())) << where;
  }
}

// Rows keyed by n: a street of five values (one byte a code), a house of 700 (two bytes), a column
// mixing kinds that look alike, a column that repeats in the first rows and then never (more values
// than two bytes can number), and a memo unique to every row, one of them longer than 64 KB.
std::vector<std::vector<Value>> PackedFixture(int count) {
  const std::vector<Value> mixed{Value("5"), Value(5), Value(5.0), Value(0.0), Value(-0.0), Value::Null(),
                                 Value(""), Value("5 ")};
  std::vector<std::vector<Value>> rows;
  for (int n = 0; n < count; ++n) {
    const Value late = n < 5000 ? Value("повтор " + std::to_string(n % 3)) : Value("своё " + std::to_string(n));
    const Value memo = n == 77 ? Value(std::string(70000, 'z')) : Value("запись " + std::to_string(n));
    rows.push_back({n, "улица " + std::to_string(n % 5), "дом " + std::to_string((n * 7) % 700),
                    mixed[static_cast<size_t>(n) % mixed.size()], late, memo});
  }
  return rows;
}

void ExpectRowsAsLoaded(MemTable& t, const std::map<std::int64_t, std::vector<Value>>& want) {
  auto hold = t.Hold();
  ASSERT_EQ(t.RecordCount(), static_cast<int>(want.size()));
  for (t.First(); !t.Eof(); t.Next()) {
    const std::int64_t n = t.FieldByName("n").AsInteger();
    const auto& row = want.at(n);
    for (int c = 0; c < t.FieldCount(); ++c)
      ExpectSame(t.Fields(c).AsValue(), row[static_cast<size_t>(c)], "row " + std::to_string(n) + " field " + std::to_string(c));
  }
}

TEST(PackedRows, EveryCellReadsBackAsFetchedInIndexOrder) {
  const auto rows = PackedFixture(30000);
  std::map<std::int64_t, std::vector<Value>> want;
  for (const auto& row : rows) want[row[0].Integer()] = row;
  MemTable t("t");
  t.SetIndexFieldNames("street;house");
  testing::Load(t, kPackedCols, rows);
  ExpectRowsAsLoaded(t, want);
  // Filters read the coded cells as the plain rows of a table without an index.
  MemTable plain("plain");
  testing::Load(plain, kPackedCols, rows);
  for (const char* filter : {"mixed='5'", "mixed=''", "mixed>'4'", "late='повтор 1'", "street='улица 3'",
                             "house='дом 699'"}) {
    for (MemTable* table : {&t, &plain}) {
      table->SetFilter(filter);
      table->SetFiltered(true);
    }
    EXPECT_EQ(t.RecordCount(), plain.RecordCount()) << filter;
  }
}

TEST(PackedRows, EditsCopiesAndReclaimedSpaceKeepThePackedRows) {
  auto rows = PackedFixture(6000);
  MemTable t("t"), before("before");
  t.SetIndexFieldNames("street");
  testing::Load(t, kPackedCols, rows);
  before.CopyFrom(t);
  std::map<std::int64_t, std::vector<Value>> original, edited;
  for (const auto& row : rows) original[row[0].Integer()] = edited[row[0].Integer()] = row;

  // Every row written anew three times with 1 KB memos: the dead rows outweigh the live ones and the
  // store compacts, packed runs and plain ones alike; every tenth row takes a street no row had.
  const std::string filler(1000, 'x');
  {
    auto hold = t.Hold();
    for (int round = 1; round <= 3; ++round) {
      for (t.First(); !t.Eof(); t.Next()) {
        const std::int64_t n = t.FieldByName("n").AsInteger();
        if (round < 3 && n % 2 == 0) continue;  // half the rows keep their packed form until the last round
        auto& row = edited[n];
        row[5] = Value(std::to_string(round) + filler);
        if (n % 10 == 0) row[1] = Value("новая улица");
        t.Edit();
        t.FieldByName("memo").Set(row[5]);
        t.FieldByName("street").Set(row[1]);
        t.Post();
      }
    }
  }
  ExpectRowsAsLoaded(t, edited);
  ExpectRowsAsLoaded(before, original);

  // A copy of the copy drops a row: the others still read theirs.
  MemTable copy("copy");
  copy.CopyFrom(before);
  {
    auto hold = copy.Hold();
    copy.First();
    copy.Delete();
  }
  EXPECT_EQ(copy.RecordCount(), 5999);
  ExpectRowsAsLoaded(before, original);
}

}  // namespace
}  // namespace tv

// Fetched rows are copied out of the source's buffer cell by cell, short texts without a call: every
// length must read back exactly, without touching its neighbours. While a reader keeps the fetched blocks,
// a block is written again only once no table or copy still reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows.h"

namespace tv {
namespace {

const std::vector<Column> kFetchedCols{{"n", FieldType::Integer}, {"before", FieldType::Text}, {"text", FieldType::Text},
                                {"after", FieldType::Text}, {"amount", FieldType::Float}};

// A text of `length` bytes that differs from its neighbours in every byte.
std::string FetchedText(size_t length, char first) {
  std::string s(length, ' ');
  for (size_t i = 0; i < length; ++i) s[i] = static_cast<char>(first + static_cast<char>(i % 23));
  return s;
}

void ExpectFetchedRows(MemTable& t, const std::vector<std::vector<Value>>& want, const std::string& what) {
  auto hold = t.Hold();
  ASSERT_EQ(t.RecordCount(), static_cast<int>(want.size())) << what;
  for (t.First(); !t.Eof(); t.Next()) {
    const auto& row = want.at(static_cast<size_t>(t.FieldByName("n").AsInteger()));
    for (int c = 0; c < t.FieldCount(); ++c)
      ASSERT_EQ(t.Fields(c).AsValue(), row[static_cast<size_t>(c)]) << what << " row " << row[0].Integer() << " field " << c;
  }
}

TEST(FetchedRows, TextsOfEveryLengthReadBackWithTheirNeighbours) {
  // Each length on either side of the copies' steps (3/4, 7/8, 16/17), empty and null beside it, and one
  // past what a two-byte end can hold.
  const size_t lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 255, 70000};
  std::vector<std::vector<Value>> rows;
  for (size_t length : lengths) {
    const auto n = static_cast<std::int64_t>(rows.size());
    rows.push_back({n, FetchedText(length % 5, 'a'), FetchedText(length, 'A'), FetchedText((length + 2) % 9, '0'), 0.25 * static_cast<double>(n)});
    rows.push_back({n + 1, Value::Null(), FetchedText(length, 'k'), Value(""), Value::Null()});
  }
  for (const char* index : {"", "text"}) {
    MemTable t("t");
    t.SetIndexFieldNames(index);
    testing::Load(t, kFetchedCols, rows);
    ExpectFetchedRows(t, rows, std::string("index '") + index + "'");
  }
}

std::vector<std::vector<Value>> FetchedFixture(int count, const std::string& tag) {
  std::vector<std::vector<Value>> rows;
  for (int n = 0; n < count; ++n)
    rows.push_back({n, tag, tag + " запись " + std::to_string(n) + FetchedText(static_cast<size_t>(n % 90), 'a'),
                    FetchedText(static_cast<size_t>(n % 13), 'A'), 1.5 * n});
  return rows;
}

TEST(FetchedRows, KeptBlocksAreWrittenAgainOnlyOnceNothingReadsThem) {
  // Each table is several blocks: the indexed one lets its fetched blocks go once laid out, the next fetch
  // writes into them; the unindexed tables and the copy still read their own.
  const auto first = FetchedFixture(12000, "первая"), second = FetchedFixture(9000, "вторая"), third = FetchedFixture(15000, "третья");
  MemTable plain("plain"), copy("copy"), indexed("indexed"), later("later");
  indexed.SetIndexFieldNames("after");
  {
    const MemTable::FetchedBlocksKept kept;
    testing::Rows a(kFetchedCols, first), b(kFetchedCols, second), c(kFetchedCols, third);
    plain.Take(MemTable::Fetch(a), MemTable::FreedMemory::Keep);
    copy.CopyFrom(plain);
    indexed.Take(MemTable::Fetch(b), MemTable::FreedMemory::Keep);
    later.Take(MemTable::Fetch(c), MemTable::FreedMemory::Keep);
    ExpectFetchedRows(plain, first, "plain");
    ExpectFetchedRows(indexed, second, "indexed");
    ExpectFetchedRows(later, third, "later");
    // The plain table's blocks go once the copy lets them go too; the copy reads them until then.
    testing::Load(plain, kFetchedCols, second);
    testing::Rows d(kFetchedCols, third);
    later.Take(MemTable::Fetch(d), MemTable::FreedMemory::Keep);
    ExpectFetchedRows(copy, first, "copy");
    ExpectFetchedRows(later, third, "later, fetched again");
  }
  MemTable::GiveBackFreedMemory();
  ExpectFetchedRows(plain, second, "plain, loaded again");
  ExpectFetchedRows(copy, first, "copy, after the reader's end");
  ExpectFetchedRows(indexed, second, "indexed, after the reader's end");
}

}  // namespace
}  // namespace tv

// Loading rows: a source that fails half way leaves the table as it was; a load keeps the filter,
// index and options, and an index that no longer fits is reported while the rows still arrive.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

class Failing : public RowSource {
 public:
  const std::vector<Column>& Columns() const override { return columns_; }
  bool Next(std::vector<Value>& row) override {
    if (++calls_ > 2) throw std::runtime_error("связь с базой потеряна");
    row = {Value(std::to_string(calls_))};
    return true;
  }

 private:
  std::vector<Column> columns_{{"ID", FieldType::Text}};
  int calls_ = 0;
};

TEST(Load, AFailedFetchLosesNothing) {
  MemTable t("KartMemTable");
  testing::LoadAccounts(t);
  t.SetRecNo(3);
  Failing source;
  EXPECT_THROW(t.LoadFrom(source), std::runtime_error);
  EXPECT_EQ(t.RecordCount(), 5);
  EXPECT_EQ(t.FieldCount(), 22);
  EXPECT_EQ(t.FieldByName("id").AsString(), "3");
}

TEST(Load, KeepsTheSettingsOfTheTable) {
  MemTable t("nachMemTable");
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = false});
  t.SetIndexFieldNames("pr_nach");
  t.SetFilter("id='7'");
  t.SetFiltered(true);
  testing::Load(t, {{"ID", FieldType::Text}, {"PR_NACH", FieldType::Text}}, {{"7", "2"}, {"8", "1"}, {"7", "1"}});
  EXPECT_EQ(testing::Walk(t, "pr_nach"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(t.Filtered());
  EXPECT_EQ(t.IndexFieldNames(), "pr_nach");

  EXPECT_THROW(testing::Load(t, {{"ID", FieldType::Text}}, {{"7"}, {"7"}}), MemTableError);
  EXPECT_EQ(t.RecordCount(), 2);  // the rows are there, in table order
  EXPECT_EQ(t.IndexFieldNames(), "pr_nach");
}

TEST(Load, CloseDropsRowsAndOpenGivesAnEmptyTableOfTheSameFields) {
  MemTable t("kart_uMemTable");
  testing::LoadAccounts(t);
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  t.Close();
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.FieldCount(), 22);
  EXPECT_EQ(t.Filter(), "npi LIKE 'ВОДН%'");
  t.Append();
  t.FieldByName("npi").Set("Водный");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Fetched rows taken later give what a load gives, whichever way the freed memory goes, and the table
// keeps its old rows until they are taken.
TEST(Load, RowsFetchedAndTakenLaterAreTheRowsALoadGives) {
  const std::vector<Column> columns{{"ID", FieldType::Text}, {"PR_NACH", FieldType::Text}, {"SUMMA", FieldType::Float}};
  const std::vector<std::vector<Value>> rows{
      {Value("7"), Value("2"), Value(1.5)}, {Value("8"), Value("1"), Value::Null()}, {Value("9"), Value("1"), Value(0.0)}};
  struct Case {
    const char* index;
    MemTable::FreedMemory freed;
    std::vector<std::string> walk;  // ID in walking order
  } cases[] = {{"pr_nach", MemTable::FreedMemory::GiveBack, {"8", "9", "7"}},
               {"pr_nach", MemTable::FreedMemory::Keep, {"8", "9", "7"}},
               {"", MemTable::FreedMemory::Keep, {"7", "8", "9"}}};
  for (const Case& c : cases) {
    MemTable loaded("nachMemTable"), taken("nachtMemTable");
    for (MemTable* t : {&loaded, &taken}) t->SetIndexFieldNames(c.index);
    testing::Load(loaded, columns, rows);
    testing::Load(taken, columns, {{Value("1"), Value("3"), Value(2.0)}});

    testing::Rows source(columns, rows);
    MemTable::FetchedRows fetched = MemTable::Fetch(source);
    EXPECT_EQ(taken.RecordCount(), 1) << c.index;  // not yet taken
    taken.Take(std::move(fetched), c.freed);
    if (c.freed == MemTable::FreedMemory::Keep) MemTable::GiveBackFreedMemory();

    EXPECT_EQ(testing::Walk(taken, "id"), c.walk) << c.index;
    EXPECT_EQ(testing::Walk(loaded, "id"), c.walk) << c.index;
    ASSERT_EQ(taken.FieldCount(), loaded.FieldCount());
    for (int rec = 1; rec <= loaded.RecordCount(); ++rec)
      for (int col = 0; col < loaded.FieldCount(); ++col)
        EXPECT_EQ(taken.At(rec, col), loaded.At(rec, col)) << c.index << " row " << rec << " col " << col;
  }
}

}  // namespace
}  // namespace tv

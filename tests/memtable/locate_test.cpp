// Locate: exact and case-insensitive keys, beginnings of texts, several fields, numbers given as text,
// only the visible rows, and keys kept current through edits; the rows of the whole table found the same way.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

class Locating : public ::testing::Test {
 protected:
  void SetUp() override { testing::LoadAccounts(t); }
  std::string Id() { return t.FieldByName("id").AsString(); }
  MemTable t{"KartMemTable"};
};

TEST_F(Locating, FindsByIdAndLeavesTheCursorWhenNothingMatches) {
  EXPECT_TRUE(t.Locate("ID", {"4"}));
  EXPECT_EQ(Id(), "4");
  EXPECT_EQ(t.RecNo(), 4);
  EXPECT_FALSE(t.Locate("id", {"44"}));
  EXPECT_EQ(Id(), "4");
  EXPECT_TRUE(t.Locate("id", {3}));  // a number for a text field: its text
  EXPECT_EQ(Id(), "3");
}

TEST_F(Locating, LetterCaseAndBeginnings) {
  EXPECT_FALSE(t.Locate("npi", {"Водный"}));
  EXPECT_TRUE(t.Locate("npi", {"Водный"}, {.caseInsensitive = true}));
  EXPECT_EQ(Id(), "1");
  EXPECT_TRUE(t.Locate("name", {"о'НИЛ"}, {.caseInsensitive = true, .partialKey = true}));
  EXPECT_EQ(Id(), "4");
  EXPECT_FALSE(t.Locate("name", {"о'НИЛ"}, {.caseInsensitive = true}));
}

TEST_F(Locating, SeveralFieldsAndNumbers) {
  EXPECT_TRUE(t.Locate("npi;kvi", {"ЛУГОВОЙ", "0"}));
  EXPECT_EQ(Id(), "5");
  EXPECT_TRUE(t.Locate("saldo", {"1500,5"}));
  EXPECT_EQ(Id(), "1");
  EXPECT_TRUE(t.Locate("saldo", {Value()}));
  EXPECT_EQ(Id(), "5");
  EXPECT_THROW(t.Locate("saldo", {"много"}), MemTableError);
  EXPECT_THROW(t.Locate("npi;kvi", {"ЛУГОВОЙ"}), MemTableError);
  EXPECT_THROW(t.Locate("nosuch", {"1"}), MemTableError);
}

TEST_F(Locating, SeesOnlyTheFilteredRows) {
  t.SetIndexFieldNames("saldo");
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  t.Last();
  EXPECT_FALSE(t.Locate("id", {"3"}));
  EXPECT_EQ(Id(), "2");
  EXPECT_TRUE(t.Locate("kont", {"2"}));  // accounts 1 and 4; 1 comes first in index order
  EXPECT_EQ(Id(), "1");
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.Eof());
  t.SetFiltered(false);
  EXPECT_TRUE(t.Locate("id", {"3"}));
}

TEST_F(Locating, KeysFollowEditsAndDeletes) {
  ASSERT_TRUE(t.Locate("id", {"2"}));
  t.Edit();
  t.FieldByName("id").Set("22");
  t.Post();
  EXPECT_FALSE(t.Locate("id", {"2"}));
  EXPECT_TRUE(t.Locate("id", {"22"}));
  t.Delete();
  EXPECT_FALSE(t.Locate("id", {"22"}));
  t.Append();
  t.FieldByName("id").Set("6");
  t.Post();
  EXPECT_TRUE(t.Locate("id", {"6"}));
  EXPECT_EQ(t.RecNo(), 5);
}

TEST_F(Locating, RowsWhereReadsTheWholeTableInTableOrderAndLeavesTheCursor) {
  using Found = std::vector<std::vector<Value>>;
  t.SetIndexFieldNames("saldo");
  t.SetFilter("kvi<>0");
  t.SetFiltered(true);
  t.Last();
  const int at = t.RecNo();
  EXPECT_EQ(t.RowsWhere("npi", {"ВОДНЫЙ"}, "id;kvi"), (Found{{"1", 1.0}, {"2", 0.0}}));  // 2 is filtered out
  EXPECT_EQ(t.RowsWhere("npi", {"Водный"}, "ID", true), (Found{{"1"}, {"2"}, {"4"}}));
  EXPECT_EQ(t.RowsWhere("npi;kvi", {"ЛУГОВОЙ", 0}, "id"), (Found{{"5"}}));
  EXPECT_TRUE(t.RowsWhere("npi", {"ВОДН"}, "id").empty());  // whole texts only
  EXPECT_EQ(t.RecNo(), at);
  EXPECT_THROW(t.RowsWhere("npi", {"ВОДНЫЙ"}, "id;nosuch"), MemTableError);

  t.SetFiltered(false);
  ASSERT_TRUE(t.Locate("id", {"2"}));
  t.Edit();
  t.FieldByName("npi").Set("МОРСКОЙ");
  EXPECT_EQ(t.RowsWhere("npi", {"ВОДНЫЙ"}, "id").size(), 2u);  // the edit is not posted yet
  t.Post();
  EXPECT_EQ(t.RowsWhere("npi", {"ВОДНЫЙ"}, "id"), (Found{{"1"}}));
  EXPECT_EQ(t.RowsWhere("npi", {"МОРСКОЙ"}, "id"), (Found{{"2"}}));
}

}  // namespace
}  // namespace tv

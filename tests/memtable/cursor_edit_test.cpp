// The cursor, the edit buffer and the conversions of field values.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

// Each test starts from the five accounts in t, with letter case ignored in filters.
class Cursor : public ::testing::Test {
 protected:
  void SetUp() override { testing::LoadAccounts(t); }
  std::string Id() { return t.FieldByName("id").AsString(); }
  MemTable t{"KartMemTable"};
};

// After loading, the cursor is on row 1 and Bof is true. SetRecNo(99) clamps to the last row, 5.
// At(2, 2) reads row 2 counted from 1 and column 2 counted from 0, which is NAME.
TEST_F(Cursor, WalksForwardAndBack) {
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.RecNo(), 1);
  std::string ids;
  for (t.First(); !t.Eof(); t.Next()) ids += Id();
  EXPECT_EQ(ids, "12345");
  EXPECT_EQ(Id(), "5");  // Next at the last row stays there
  ids.clear();
  for (t.Last(); !t.Bof(); t.Prior()) ids += Id();
  EXPECT_EQ(ids, "54321");
  t.SetRecNo(3);
  EXPECT_EQ(Id(), "3");
  EXPECT_FALSE(t.Bof() || t.Eof());
  t.SetRecNo(99);
  EXPECT_EQ(t.RecNo(), 5);
  EXPECT_EQ(t.At(2, 2).AsText(), "Петров П.П.");
}

// An empty table has RecNo 0, and a field there reads as null, "" and 0. A closed table refuses
// navigation, and reopening keeps all 22 columns of AccountColumns.
TEST_F(Cursor, EmptyAndClosedTables) {
  t.EmptyDataSet();
  EXPECT_TRUE(t.Eof() && t.Bof() && t.IsEmpty());
  EXPECT_EQ(t.RecNo(), 0);
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.FieldByName("name").IsNull());
  EXPECT_EQ(t.FieldByName("name").AsString(), "");
  EXPECT_EQ(t.FieldByName("saldo").AsFloat(), 0);
  EXPECT_THROW(t.Delete(), MemTableError);
  t.Close();
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_THROW(t.First(), MemTableError);
  t.Open();
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.FieldCount(), 22);
}

// Setting a field outside Edit throws. While editing, reads come from the buffer. Cancel restores
// the stored value, "12,5" with a comma is read as 12.5, and moving with Next posts the edit.
TEST_F(Cursor, EditPostAndCancel) {
  t.SetRecNo(2);
  EXPECT_THROW(t.FieldByName("name").Set("x"), MemTableError);  // not editing
  t.Edit();
  EXPECT_EQ(t.GetState(), MemTable::State::Edit);
  t.FieldByName("name").Set("Петров Пётр");
  EXPECT_EQ(t.FieldByName("name").AsString(), "Петров Пётр");  // reads the buffer
  t.Cancel();
  EXPECT_EQ(t.FieldByName("name").AsString(), "Петров П.П.");
  t.Edit();
  t.FieldByName("saldo").Set("12,5");
  t.Next();  // moving on posts
  EXPECT_EQ(t.GetState(), MemTable::State::Browse);
  t.Prior();
  EXPECT_DOUBLE_EQ(t.FieldByName("saldo").AsFloat(), 12.5);
}

// Insert on row 2 puts id 7 before the old row 2, and Append adds id 8 at the end. Deleting id 7
// leaves the cursor on id 2. Deleting the last row, id 8, leaves it on the new last row with Eof
// true.
TEST_F(Cursor, AppendInsertDelete) {
  t.SetRecNo(2);
  t.Insert();
  t.FieldByName("id").Set("7");
  t.Post();
  t.Append();
  t.FieldByName("id").Set(8);
  t.Post();
  EXPECT_EQ(Id(), "8");
  EXPECT_EQ(testing::Walk(t, "id"), (std::vector<std::string>{"1", "7", "2", "3", "4", "5", "8"}));
  t.SetRecNo(2);
  t.Delete();
  EXPECT_EQ(Id(), "2");
  t.Last();
  t.Delete();
  EXPECT_EQ(Id(), "5");
  EXPECT_TRUE(t.Eof());  // the last row went
  t.Append();
  t.Delete();  // a row being appended is only dropped
  EXPECT_EQ(t.RecordCount(), 5);

  MemTable empty("e");
  testing::Load(empty, {{"id", FieldType::Text}}, {});
  // Edit on an empty table starts an Insert instead.
  empty.Edit();  // on an empty table: a new row
  EXPECT_EQ(empty.GetState(), MemTable::State::Insert);
  empty.FieldByName("id").Set("1");
  empty.Post();
  EXPECT_EQ(empty.RecordCount(), 1);
}

// Account 5 has K_CHEL "", which is no number, and a null SALDO. Account 1's 1500.5 reads as
// integer 1501, so the value is rounded rather than cut.
TEST_F(Cursor, ConversionsOfFieldValues) {
  t.Locate("id", {"5"});
  EXPECT_THROW(t.FieldByName("k_chel").AsFloat(), MemTableError);  // empty text is no number
  EXPECT_EQ(t.FieldByName("saldo").AsFloat(), 0);                   // null number reads 0
  EXPECT_TRUE(t.FieldByName("saldo").IsNull());
  t.Locate("id", {"1"});
  EXPECT_EQ(t.FieldByName("k_chel").AsInteger(), 3);
  EXPECT_EQ(t.FieldByName("saldo").AsString(), "1500.5");
  EXPECT_EQ(t.FieldByName("saldo").AsInteger(), 1501);
  EXPECT_THROW(t.FieldByName("nosuch"), MemTableError);
  // Field names are matched regardless of case and are reported in their stored upper case.
  EXPECT_EQ(t.FieldByName("SaLdO").FieldName(), "SALDO");

  t.Edit();
  // Empty text makes a float field null, and text that is no number throws. A number set on the
  // text field KOD is stored as the text "1.5".
  t.FieldByName("saldo").Set("");
  EXPECT_TRUE(t.FieldByName("saldo").IsNull());
  EXPECT_THROW(t.FieldByName("saldo").Set("сто"), MemTableError);
  t.FieldByName("kvi").Set(7);
  EXPECT_TRUE(t.FieldByName("kvi").AsValue().IsFloat());
  t.FieldByName("kod").Set(1.5);
  EXPECT_EQ(t.FieldByName("kod").AsValue(), Value("1.5"));
  t.Post();
}

// CopyFrom takes all five rows even though the source filter leaves one. The target keeps its own
// case-insensitive LIKE filter, which passes ids 1, 2 and 4, and its SALDO index orders them
// 1500.5, 3000, 3500, giving 1, 4, 2. The callback count of 3 equals the number of rows the text
// filter lets through.
TEST(Data, CopyTakesEveryRowAndKeepsTheTargetsFilter) {
  MemTable kart("KartMemTable");
  testing::LoadAccounts(kart);
  kart.SetFilter("id='1'");
  kart.SetFiltered(true);

  MemTable kartd("kartdMemTable");
  int calls = 0;
  kartd.SetOnFilterRecord([&calls](MemTable&) { return ++calls, true; });
  kartd.SetFilterOptions({.caseInsensitive = true});
  kartd.SetFilter("npi LIKE 'водн%'");
  kartd.SetFiltered(true);
  kartd.SetIndexFieldNames("saldo");
  kartd.CopyFrom(kart);
  EXPECT_EQ(kartd.Columns().size(), kart.Columns().size());
  EXPECT_EQ(testing::Walk(kartd, "id"), (std::vector<std::string>{"1", "4", "2"}));
  EXPECT_EQ(calls, 3);
  kartd.SetFiltered(false);
  EXPECT_EQ(kartd.RecordCount(), 5);
  EXPECT_EQ(kart.RecordCount(), 1);  // the source is untouched
}

}  // namespace
}  // namespace tv

// Message-board rows as the memo shows them (the content line), which rows are spoken, and the feed
// counter read as a number.

#include "data/message_board.h"

#include <gtest/gtest.h>

namespace tv::data {
namespace {

BoardRow Row(Value polz, Value text, Value ls, Value summ, Value tim) {
  BoardRow r;
  r.id = 1;
  r.polz = std::move(polz);
  r.text = std::move(text);
  r.ls = std::move(ls);
  r.summ = std::move(summ);
  r.tim = std::move(tim);
  return r;
}

const Value kNull = Value::Null();

TEST(MessageBoard, ContentLine) {
  struct Case {
    BoardRow row;
    const char* line;
  } cases[] = {
      // An outside program's row: account number, text and sum with single blanks; the time is not shown.
      {Row("Касса", "оплата", "10234", "150.00", "10:00:00"), "10234 оплата 150.00"},
      {Row("Касса", kNull, "10234", "150.00", kNull), "10234 150.00"},
      {Row("Касса", "оплата", "10234", kNull, kNull), "10234 оплата"},
      {Row("Касса", kNull, "", kNull, kNull), ""},
      // An ordinary row: the text, then the time.
      {Row("Иванова", "Всем привет", kNull, kNull, "09:15:02"), "Всем привет 09:15:02"},
      {Row("Иванова", "Обед", kNull, kNull, kNull), "Обед"},
      {Row("Иванова", "  ", kNull, kNull, "09:15:02"), " 09:15:02"},
      {Row("Иванова", kNull, kNull, kNull, "09:15:02"), " 09:15:02"},
      {Row("Иванова", kNull, kNull, "5", kNull), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentLine(c.row), c.line) << c.line;
}

TEST(MessageBoard, OnlyOtherUsersOrdinaryRowsWithTextAreSpoken) {
  EXPECT_TRUE(SpokenFor(Row("Петров", "Обед", kNull, kNull, kNull), "Иванова"));
  EXPECT_FALSE(SpokenFor(Row("Иванова", "Обед", kNull, kNull, kNull), "Иванова"));
  EXPECT_FALSE(SpokenFor(Row("Касса", "оплата", "10234", "150.00", kNull), "Иванова"));
  EXPECT_FALSE(SpokenFor(Row("Петров", " ", kNull, kNull, "09:00:00"), "Иванова"));
  EXPECT_FALSE(SpokenFor(Row("Петров", kNull, kNull, kNull, kNull), "Иванова"));
}

TEST(MessageBoard, TheCounterReadsAsAWholeNumber) {
  EXPECT_EQ(BoardId("41"), 41);
  EXPECT_EQ(BoardId(""), 1);
  EXPECT_EQ(BoardId("4a"), 1);
  EXPECT_EQ(BoardId(" 4", 7), 7);
}

}  // namespace
}  // namespace tv::data

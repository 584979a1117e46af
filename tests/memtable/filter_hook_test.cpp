// The filter hook: when it runs, how often, on which row, and what its answer does.

#include <gtest/gtest.h>

#include "accounts.h"

namespace tv {
namespace {

class Hook : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadAccounts(t);
    t.SetOnFilterRecord([this](MemTable& table) {
      ++calls;
      seen.push_back(table.FieldByName("id").AsString());
      return accept;
    });
  }
  MemTable t{"KartMemTable"};
  int calls = 0;
  std::vector<std::string> seen;
  bool accept = true;
};

TEST_F(Hook, RunsOncePerAcceptedRowEachTimeTheFilterGoesOn) {
  t.SetFilter("npi LIKE 'ВОДН%'");
  EXPECT_EQ(calls, 0);  // not filtered yet
  t.SetFiltered(true);
  EXPECT_EQ(calls, 3);
  t.SetFiltered(true);  // already on
  EXPECT_EQ(calls, 3);
  t.First();
  while (!t.Eof()) t.Next();  // walking does not call it
  EXPECT_EQ(calls, 3);
  t.SetFiltered(false);
  EXPECT_EQ(calls, 3);
  t.SetFiltered(true);
  EXPECT_EQ(calls, 6);
  t.SetFilter("npi LIKE 'ВОДН%'");  // the same text
  EXPECT_EQ(calls, 6);
  t.SetFilter("kod='1003'");  // a new text while on
  EXPECT_EQ(calls, 7);
  t.SetFilterOptions({.caseInsensitive = false});  // new options while on
  EXPECT_EQ(calls, 8);
}

TEST_F(Hook, EveryRowReachesItWithAnEmptyExpression) {
  t.SetFiltered(true);
  EXPECT_EQ(calls, 5);
}

TEST_F(Hook, ReadsTheRowsInIndexOrder) {
  t.SetIndexFieldNames("saldo");
  t.SetFiltered(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "3", "1", "4", "2"}));  // null first
}

TEST_F(Hook, SumsWhatItReads) {
  double sum = 0;
  t.SetOnFilterRecord([&sum](MemTable& table) {
    if (table.FieldByName("saldo").AsFloat() > 0) sum += table.FieldByName("saldo").AsFloat();
    return true;
  });
  t.SetFilter("UF LIKE 'Ф%'");
  t.SetFiltered(true);
  EXPECT_DOUBLE_EQ(sum, 1500.5 + 3500 + 3000);
}

TEST_F(Hook, ItsNoHidesTheRow) {
  t.SetOnFilterRecord([](MemTable& table) { return table.FieldByName("kod").AsString() != "1002"; });
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  EXPECT_EQ(testing::Walk(t, "id"), (std::vector<std::string>{"1", "4"}));
}

TEST_F(Hook, RunsAgainWhenRowsAreLoadedWhileFiltered) {
  t.SetFilter("npi LIKE 'ЛУГ%'");
  t.SetFiltered(true);
  EXPECT_EQ(calls, 2);
  testing::Load(t, testing::AccountColumns(), testing::AccountRows());
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(t.Filtered());
  EXPECT_EQ(t.Filter(), "npi LIKE 'ЛУГ%'");
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(Hook, AnErrorInsideLeavesThePreviousFilter) {
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  // An empty number of residents cannot be read as a number; the switch fails and says why.
  t.SetOnFilterRecord([](MemTable& table) { return table.FieldByName("k_chel").AsFloat() >= 0; });
  try {
    t.SetFilter("");
    FAIL() << "no error";
  } catch (const MemTableError& e) {
    EXPECT_NE(std::string(e.what()).find("K_CHEL"), std::string::npos) << e.what();
  }
  EXPECT_EQ(t.Filter(), "npi LIKE 'ВОДН%'");
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(Hook, MayNotMoveTheTable) {
  t.SetOnFilterRecord([](MemTable& table) {
    table.Next();
    return true;
  });
  EXPECT_THROW(t.SetFiltered(true), MemTableError);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 5);
}

TEST_F(Hook, ChecksAPostedRowAgain) {
  t.SetFilter("npi LIKE 'ВОДН%'");
  t.SetFiltered(true);
  calls = 0;
  t.First();
  t.Edit();
  t.FieldByName("saldo").Set(1.0);
  t.Post();
  EXPECT_EQ(calls, 1);
  t.Edit();
  t.FieldByName("npi").Set("ЛУГОВОЙ");
  t.Post();  // no longer passes the expression: hidden, and the hook is not asked
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.RecordCount(), 2);
}

}  // namespace
}  // namespace tv

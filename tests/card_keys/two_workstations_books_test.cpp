// Two workstations with one reference book open, through a Firebird server: a row is saved or deleted only
// over the row as the workstation read it, every column of it, else refused with the row shown as stored; and
// after a closing on another workstation a book's save or delete is refused in the closed month's words with
// nothing written, the book and the accounts it would rename alike.

#include <gtest/gtest.h>

#include <string>

#include "app/login/reference_loader.h"
#include "cards/card_write.h"
#include "settings/book_panel.h"
#include "settings/install.h"
#include "settings/messages.h"
#include "two_stations.h"

namespace tv::cards::test {
namespace {

class TwoWorkstationsOnABook : public TwoStations {
 protected:
  TwoWorkstationsOnABook() : TwoStations([](program::Program& p, dispatch::Dispatcher&) { settings::Install(p); }) {
    Sql("delete from vid_nachis");
    Sql("insert into vid_nachis (ID, name, ei) values (1, 'Холодное водоснабжение', 'м3')");
    Sql("update tarif0325 set tnds = 45.38, tarif = 54.46, pr_nach = '1' where ID = 1");
    Sql("update udob0325 set norm = 5.1, dn = '01.01.2025' where ID = 1");
    Sql("update kart0325 set uli = 'Садовая' where ID = '1'");
  }
  // The books as the login loads them, with the rows above.
  void SetUp() override {
    for (Station* s : {a.get(), b.get()}) {
      ASSERT_TRUE(login::sprav2(*s->program));
      s->program->tables.PERIODMemTable.Last();
    }
  }
  // From the account list to the settings menu's reference books, then the book at `position` of the list
  // (0 the first) with its first row in the entry panel.
  static void OpenFirstRow(Station& s, int position) {
    ASSERT_EQ(s.Run("key Esc x2\nget focus\n"), "focus=1\n");
    ASSERT_EQ(s.Run("key Down x4\nkey Enter\nget focus\n"), "focus=51\n");
    ASSERT_EQ(s.Run("key Enter\nkey Down x" + std::to_string(position) + "\nkey Enter\nkey Enter\nfocused\n"),
              "Edit105\n");
  }
};

// One book each: A's change of the first row stored, then B's save of the same row from its earlier read.
struct StaleBookSave {
  const char* name;
  int position;           // in the list of books
  const char* a_keys;     // from the name field of the row's entry panel, storing a change
  const char* b_keys;     // the same, on the stale workstation: ends with the save
  const char* b_focused;  // where the keyboard stays
  const char* stored;     // a query of the row as A stored it
  const char* expected;   // its value
  const char* shown;      // an entry field of B's panel after the refusal
  const char* shown_text; // what it shows: the stored value
};

class StaleBookRow : public TwoWorkstationsOnABook, public ::testing::WithParamInterface<StaleBookSave> {};

TEST_P(StaleBookRow, IsRefusedAndShownAsStored) {
  const StaleBookSave& c = GetParam();
  OpenFirstRow(*a, c.position);
  OpenFirstRow(*b, c.position);
  ASSERT_EQ(a->Run(std::string(c.a_keys) + "messages\n"), "");
  ASSERT_EQ(One(c.stored), c.expected);
  EXPECT_EQ(b->Run(std::string(c.b_keys) + "messages\nfocused\n"),
            std::string("1") + settings::kRowChangedElsewhere + "\n" + c.b_focused + "\n");
  EXPECT_EQ(One(c.stored), c.expected);
  EXPECT_EQ(b->Run(std::string("show ") + c.shown + "\n"), std::string(c.shown) + ".Text=" + c.shown_text + "\n");
  // Saved again over the row now shown, it is stored.
  EXPECT_EQ(b->Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(One(c.stored), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Books, StaleBookRow,
    ::testing::Values(
        // A tariff is saved from its charge kind's field only: B changes the name alone.
        StaleBookSave{"Tariff", 6, "key Enter x3\ntype 60\nkey Enter x2\n", "type Вода питьевая\nkey Enter x5\n",
                      "Edit110", "select tarif from tarif0325 where ID = 1", "60", "Edit109", "60,000"},
        StaleBookSave{"Amenity", 7, "key Enter x2\ntype 6\nkey Enter x2\n", "type Вода\nkey Enter\n", "Edit105",
                      "select norm from udob0325 where ID = 1", "6", "Edit108", "6,000"},
        StaleBookSave{"ChargeKind", 5, "key Enter\ntype м3/сут\nkey Enter\n", "type Вода\nkey Enter\n", "Edit105",
                      "select ei from vid_nachis where ID = 1", "м3/сут", "Edit107", "м3/сут"}),
    [](const auto& test) { return std::string(test.param.name); });

// A row of each book that nothing refers to, id 90, which A deletes while B has it open: the save from B's
// panel closes the panel, says the row was deleted on another workstation, and neither brings the row back
// nor adds one; the row can come into being again only through "ДОБАВИТЬ".
struct DeletedBookRow {
  const char* name;
  int position;        // in the list of books
  const char* table;   // where the row is stored
  const char* insert;  // the row
  int enters;          // from the name field to the field that saves the row
};

class DeletedElsewhere : public TwoWorkstationsOnABook, public ::testing::WithParamInterface<DeletedBookRow> {
 protected:
  void SetUp() override {
    Sql(GetParam().insert);
    TwoWorkstationsOnABook::SetUp();
  }
  // From the account list to the case's book, its row 90 selected in the grid.
  static void SelectRow90(Station& s, int position) {
    ASSERT_EQ(s.Run("key Esc x2\nkey Down x4\nkey Enter\nkey Enter\nkey Down x" + std::to_string(position) +
                    "\nkey Enter\nget focus\n"),
              "focus=51" + std::to_string((position + 1) % 10) + "0\n");
    const int row = settings::GridRowOfId(s.program->form, "90");
    ASSERT_GT(row, 0);
    ASSERT_EQ(s.Run("key Down x" + std::to_string(row - 1) + "\nshow StringGrid10 Cells[1," + std::to_string(row) + "]\n"),
              "StringGrid10.Cells[1," + std::to_string(row) + "]=ЯТест3\n");
  }
  std::string Count(const std::string& where) {
    return One(std::string("select count(*) from ") + GetParam().table + " where " + where);
  }
};

TEST_P(DeletedElsewhere, ASaveFromItsOpenPanelClosesThePanelAndAddsNothing) {
  const DeletedBookRow& c = GetParam();
  SelectRow90(*a, c.position);
  SelectRow90(*b, c.position);
  ASSERT_EQ(b->Run("key Enter\nshow Edit104\nfocused\ntype B3\n"), "Edit104.Text=90\nEdit105\n");
  const std::string rows = Count("1 = 1");
  ASSERT_EQ(a->Run("key Right\nkey Down\nkey Enter\nmessages\n"), "");
  ASSERT_EQ(Count("ID = 90"), "0");
  EXPECT_EQ(b->Run("key Enter x" + std::to_string(c.enters) + "\nmessages\nshow Image327\nfocused\n"),
            std::string("1") + settings::kRowDeletedElsewhere + "\nImage327.Visible=False\nEdit2\n");
  EXPECT_EQ(settings::GridRowOfId(b->program->form, "90"), 0);
  // Whatever B presses next, nothing of the panel's row is stored again.
  b->Run("key Enter x" + std::to_string(c.enters + 1) + "\nkey Esc\n");
  EXPECT_EQ(Count("ID = 90 or name = 'B3'"), "0");
  EXPECT_EQ(std::stoi(Count("1 = 1")), std::stoi(rows) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Books, DeletedElsewhere,
    ::testing::Values(
        DeletedBookRow{"Budget", 0, "Raion", "insert into Raion (ID, name) values (90, 'ЯТест3')", 1},
        DeletedBookRow{"Settlement", 1, "np", "insert into np (ID, name) values (90, 'ЯТест3')", 1},
        DeletedBookRow{"Area", 2, "route", "insert into route (ID, name) values (90, 'ЯТест3')", 1},
        DeletedBookRow{"Controller", 3, "kont", "insert into kont (ID, name) values (90, 'ЯТест3')", 1},
        // A street is saved from its settlement's field, the third.
        DeletedBookRow{"Street", 4, "ulic", "insert into ulic (ID, kod, name, punkt) values (90, '90', 'ЯТест3', '1')",
                       3},
        DeletedBookRow{"ChargeKind", 5, "vid_nachis", "insert into vid_nachis (ID, name, ei) values (90, 'ЯТест3', 'м3')",
                       1},
        // A tariff is saved from its charge kind's field, the fifth.
        DeletedBookRow{"Tariff", 6, "tarif0325",
                       "insert into tarif0325 (ID, kod, name, tnds, tarif, pr_nach) values (90, '90', 'ЯТест3', 1, 1.2, "
                       "'90')",
                       5},
        DeletedBookRow{"Amenity", 7, "udob0325",
                       "insert into udob0325 (ID, kod, name, norm, id_tarf, dn, dk, tip) values (90, '90', 'ЯТест3', 1, "
                       "'1', '01.01.2025', '', '0')",
                       1},
        DeletedBookRow{"MeterModel", 8, "model_pribor", "insert into model_pribor (ID, name) values (90, 'ЯТест3')", 1},
        DeletedBookRow{"MeterPlace", 9, "mesto", "insert into mesto (ID, name) values (90, 'ЯТест3')", 1}),
    [](const auto& test) { return std::string(test.param.name); });

// A's delete of the row comes first, then B's of the same row from its earlier read: told that it is gone
// already, and the grid shows the book without it.
TEST_P(DeletedElsewhere, ADeleteOfItIsToldTheRowIsGoneAlready) {
  const DeletedBookRow& c = GetParam();
  SelectRow90(*a, c.position);
  SelectRow90(*b, c.position);
  ASSERT_EQ(b->Run("key Right\nkey Down\n"), "");
  ASSERT_EQ(a->Run("key Right\nkey Down\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(b->Run("key Enter\nmessages\n"), std::string("1") + settings::kRowAlreadyDeleted + "\n");
  EXPECT_EQ(settings::GridRowOfId(b->program->form, "90"), 0);
  EXPECT_EQ(Count("ID = 90"), "0");
}

// A settlement's or street's change saved on a workstation that read its month before another one closed it.
struct RenameAfterClosing {
  const char* name;
  int position;
  const char* keys;  // from the name field, ending with the save
  const char* focused;
};

class BookSaveAfterClosing : public TwoWorkstationsOnABook,
                             public ::testing::WithParamInterface<RenameAfterClosing> {};

TEST_P(BookSaveAfterClosing, IsRefusedInTheClosedMonthsWordsWithNothingWritten) {
  const RenameAfterClosing& c = GetParam();
  OpenFirstRow(*b, c.position);
  const auto stored = [this] {
    return One("select name || '|' || kod || '|' || punkt from ulic") + " " + One("select name from np") + " " +
           One("select uli || '|' || kod_ul || '|' || npi || '|' || adr from kart0325 where ID = '1'") + " " +
           One("select uli || '|' || kod_ul || '|' || npi || '|' || adr from kart0425 where ID = '1'");
  };
  CloseMonthElsewhere();
  const std::string before = stored();
  EXPECT_EQ(b->Run(std::string(c.keys) + "messages\nfocused\n"),
            std::string("1") + kMonthClosedMeanwhile + "\n" + c.focused + "\n");
  EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Books, BookSaveAfterClosing,
    ::testing::Values(RenameAfterClosing{"StreetName", 4, "type Мирная\nkey Enter x3\n", "Edit108"},
                      RenameAfterClosing{"StreetCode", 4, "key Enter\ntype 8\nkey Enter x2\n", "Edit108"},
                      RenameAfterClosing{"SettlementName", 1, "type Лесная Поляна\nkey Enter\n", "Edit105"}),
    [](const auto& test) { return std::string(test.param.name); });

// The books' rows deletable: no service of the open month refers to them.
class DeletingABookRow : public TwoWorkstationsOnABook {
 protected:
  DeletingABookRow() { Sql("delete from kart_u0325"); }
  // From the account list to the book at `position` of the list of books, on its "УДАЛИТЬ" with the first
  // row selected in the grid.
  static void OnDelete(Station& s, int position) {
    ASSERT_EQ(s.Run("key Esc x2\nkey Down x4\nkey Enter\nget focus\n"), "focus=51\n");
    const std::string keys = "key Enter\nkey Down x" + std::to_string(position) + "\nkey Enter\nkey Right\nkey Down\n";
    ASSERT_EQ(s.Run(keys + "get focus\n"), "focus=51" + std::to_string((position + 1) % 10) + "02\n");
  }
};

// One book each: A renames the first row, then B deletes it from its earlier read.
struct StaleBookDelete {
  const char* name;
  int position;       // in the list of books
  const char* table;  // where the row is stored
};

class StaleBookRowDelete : public DeletingABookRow, public ::testing::WithParamInterface<StaleBookDelete> {};

TEST_P(StaleBookRowDelete, IsRefusedAndShownAsStored) {
  const StaleBookDelete& c = GetParam();
  OpenFirstRow(*a, c.position);
  OnDelete(*b, c.position);
  const std::string focus = b->Run("get focus\n");
  ASSERT_EQ(a->Run("type Вода питьевая\nkey Enter\nmessages\n"), "");
  const std::string stored = std::string("select name from ") + c.table + " where ID = 1";
  EXPECT_EQ(b->Run("key Enter\nmessages\nget focus\n"),
            std::string("1") + settings::kRowChangedElsewhere + "\n" + focus);
  EXPECT_EQ(One(stored), "Вода питьевая");
  EXPECT_EQ(b->program->form.StringGrid10.Cells(1, 1), "Вода питьевая");
  // Deleted again over the row now shown, it goes.
  EXPECT_EQ(b->Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(One(std::string("select count(*) from ") + c.table + " where ID = 1"), "0");
}

INSTANTIATE_TEST_SUITE_P(Books, StaleBookRowDelete,
                         ::testing::Values(StaleBookDelete{"Amenity", 7, "udob0325"},
                                           StaleBookDelete{"ChargeKind", 5, "vid_nachis"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A month's book row deleted on a workstation that read its month before another one closed it.
struct DeleteAfterClosing {
  const char* name;
  int position;
  const char* table;
};

class BookDeleteAfterClosing : public DeletingABookRow, public ::testing::WithParamInterface<DeleteAfterClosing> {};

TEST_P(BookDeleteAfterClosing, IsRefusedInTheClosedMonthsWordsWithNothingDeleted) {
  const DeleteAfterClosing& c = GetParam();
  OnDelete(*b, c.position);
  const std::string focus = b->Run("get focus\n");
  CloseMonthElsewhere();
  EXPECT_EQ(b->Run("key Enter\nmessages\nget focus\n"), std::string("1") + kMonthClosedMeanwhile + "\n" + focus);
  EXPECT_EQ(One(std::string("select count(*) from ") + c.table + " where ID = 1"), "1");
  EXPECT_EQ(b->program->form.StringGrid10.Cells(0, 1), "1");
}

INSTANTIATE_TEST_SUITE_P(Books, BookDeleteAfterClosing,
                         ::testing::Values(DeleteAfterClosing{"Tariff", 6, "tarif0325"},
                                           DeleteAfterClosing{"Amenity", 7, "udob0325"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tv::cards::test

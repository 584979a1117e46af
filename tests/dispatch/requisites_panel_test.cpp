// The organisation's requisites: each field saves its column on Enter or Down, the database first, and
// moves on; Up moves back without saving; an older month refuses the save.

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "settings/requisites_panel.h"

namespace tv::dispatch::test {
namespace {

class RequisitesPanel : public ScreenFixture {
 protected:
  RequisitesPanel() {
    settings::AttachRequisitesPanel(program);
    program.db.PassTable.Execute({"update last set pred = ?, adres = ?, telfiz = ?, telur = ?, token = ?",
                                  {"Водоканал", "г. Тест", "11-11", "22-22", "abc"}});
    LoadLast();
  }
  void LoadLast() {
    auto rows = program.db.PassTable.Open({"SELECT * FROM last", {}});
    program.tables.lastMemTable.LoadFrom(*rows);
  }
  // Settings menu, item "Реквизиты".
  std::string Open() { return Run("key Down x4\nkey Enter\nkey Down x4\nkey Enter\n"); }
  std::string Stored(const std::string& column) {
    return program.db.PassTable.Select({"SELECT " + column + " FROM last", {}}).rows.at(0).at(0).AsText();
  }
  std::string InMemory(const std::string& column) {
    auto hold = program.tables.lastMemTable.Hold();
    return program.tables.lastMemTable.FieldByName(column).AsString();
  }
};

TEST_F(RequisitesPanel, OpensFilledFromMemoryWithTheFirstFieldSelected) {
  Open();
  EXPECT_EQ(Run("show Image343\nshow Edit112\nshow Edit113\nshow Edit144\nshow Label261\nfocused\nshow Edit112 SelLength\n"),
            "Image343.Visible=True\nEdit112.Text=Водоканал\nEdit113.Text=г. Тест\nEdit144.Text=abc\n"
            "Label261.Text=Наименование\\nполное\nEdit112\nEdit112.SelLength=9\n");
  EXPECT_EQ(settings::RequisiteFields(program.form).size(), 23u);
}

TEST_F(RequisitesPanel, DownStoresOnlyItsOwnColumnAndUpMovesBackWithoutStoring) {
  Open();
  program.form.Edit118.SetFocus();
  EXPECT_EQ(Run("key End\ntype 33\nkey Down\nfocused\nshow Edit119 SelLength\n"), "Edit119\nEdit119.SelLength=5\n");
  EXPECT_EQ(Stored("telfiz"), "11-1133");
  EXPECT_EQ(InMemory("telfiz"), "11-1133");
  EXPECT_EQ(Stored("telur"), "22-22");
  // Up from the address goes to the full name and leaves the address as it was.
  program.form.Edit113.SetFocus();
  EXPECT_EQ(Run("key End\ntype , дом 1\nkey Up\nfocused\n"), "Memo9\n");
  EXPECT_EQ(Stored("adres"), "г. Тест");
  EXPECT_EQ(InMemory("adres"), "г. Тест");
  // Up in the first field does nothing.
  program.form.Edit112.SetFocus();
  EXPECT_EQ(Run("key Up\nfocused\n"), "Edit112\n");
}

TEST_F(RequisitesPanel, QuotesAndLineBreaksAreStoredAsTheyStand) {
  Open();
  program.form.Memo9.SetText("ООО \"Вода\"\nфилиал O'Neill");
  program.form.Memo9.SetFocus();
  EXPECT_EQ(Run("key Enter\nfocused\n"), "Edit113\n");
  EXPECT_EQ(Stored("predpri"), "ООО \"Вода\"\nфилиал O'Neill");
  EXPECT_EQ(InMemory("predpri"), "ООО \"Вода\"\nфилиал O'Neill");
  EXPECT_EQ(program.form.Memo9.LineCount(), 2);  // Enter saved; it started no new line
  program.form.Edit112.SetFocus();
  Run("key End\ntype ' OR '1'='1\nkey Enter\n");
  EXPECT_EQ(Stored("pred"), "Водоканал' OR '1'='1");
  EXPECT_EQ(Stored("adres"), "г. Тест");
}

TEST_F(RequisitesPanel, TheLastFieldStoresAndClosesThePanel) {
  Open();
  program.form.Edit144.SetFocus();
  EXPECT_EQ(Run("key End\ntype xyz\nkey Enter\nshow Image343\nfocused\nget focus\n"), "Image343.Visible=False\nEdit2\nfocus=55\n");
  EXPECT_EQ(Stored("token"), "abcxyz");
}

TEST_F(RequisitesPanel, AnOlderMonthRefusesTheSaveAndChangesNothing) {
  Open();
  SelectMonth("k0225");
  EXPECT_EQ(Run("type Другое\nkey Enter\nmessages\nfocused\n"), "1В данном периоде редактирование запрещено!\nEdit112\n");
  EXPECT_EQ(Stored("pred"), "Водоканал");
  EXPECT_EQ(InMemory("pred"), "Водоканал");
}

TEST_F(RequisitesPanel, ARejectedStatementLeavesMemoryAndFocusAlone) {
  Open();
  program.form.Edit120.SetText(std::string(40, '7'));  // longer than the column
  program.form.Edit120.SetFocus();
  const std::string shown = Run("key Enter\nmessages\nfocused\n");
  EXPECT_TRUE(shown.starts_with("1")) << shown;
  EXPECT_TRUE(shown.ends_with("\nEdit120\n")) << shown;
  EXPECT_EQ(InMemory("inn"), "");
}

// Each field refuses, naming itself by its caption, what it cannot keep: a text longer than its column, a
// short name of blanks (every document prints it), a taxpayer number of other than 10 or 12 digits, a
// contract date the calendar lacks. The keyboard stays in the field and nothing is stored.
TEST_F(RequisitesPanel, EachFieldRefusesWhatItCannotKeepNamingItself) {
  struct Case {
    tv::form::Control* field;
    std::string text;
    std::string said;
  };
  auto letters = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "ж";
    return s;
  };
  program::TForm1& f = program.form;
  const Case cases[] = {
      {&f.Edit112, "   ", "Наименование не может быть пустым!"},
      {&f.Edit112, "", "Наименование не может быть пустым!"},
      {&f.Edit112, letters(201), "Наименование: не более 200 символов!"},
      {&f.Memo9, letters(501), "Наименование полное: не более 500 символов!"},
      {&f.Edit118, letters(51), "Тел. Физ.: не более 50 символов!"},
      {&f.Edit120, "12345", "Значение поля \"ИНН\" \"12345\" не ИНН: в нём 10 или 12 цифр"},
      {&f.Edit120, "77012345678", "Значение поля \"ИНН\" \"77012345678\" не ИНН: в нём 10 или 12 цифр"},
      {&f.Edit120, std::string(21, '7'), "ИНН: не более 20 символов!"},
      {&f.Edit142, "31.02.2026", "Значение поля \"Дата договора\" \"31.02.2026\" не дата: такого дня в календаре нет"},
      {&f.Edit142, "12345", "Значение поля \"Дата договора\" \"12345\" не дата: нужна дата вида дд.мм.гггг"},
      {&f.Edit144, letters(501), "Токен адресного сервиса: не более 500 символов!"},
  };
  Open();
  const std::string stored = Run("sql select * from last\n");
  for (const Case& c : cases) {
    if (auto* edit = dynamic_cast<tv::form::Edit*>(c.field)) edit->SetText(c.text);
    else static_cast<tv::form::Memo*>(c.field)->SetText(c.text);
    c.field->SetFocus();
    EXPECT_EQ(Run("key Enter\nmessages\nfocused\n"), "1" + c.said + "\n" + c.field->Name() + "\n") << c.field->Name();
  }
  EXPECT_EQ(Run("sql select * from last\n"), stored);
  // A taxpayer number of 10 digits and a date written any way the program reads one are kept, the date in
  // the program's form.
  f.Edit120.SetText("7701234567");
  f.Edit120.SetFocus();
  f.Edit142.SetText("1,2,2024");
  EXPECT_EQ(Run("key Enter\nmessages\n"), "");
  f.Edit142.SetFocus();
  EXPECT_EQ(Run("key Enter\nmessages\nshow Edit142\n"), "Edit142.Text=01.02.2024\n");
  EXPECT_EQ(Stored("inn") + " " + Stored("datadog"), "7701234567 01.02.2024");
}

// A value stored before the fields checked them (a taxpayer number of 5 digits), or none at all, stops no
// walk through the panel: left as it is, it is passed over; a blank typed over the short name is refused.
TEST_F(RequisitesPanel, AValueLeftAsItIsStoredIsPassedOver) {
  program.db.PassTable.Execute({"update last set inn = '12345', pred = ''", {}});
  LoadLast();
  Open();
  EXPECT_EQ(Run("key Enter\nfocused\nmessages\n"), "Memo9\n");
  program.form.Edit120.SetFocus();
  EXPECT_EQ(Run("key Enter\nfocused\nmessages\n"), "Edit121\n");
  EXPECT_EQ(Stored("inn"), "12345");
  program.form.Edit112.SetFocus();
  EXPECT_EQ(Run("type  \nkey Enter\nfocused\nmessages\n"), "Edit112\n1Наименование не может быть пустым!\n");
}

TEST_F(RequisitesPanel, EscHidesThePanelWithoutStoringTheFieldInHand) {
  Open();
  EXPECT_EQ(Run("type Новое\nkey Esc\nshow Image343\nget focus\nfocused\n"), "Image343.Visible=False\nfocus=55\nEdit2\n");
  EXPECT_EQ(Stored("pred"), "Водоканал");
  // Outside the requisites item the fields do not save.
  program.g.focus = "5";
  program.form.Edit112.SetFocus();
  Run("key Enter\n");
  EXPECT_EQ(Stored("pred"), "Водоканал");
}

}  // namespace
}  // namespace tv::dispatch::test

// The document panels' fields, keys in: walking them, the meter boxes, the pick lists that fill them and
// the registers dialog.

#include "panel_fixture.h"

namespace tv::panels::test {
namespace {

using DocumentPanels = PanelFixture;

std::string Walk(const std::string& keys, const std::string& key, int times) {
  std::string s = keys;
  for (int i = 0; i < times; ++i) s += "key " + key + "\nfocused\n";
  return s;
}

TEST_F(DocumentPanels, DownAndUpWalkTheFieldsInScreenOrder) {
  EXPECT_EQ(Run(Walk(kIndividuals, "Down", 10)),
            "Edit68\nEdit90\nEdit69\nEdit70\nEdit78\nEdit72\nEdit73\nEdit145\nCheckBox8\nCheckBox9\n");
  EXPECT_EQ(Run(Walk("", "Up", 10)), "CheckBox8\nEdit145\nEdit73\nEdit72\nEdit78\nEdit70\nEdit69\nEdit90\nEdit68\nEdit71\n");
  // Down from the last box leaves for the menu.
  EXPECT_EQ(Run("key Down x10\nkey Down\nget focus\nfocused\nshow Image193\n"), "focus=211\nEdit2\nImage193.Visible=True\n");

  program.g.focus = "1";
  program.form.Edit2.SetFocus();
  EXPECT_EQ(Run(Walk(kLegal, "Down", 6)), "Edit61\nEdit62\nEdit63\nEdit65\nEdit66\nEdit2\n");
  EXPECT_EQ(Get("focus"), "311");
  EXPECT_EQ(Show("Image153"), "True");
}

TEST_F(DocumentPanels, TheFieldYouMoveToHasItsTextSelected) {
  EXPECT_EQ(Run(std::string(kLegal) + "key Down\ntype Бюджет 3\nkey Down\nkey Up\nshow Edit61 SelText\n"),
            "Edit61.SelText=Бюджет 3\n");
}

TEST_F(DocumentPanels, RightFromAnyFieldGoesToTheMenu) {
  EXPECT_EQ(Run(std::string(kIndividuals) + "key Down x4\ntype Ми\nkey Right\nget focus\nfocused\nshow Edit70\n"),
            "focus=211\nEdit2\nEdit70.Text=Ми\n");
}

TEST_F(DocumentPanels, TheMeterBoxesExcludeEachOther) {
  const std::string boxes = "show CheckBox8\nshow CheckBox9\n";
  EXPECT_EQ(Run(std::string(kIndividuals) + "key Down x9\nkey Enter\nfocused\n" + boxes),
            "CheckBox8\nCheckBox8.IsChecked=True\nCheckBox9.IsChecked=False\n");
  EXPECT_EQ(Run("key Right\nfocused\nkey Enter\n" + boxes), "CheckBox9\nCheckBox8.IsChecked=False\nCheckBox9.IsChecked=True\n");
  EXPECT_EQ(Run("key Enter\n" + boxes), "CheckBox8.IsChecked=False\nCheckBox9.IsChecked=False\n");
  EXPECT_EQ(Run("key Left\nfocused\n"), "CheckBox8\n");
}

TEST_F(DocumentPanels, AnEmptyFieldListsEveryNameAndTextListsNamesContainingIt) {
  // Twelve budgets: a list without a cap, 20 per item, as wide as the field, the first item selected.
  EXPECT_EQ(Run(std::string(kLegal) + "key Down\nkey Enter\nfocused\nget listB\nshow ListBox5 Count\nshow Iml Height\n"
                "show Iml Width\nshow ListBox5 ItemIndex\nshow ListBox5 FontColor\n"),
            "ListBox5\nlistB=e16\nListBox5.Count=12\nIml.Height=240\nIml.Width=280\nListBox5.ItemIndex=0\n"
            "ListBox5.FontColor=$FFE0FFFF\n");
  EXPECT_EQ(Run("key Esc\nfocused\nshow Iml\nshow Edit61 SelText\n"), "Edit61\nIml.Visible=False\nEdit61.SelText=\n");
  // Three letters anywhere in the name, in any case.
  EXPECT_EQ(Run("type ниц\nkey Enter\nshow ListBox5 Count\nshow ListBox5 Items[0]\nkey Enter\nshow Edit61\nfocused\n"
                "show Edit62 SelLength\nshow Iml\n"),
            "ListBox5.Count=1\nListBox5.Items[0]=Муниципальный бюджет\nEdit61.Text=Муниципальный бюджет\nEdit62\n"
            "Edit62.SelLength=0\nIml.Visible=False\n");
  // Nothing contains the text: no list, the keyboard stays.
  EXPECT_EQ(Run("type Щщщ\nkey Enter\nfocused\nshow Iml\n"), "Edit62\nIml.Visible=False\n");
}

TEST_F(DocumentPanels, NormListsShowTheValueWhenTheFieldIsEmptyAndAreCapped) {
  // Eleven norms: more than ten, so the list stops at 200.
  EXPECT_EQ(Run(std::string(kIndividuals) + "key Down x7\nkey Enter\nshow ListBox6 Count\nshow ListBox6 Items[0]\n"
                "show Image208 Height\nkey Down\nkey Enter\nshow Edit73\nfocused\n"),
            "ListBox6.Count=11\nListBox6.Items[0]=5,10 Водопровод, канализация, ванна\nImage208.Height=200\n"
            "Edit73.Text=2,50 Норма 2\nEdit145\n");
  program.g.focus = "1";
  program.form.Edit2.SetFocus();
  EXPECT_EQ(Run(std::string(kLegal) + "key Down x5\nkey Enter\nshow ListBox5 Items[0]\nkey Enter\nget focus\nfocused\n"
                "show Image153\n"),
            "ListBox5.Items[0]=5,1 Водопровод, канализация, ванна\nfocus=311\nEdit2\nImage153.Visible=True\n");
  EXPECT_EQ(Show("Edit66"), "5,1 Водопровод, канализация, ванна");
}

TEST_F(DocumentPanels, AStreetItemFillsTheSettlementAndTheStreet) {
  // Streets beginning with the text, each with its settlement; a street of an unknown settlement has none.
  EXPECT_EQ(Run(std::string(kLegal) + "key Down x3\ntype лес\nkey Enter\nshow ListBox5 Count\nshow ListBox5 Items[0]\n"
                "show ListBox5 Items[1]\nkey Down\nkey Enter\nshow Edit62\nshow Edit63\nfocused\n"),
            "ListBox5.Count=2\nListBox5.Items[0]=Сосновка ул.Лесная\nListBox5.Items[1]=Берёзовка ул.Лесная\n"
            "Edit62.Text=Берёзовка\nEdit63.Text=Лесная\nEdit65\n");
  // An empty street field lists the streets of the settlement the settlement field begins.
  EXPECT_EQ(Run("key Up x2\ntype Сосн\nkey Down\nkey Delete\nkey Enter\nshow ListBox5 Count\nshow ListBox5 Items[1]\nkey Esc\n"
                "focused\n"),
            "ListBox5.Count=2\nListBox5.Items[1]=Сосновка ул.Мира\nEdit63\n");
  // With a settlement that names none, every street that has a settlement.
  EXPECT_EQ(Run("key Up\ntype Нет такого\nkey Down\nkey Enter\nshow ListBox5 Count\nkey Esc\n"), "ListBox5.Count=4\n");
}

TEST_F(DocumentPanels, TheIndividualsStreetListTellsAnUnknownStreet) {
  EXPECT_EQ(Run(std::string(kIndividuals) + "key Down x4\ntype Неизвестная\nkey Enter\nfocused\nshow Image208\nmessages\n"),
            "Edit70\nImage208.Visible=False\n1Указано неверное значение\n");
  EXPECT_EQ(Run("key Up\ntype Ива\nkey Down\nkey Delete\nkey Enter\nkey Enter\nshow Edit69\nshow Edit70\nfocused\nmessages\n"),
            "Edit69.Text=Ивановка\nEdit70.Text=Садовая\nEdit78\n");
}

TEST_F(DocumentPanels, EveryIndividualsListFillsItsFieldAndMovesOn) {
  struct Case {
    int downs;
    const char* field;
    const char* item;
    const char* next;
  };
  const Case cases[] = {{1, "Edit68", "Сосновка-1", "Edit90"}, {2, "Edit90", "Петрова Анна Сергеевна", "Edit69"},
                        {3, "Edit69", "Сосновка", "Edit70"}, {6, "Edit72", "Холодное водоснабжение", "Edit73"}};
  for (const Case& c : cases) {
    program.g.focus = "1";
    program.form.Edit2.SetFocus();
    EXPECT_EQ(Run(std::string(kIndividuals) + "key Down x" + std::to_string(c.downs) + "\nkey Enter\nkey Enter\nfocused\n"),
              std::string(c.next) + "\n")
        << c.field;
    EXPECT_EQ(Show(c.field), c.item) << c.field;
  }
}

TEST_F(DocumentPanels, TheRegistersDialogTakesAKindAndADateRangeAndHandsTheJobOver) {
  SelectMonth("k1124");  // a month long past: the range starts on its last day
  EXPECT_EQ(Run(std::string(kIndividuals) + "key Right\nkey Enter\nget focus\nfocused\nshow Edit75\nshow Edit76\n"
                "show StringGrid8 RowCount\nshow StringGrid8 Cells[1,2]\n"),
            "focus=2111\nEdit77\nEdit75.Text=30.11.2024\nEdit76.Text=30.11.2024\nStringGrid8.RowCount=3\n"
            "StringGrid8.Cells[1,2]=Контролер\n");
  EXPECT_EQ(Run("key Enter\nget focus\nshow StringGrid8 Visible\nkey Up\nkey Down x5\nkey Enter\nshow Edit77\n"
                "focused\nget focus\nshow StringGrid8 Visible\n"),
            "focus=21111\nStringGrid8.Visible=True\nEdit77.Text=Контролер\nEdit75\nfocus=2111\n"
            "StringGrid8.Visible=False\n");
  // A date that does not read becomes the default; one that does moves on as typed.
  EXPECT_EQ(Run("type 45.01.2024\nkey Enter\nshow Edit75\nfocused\nkey Right\nkey Left\ntype 1,11,2024\nkey Enter\n"
                "focused\nshow Edit75\n"),
            "Edit75.Text=30.11.2024\nEdit75\nEdit76\nEdit75.Text=1,11,2024\n");
  EXPECT_EQ(Run("key Left\nfocused\nkey Right\nkey Up\nfocused\n"), "Edit75\nEdit77\n");
  int registers = 0;
  program.jobs.Register(8, [&registers] { ++registers; });
  program.form.Edit76.SetFocus();
  EXPECT_EQ(Run("key Enter\nwait idle\n"), "");
  EXPECT_EQ(registers, 1);
  EXPECT_EQ(Run("key Esc\nget focus\nshow Image169\nfocused\n"), "focus=211\nImage169.Visible=False\nEdit2\n");
}

}  // namespace
}  // namespace tv::panels::test

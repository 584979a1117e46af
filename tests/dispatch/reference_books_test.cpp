// The reference books from the settings menu: the list, a book's grid and buttons, the entry panel that
// saves a row, the delete with its usage check, and the address rewrites of a renamed settlement or street.

#include <string>
#include <vector>

#include "books_fixture.h"
#include "settings/messages.h"

namespace tv::dispatch::test {
namespace {

using Strings = std::vector<std::string>;

class ReferenceBooks : public BooksFixture {
 protected:
  ReferenceBooks() {
    program.form.SetSize(1920, 1000);
    OpenSettings();
  }
  // From "Справочники" into the book at the list position (0 for budgets), its first row selected.
  void OpenBook(int position) {
    ASSERT_EQ(Run("key Enter\nkey Down x" + std::to_string(position) + "\nkey Enter\n"), "");
  }
  std::string Focus() { return Get("focus"); }
};

TEST_F(ReferenceBooks, TheListWalksTheTenBooksWithoutWrappingAndEscGoesBack) {
  EXPECT_EQ(Run("key Enter\nget focus\nshow Image306\nshow Image308\n"),
            "focus=511\nImage306.Visible=True\nImage308.Visible=True\n");
  EXPECT_EQ(Run("key Down x8\nget focus\nkey Down\nget focus\nkey Down\nget focus\nshow Image326\nshow Image324\n"),
            "focus=519\nfocus=510\nfocus=510\nImage326.Visible=True\nImage324.Visible=False\n");
  EXPECT_EQ(Run("key Up x9\nget focus\nkey Up\nget focus\n"), "focus=511\nfocus=511\n");
  EXPECT_EQ(Run("key Down x2\nkey Esc\nget focus\nshow Image306\nshow Image312\n"),
            "focus=51\nImage306.Visible=False\nImage312.Visible=True\n");
  // Esc on the item itself is the settings menu's.
  EXPECT_EQ(Run("key Esc\nget focus\nshow ImNast\n"), "focus=5\nImNast.Visible=False\n");
}

TEST_F(ReferenceBooks, ABookOpensWithItsRowsSizedForThemAndEscWalksBack) {
  OpenBook(2);  // areas
  EXPECT_EQ(Focus(), "5130");
  EXPECT_EQ(Show("Label244", "Text"), "УЧАСТКИ");
  EXPECT_EQ(Grid(3, 2), (Strings{"2|Сосновка-2", "3|Берёзовка", "|"}));
  EXPECT_EQ(program.form.StringGrid10.Cells(1, 0), "Наименование");
  EXPECT_EQ(program.form.StringGrid10.Cells(6, 2), "3");
  EXPECT_EQ(Get("spravi"), "3");
  EXPECT_EQ(Show("StringGrid10", "Row"), "1");
  // Two rows on a form 1000 high: 20 a row + 90 is 130, raised to 150; the grid 20 a row + 30.
  EXPECT_EQ(Show("imsprav", "Height"), "150");
  EXPECT_EQ(Show("StringGrid10", "Height"), "70");
  EXPECT_EQ(Run("key Down\nshow StringGrid10 Row\nkey Down\nshow StringGrid10 Row\nkey Up x2\nshow StringGrid10 Row\n"),
            "StringGrid10.Row=2\nStringGrid10.Row=2\nStringGrid10.Row=1\n");
  EXPECT_EQ(Run("key Esc\nget focus\nshow imsprav\nshow Image306\nshow Image312\n"),
            "focus=513\nimsprav.Visible=False\nImage306.Visible=True\nImage312.Visible=True\n");
}

TEST_F(ReferenceBooks, ALongBookTakesTheFormsHeight) {
  for (int id = 5; id <= 44; ++id)
    Sql("insert into Raion (ID, name) values (?, ?)", {Value(id), Value("Бюджет " + std::to_string(id))});
  LoadBooks();
  OpenBook(0);
  // 43 rows: 20 * 43 + 270 is more than the form's 1000, so the panel runs from below the title's bar to 50
  // above the form's bottom.
  EXPECT_EQ(Show("imsprav", "Height"), "850");
  EXPECT_EQ(Show("StringGrid10", "Height"), "790");
  EXPECT_EQ(Get("spravi"), "44");
}

// The grid takes the keys a grid has: PageDown and PageUp a page (the rows in view less one), Home and End
// the book's first and last row, never the heading row nor the empty rows under the book. None of them moves
// the grid under an open entry panel, whose row stays the grid's selected one.
TEST_F(ReferenceBooks, PageKeysHomeAndEndWalkALongBook) {
  for (int id = 5; id <= 44; ++id)
    Sql("insert into Raion (ID, name) values (?, ?)", {Value(id), Value("Бюджет " + std::to_string(id))});
  LoadBooks();
  OpenBook(0);
  const std::string row = "show StringGrid10 Row\n";
  // 43 rows in a grid 790 high: 38 in view under the heading, so a page of 37.
  EXPECT_EQ(Run("key PageDown\n" + row + "key PageDown\n" + row + "key PageUp\n" + row + "key Home\n" + row +
                "show StringGrid10 TopRow\nkey Up\n" + row + "key PageUp\n" + row + "key End\n" + row +
                "show StringGrid10 LastRowInView\nkey Down\n" + row + "key PageDown\n" + row),
            "StringGrid10.Row=38\nStringGrid10.Row=43\nStringGrid10.Row=6\nStringGrid10.Row=1\n"
            "StringGrid10.TopRow=1\nStringGrid10.Row=1\nStringGrid10.Row=1\nStringGrid10.Row=43\n"
            "StringGrid10.LastRowInView=43\nStringGrid10.Row=43\nStringGrid10.Row=43\n");
  EXPECT_EQ(Run("key Home\nkey PageDown\nkey Enter\nshow Edit104\nkey PageDown\nkey PageUp\n" + row +
                "key Esc\nkey End\n" + row),
            "Edit104.Text=39\nStringGrid10.Row=38\nStringGrid10.Row=43\n");
}

// An empty book's grid holds one blank row: a panel opened on it has no row to save, and only "ДОБАВИТЬ"
// adds one.
TEST_F(ReferenceBooks, OnlyAddingAddsARow) {
  Sql("delete from mesto");
  LoadBooks();
  OpenBook(9);
  EXPECT_EQ(Run("key End\nkey Enter\nshow Edit104\ntype Подвал\nkey Enter\nshow Image327\nfocused\n"),
            "Edit104.Text=\nImage327.Visible=True\nEdit105\n");
  EXPECT_EQ(Messages(), std::string("1") + settings::kNoRowToSave + "\n");
  EXPECT_EQ(Rows("select count(*) from mesto"), (Strings{"0"}));
  EXPECT_EQ(Run("key Esc\nkey Right\nkey Enter\ntype Подвал\nkey Enter\nshow Image327\n"), "Image327.Visible=False\n");
  EXPECT_EQ(Rows("select ID, name from mesto"), (Strings{"1|Подвал"}));
}

TEST_F(ReferenceBooks, AddingOffersTheSmallestFreeIdAndSavesFromTheNameField) {
  OpenBook(0);  // budgets 1, 2, 4
  EXPECT_EQ(Run("key Right\nget focus\nshow Image332\nkey Enter\nshow Image327\nshow Edit104\nshow Label245 Text\n"
                "focused\n"),
            "focus=51101\nImage332.Visible=True\nImage327.Visible=True\nEdit104.Text=3\nLabel245.Text=БЮДЖЕТ\n"
            "Edit105\n");
  EXPECT_EQ(Run("type Краевой бюджет\nkey Enter\nshow Image327\nfocused\nget spravi\nshow StringGrid10 Row\n"),
            "Image327.Visible=False\nEdit2\nspravi=5\nStringGrid10.Row=3\n");
  EXPECT_EQ(Rows("select ID, name from Raion order by ID"),
            (Strings{"1|Население", "2|Муниципальный бюджет", "3|Краевой бюджет", "4|Прочие потребители"}));
  EXPECT_EQ(Grid(4, 2),
            (Strings{"1|Население", "2|Муниципальный бюджет", "3|Краевой бюджет", "4|Прочие потребители"}));
  EXPECT_EQ(Show("imsprav", "Height"), "170");
}

TEST_F(ReferenceBooks, TheNewIdIsChosenInTheDatabaseNotFromWhatThisWorkstationHolds) {
  OpenBook(2);  // areas 2, 3 in memory: 1 is offered
  EXPECT_EQ(Run("key Right\nkey Enter\nshow Edit104\n"), "Edit104.Text=1\n");
  // Meanwhile another workstation added area 1.
  Sql("insert into route (ID, name) values (1, 'Другое рабочее место')");
  EXPECT_EQ(Run("type Ключи\nkey Enter\n"), "");
  EXPECT_EQ(Rows("select ID, name from route order by ID"),
            (Strings{"1|Другое рабочее место", "2|Сосновка-2", "3|Берёзовка", "4|Ключи"}));
  EXPECT_EQ(program.form.StringGrid10.Cells(6, program.form.StringGrid10.Row()), "4");
}

TEST_F(ReferenceBooks, EditingARowUpdatesItInPlace) {
  OpenBook(5);  // charge kinds: saved from the name and the unit fields
  EXPECT_EQ(Run("key Down\nkey Enter\nshow Edit104\nshow Edit105\nshow Edit107\nshow Label250 Text\n"),
            "Edit104.Text=2\nEdit105.Text=Водоотведение\nEdit107.Text=м3\nLabel250.Text=                     Ед.изм.\n");
  EXPECT_EQ(Run("type Стоки\nkey Enter\nfocused\ntype м³\nkey Down\nshow Image327\nshow StringGrid10 Row\n"),
            "Edit107\nImage327.Visible=False\nStringGrid10.Row=2\n");
  EXPECT_EQ(Rows("select ID, name, ei from vid_nachis order by ID"),
            (Strings{"1|Холодное водоснабжение|м3", "2|Стоки|м³"}));
  EXPECT_EQ(Grid(2, 3), (Strings{"1|Холодное водоснабжение|м3", "2|Стоки|м³"}));
  // Up does nothing in the fields; Esc closes the panel without saving.
  EXPECT_EQ(Run("key Enter\nkey Up\nfocused\ntype x\nkey Esc\nshow Image327\nfocused\nget focus\n"),
            "Edit105\nImage327.Visible=False\nEdit2\nfocus=5160\n");
  EXPECT_EQ(Rows("select name from vid_nachis where ID = 2"), (Strings{"Стоки"}));
}

TEST_F(ReferenceBooks, TariffPricesAreNumbersWithAPointOrAComma) {
  OpenBook(6);
  EXPECT_EQ(Grid(1, 5), (Strings{"1|ХВС|45,380|54,460|1"}));
  EXPECT_EQ(Run("key Enter\nshow Edit108\nshow Edit109\nshow Edit110\nshow Image327 Height\n"),
            "Edit108.Text=45,380\nEdit109.Text=54,460\nEdit110.Text=1\nImage327.Height=191\n");
  // Saved only from the charge kind's field, after all four.
  EXPECT_EQ(Run("key Enter\nkey Enter\ntype 12,5\nkey Enter\ntype 12.5\nkey Enter\nkey Enter\nshow Image327\n"),
            "Image327.Visible=False\n");
  EXPECT_EQ(Rows("select TNDS, TARIF from tarif0325 where ID = 1"), (Strings{"12.5|12.5"}));
  EXPECT_EQ(Grid(1, 5), (Strings{"1|ХВС|12,500|12,500|1"}));
  MemTable& tariffs = program.tables.tarifMemTable;
  ASSERT_TRUE(tariffs.Locate("id", {Value(1)}));
  EXPECT_DOUBLE_EQ(tariffs.FieldByName("tnds").AsFloat(), 12.5);
}

TEST_F(ReferenceBooks, ABadNumberIsRefusedBeforeAnythingIsWritten) {
  OpenBook(6);
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Enter\ntype 12,5а\nkey Enter\nkey Enter\nkey Enter\nshow Image327\nfocused\n"),
            "Image327.Visible=True\nEdit110\n");
  EXPECT_EQ(Messages(), "1В поле \"Тариф без НДС\" должно быть число!\n");
  EXPECT_EQ(Rows("select TNDS, TARIF from tarif0325 where ID = 1"), (Strings{"45.38|54.46"}));
  EXPECT_EQ(Grid(1, 5), (Strings{"1|ХВС|45,380|54,460|1"}));
}

TEST_F(ReferenceBooks, AnEntryWithoutANameIsRefusedAndNothingIsWritten) {
  OpenBook(0);  // budgets 1, 2, 4
  EXPECT_EQ(Run("key Right\nkey Enter\nkey Enter\nshow Image327\n"), "Image327.Visible=True\n");
  EXPECT_EQ(Messages(), "1Наименование не может быть пустым!\n");
  EXPECT_EQ(Rows("select count(*) from Raion"), (Strings{"3"}));
}

TEST_F(ReferenceBooks, AnAmenityIsSavedFromEveryFieldButTheNormAndTakesItsTariffsChargeKind) {
  OpenBook(7);
  EXPECT_EQ(Run("key Enter\nshow CheckBox3\nshow Image327 Height\nshow Edit111 Visible\n"),
            "CheckBox3.IsChecked=True\nImage327.Height=239\nEdit111.Visible=True\n");
  // A new amenity named with tariff 2: its charge kind is tariff 2's.
  EXPECT_EQ(Run("key Esc\nkey Right\nkey Enter\nshow Edit104\ntype Полив\nkey Enter\ntype 5\nkey Enter\ntype 4,8\n"
                "key Enter\ntype 2\nkey Enter\ntype 01.01.2025\nkey Enter\nkey Enter\nkey Space\nkey Enter\n"
                "show Image327\n"),
            "Edit104.Text=2\nImage327.Visible=False\n");
  EXPECT_EQ(Rows("select ID, KOD, NAME, NORM, ID_TARF, DN, DK, TIP, PR_NACH from udob0325 order by ID"),
            (Strings{"1|1|Ванна|5.1|1|01.01.2017||1|1", "2|5|Полив|4.8|2|01.01.2025||0|2"}));
  EXPECT_EQ(Grid(2, 8), (Strings{"1|Ванна|5,100|1|01.01.2017||1|1", "5|Полив|4,800|2|01.01.2025||2|0"}));
}

// An amenity's tariff code goes into the balance rows of its accounts, whose column holds 5 characters: a
// longer code is refused in the book naming the field, not left for a closing to stumble on.
TEST_F(ReferenceBooks, AnAmenitysTariffCodeLongerThanTheBalanceRowHoldsIsRefused) {
  OpenBook(7);
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Enter\nkey Enter\nfocused\nshow Edit109\n"), "Edit109\nEdit109.Text=1\n");
  EXPECT_EQ(Run("type ABCDEF\nkey Enter\nfocused\nshow Image327\n"), "Edit109\nImage327.Visible=True\n");
  EXPECT_EQ(Messages(), "1Тариф: не более 5 символов!\n");
  EXPECT_EQ(Rows("select ID_TARF from udob0325 where ID = 1"), (Strings{"1"}));
}

TEST_F(ReferenceBooks, AStreetInUseIsNotDeletedAndOneNotInUseIs) {
  OpenBook(4);  // streets: Лесная (id 12, code 40) is account 1's
  EXPECT_EQ(Grid(3, 3), (Strings{"40|Лесная|1", "41|Садовый|1", "42|Речная|2"}));
  // The check asks the database, whatever the account list in memory shows.
  program.tables.KartMemTable.SetFilter("ID = '2'");
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(Run("key Right\nkey Down\nget focus\nshow Image334\nkey Enter\n"), "focus=51502\nImage334.Visible=True\n");
  EXPECT_EQ(Messages(), "1Обнаружена карточка с текущими параметрами удаление запрещено!\n");
  EXPECT_EQ(Rows("select count(*) from ulic"), (Strings{"3"}));
  EXPECT_EQ(Grid(3, 3), (Strings{"40|Лесная|1", "41|Садовый|1", "42|Речная|2"}));
  // Речная (id 14) is nobody's: the row goes by its id, from the database, memory and the grid.
  EXPECT_EQ(Run("key Left\nkey Down x2\nkey Right\nkey Down\nkey Enter\nget spravi\nshow StringGrid10 Row\n"),
            "spravi=3\nStringGrid10.Row=2\n");
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(Rows("select ID, kod from ulic order by ID"), (Strings{"12|40", "13|41"}));
  EXPECT_EQ(Grid(3, 3), (Strings{"40|Лесная|1", "41|Садовый|1", "||"}));
  EXPECT_EQ(program.tables.UlMemTable.RecordCount(), 2);
}

TEST_F(ReferenceBooks, ATariffIsInUseWhileAServiceHasItsChargeKind) {
  Sql("update tarif0325 set KOD = '77' where ID = 1");  // the code does not matter, the charge kind does
  LoadBooks();
  OpenBook(6);
  EXPECT_EQ(Run("key Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Messages(), "1Обнаружена карточка с текущими параметрами удаление запрещено!\n");
  EXPECT_EQ(Run("key Left\nkey Down\nkey Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Rows("select ID from tarif0325"), (Strings{"1"}));
}

TEST_F(ReferenceBooks, NothingChangesWhileAnOlderMonthIsSelected) {
  SelectMonth("k0225");
  OpenBook(0);
  EXPECT_EQ(Run("key Enter\ntype Другое\nkey Enter\nshow Image327\n"), "Image327.Visible=True\n");
  EXPECT_EQ(Run("key Esc\nkey Down\nkey Right\nkey Down\nkey Enter\n"), "");
  EXPECT_EQ(Messages(),
            "1Выбран закрытый месяц: изменения не сохранены!\n1Выбран закрытый месяц: изменения не сохранены!\n");
  EXPECT_EQ(Rows("select ID, name from Raion order by ID"),
            (Strings{"1|Население", "2|Муниципальный бюджет", "4|Прочие потребители"}));
  EXPECT_EQ(Grid(3, 2), (Strings{"1|Население", "2|Муниципальный бюджет", "4|Прочие потребители"}));
}

TEST_F(ReferenceBooks, AStreetCodeMovesItsAccountsAlongAndIsNeverTwoStreets) {
  OpenBook(4);
  // Лесная 40 -> 43: account 1 follows.
  EXPECT_EQ(Run("key Enter\nkey Enter\ntype 43\nkey Enter\nkey Enter\nshow Image327\n"), "Image327.Visible=False\n");
  EXPECT_EQ(Rows("select kod from ulic where ID = 12"), (Strings{"43"}));
  EXPECT_EQ(Rows("select ID, kod_ul from kart0325 order by ID"), (Strings{"1|43", "2|41"}));
  // Садовый 41 -> 43 is refused: the code is Лесная's now.
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Enter\ntype 43\nkey Enter\nkey Enter\nshow Image327\n"),
            "Image327.Visible=True\n");
  EXPECT_EQ(Messages(), "1Улица с кодом 43 уже есть!\n");
  EXPECT_EQ(Rows("select ID, kod_ul from kart0325 order by ID"), (Strings{"1|43", "2|41"}));
}

}  // namespace
}  // namespace tv::dispatch::test

// The account card through the keys: opening it from the list, its header and grids, its menu, the five
// sub-panels filled from the account's rows, the pick lists, the month switch and closing it.

#include <gtest/gtest.h>

#include <stdexcept>

#include "billing/month_bounds.h"
#include "cards/card_open.h"
#include "cards/card_trend.h"
#include "card_fixture.h"
#include "data/period_code.h"
#include "panels/print_periods.h"

namespace tv::cards::test {
namespace {

using tv::form::colors::LightCyan;
using tv::form::colors::Red;

// ConsumptionTrend reads twelve comma-separated monthly values. A steady rise of 1 gives 5.5, its
// mirror gives -5.5, all zeros give 0, and a single last value of 4 gives 2.
TEST(ConsumptionTrend, HalfOfEveryRise) {
  struct Case {
    const char* graf;
    double trend;
  };
  for (Case c : {Case{"5,6,7,8,9,10,11,12,13,14,15,16,", 5.5}, Case{"16,15,14,13,12,11,10,9,8,7,6,5,", -5.5},
                 Case{"0,0,0,0,0,0,0,0,0,0,0,0,", 0}, Case{"0,0,0,0,0,0,0,0,0,0,0,4,", 2},
                 // A month whose pair sums to zero or less counts the other way.
                 Case{"0,0,0,0,0,0,0,0,0,0,0,-4,", 2}, Case{"1,5;5,2,2,2,2,2,2,2,2,2,2,", 0}}) {
    SCOPED_TRACE(c.graf);
    // The case with ';' in its list is checked for a thrown runtime_error instead of a value.
    if (std::string(c.graf).find(';') != std::string::npos) {
      EXPECT_THROW(ConsumptionTrend(c.graf), std::runtime_error);
      continue;
    }
    EXPECT_DOUBLE_EQ(ConsumptionTrend(c.graf), c.trend);
  }
}

// The print panel's month fields belong to the panels, which lead from them into the print menu.
class Card : public CardFixture {
 protected:
  Card() : CardFixture([](program::Program& p, dispatch::Dispatcher&) { panels::AttachPrintPeriods(p); }) {}
};

TEST_F(Card, OpensOnTheOpenMonthWithTheAccountsRows) {
  // The loader counters are set to 1 before opening, and opening must leave each at 0, as the end
  // of the test checks.
  program.loader.nachi = 1;
  program.loader.kart_ui = 1;
  program.loader.countsi = 1;
  Open("101");
  EXPECT_EQ(Get("focus"), "112");
  EXPECT_EQ(Get("focKart"), "1");
  EXPECT_EQ(Show("ImKart"), "True");
  EXPECT_EQ(Show("L1", "Text"), "ЛИЦЕВОЙ СЧЕТ № 101");
  EXPECT_EQ(Show("L2", "Text"), "Иванов И.И.");
  EXPECT_EQ(Show("L4", "Text"), "Кол-во проживающих: 3.  Контролер: Петров П.П.");
  EXPECT_EQ(Show("L5", "Text"), "Район: Городской.  Участок: Участок 2");
  EXPECT_EQ(Show("L6", "Text"), "Телефон: 89001234567");
  EXPECT_EQ(Show("Label33", "Text"), "Март 2025");
  EXPECT_EQ(Show("Image35"), "True");
  EXPECT_EQ(Show("Label34", "Text"), "ПРИБОРЫ УЧЕТА НАЙДЕНО 1");
  EXPECT_EQ(Show("Label35", "Text"), "ТАРИФ/НОРМА НАЙДЕНО 2");
  // StringGrid3 takes a fixed height for March's two tariff rows and sits directly under Image46.
  EXPECT_EQ(program.form.StringGrid3.Height(), 3 * 20 + 2 + 3);
  EXPECT_EQ(program.form.StringGrid3.Y(), program.form.Image46.Y() + program.form.Image46.Height());
  EXPECT_EQ(program.form.PlotGrid2.LineFill(), LightCyan);  // a rising history

  // The card's tables hold the account alone, so the whole-month loader must read them again.
  EXPECT_EQ(program.tables.kart_uMemTable.RecordCount(), 2);
  EXPECT_EQ(program.loader.nachi.load(), 0);
  EXPECT_EQ(program.loader.kart_ui.load(), 0);
  EXPECT_EQ(program.loader.countsi.load(), 0);
}

// Account 102 has no meter, no services and a controller missing from the book, so every label
// shows its fallback and both grids collapse to height 0.
TEST_F(Card, AnAccountWithoutMetersServicesAndKnownReferences) {
  Open("102");
  EXPECT_EQ(Show("L4", "Text"), "Кол-во проживающих: 2.  Контролер: Неизвестен!");
  EXPECT_EQ(Show("L5", "Text"), "");
  EXPECT_EQ(Show("L6", "Text"), "Телефон: Неизвестен!");
  EXPECT_EQ(Show("Label34", "Text"), "ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ");
  EXPECT_EQ(Show("Label35", "Text"), "ТАРИФ/НОРМА НЕ НАЙДЕНЫ");
  EXPECT_EQ(program.form.StringGrid2.Height(), 0);
  EXPECT_EQ(program.form.StringGrid3.Height(), 0);
  EXPECT_EQ(program.form.PlotGrid2.LineFill(), Red);  // a falling history
}

TEST_F(Card, EnterOnAnEmptyListOrWithTextInTheLineDoesNothing) {
  // With text in the search line, Enter leaves focus on the list. With an empty line but no
  // accounts, OpenCard returns false and the card stays hidden.
  program.form.Edit2.SetText("привет");
  EXPECT_EQ(Run("key Enter\nget focus\n"), "focus=111\n");
  program.form.Edit2.Clear();
  program.tables.KartMemTable.EmptyDataSet();
  EXPECT_FALSE(OpenCard(program));
  EXPECT_EQ(Get("focus"), "111");
  EXPECT_EQ(Show("ImKart"), "False");
}

TEST_F(Card, MenuWrapsBothWaysAndIgnoresArrowsWhileTheLineHoldsText) {
  Open("101");
  // Seven Downs from item 1 reach item 8, the last; one more wraps to 1, and Up from 1 wraps back
  // to 8.
  EXPECT_EQ(Run("key Down x7\nget focKart\nshow Image44\nshow Image35\n"),
            "focKart=8\nImage44.Visible=True\nImage35.Visible=False\n");
  EXPECT_EQ(Run("key Down\nget focKart\nkey Up\nget focKart\nkey Up\nget focKart\nshow Image43\n"),
            "focKart=1\nfocKart=8\nfocKart=7\nImage43.Visible=True\n");
  // Text in the line makes the arrows inert, so focKart stays 7.
  program.form.Edit2.SetText("x");
  EXPECT_EQ(Run("key Down\nget focKart\n"), "focKart=7\n");
}

TEST_F(Card, MeterPanelShowsTheFirstMeterAndEscClosesIt) {
  Open("101");
  // Enter on item 1 opens the meter panel on focKart 11 with Edit32, the closing reading, focused.
  EXPECT_EQ(Run("key Enter\nget focKart\nfocused\n"), "focKart=11\nEdit32\n");
  EXPECT_EQ(Show("ImPribor"), "True");
  const std::pair<const char*, const char*> fields[] = {
      {"Edit24", "ХВС"},          {"Edit25", "СГВ-15"},     {"Edit26", "N-77"}, {"Edit27", "GIS-9"},
      {"Edit28", "Кухня"},        {"Edit29", "01.01.2024"}, {"Edit30", "01.01.2030"},
      {"Edit31", "100"},          {"Edit32", "112"},        {"Edit33", "P-5"}};
  // Type, model and place come from the books by their ID of 1; the other fields come straight
  // from March's counts row.
  for (auto [field, text] : fields) EXPECT_EQ(Show(field), text) << field;
  EXPECT_EQ(program.form.Image66.Y(), program.form.StringGrid5.Y() + program.form.StringGrid5.Height());
  // The first Esc closes only the panel and returns to item 1 with the search line focused; the
  // second closes the card.
  EXPECT_EQ(Run("key Esc\nget focKart\nshow ImPribor\nfocused\n"), "focKart=1\nImPribor.Visible=False\nEdit2\n");
  EXPECT_EQ(Run("key Esc\nget focus\nshow ImKart\n"), "focus=111\nImKart.Visible=False\n");
}

TEST_F(Card, WithoutMetersTheMeterPanelOffersToAddOneInTheOpenMonthOnly) {
  Open("102");
  // For 102, Enter on item 1 shows the add offer, Image63, on focKart 112 instead of meter fields.
  EXPECT_EQ(Run("key Enter\nget focKart\nshow Image63\nshow ImPribor\nfocused\n"),
            "focKart=112\nImage63.Visible=True\nImPribor.Visible=True\nEdit2\n");
  EXPECT_EQ(Run("key Esc\nget focKart\nshow ImPribor\n"), "focKart=1\nImPribor.Visible=False\n");
  EXPECT_EQ(Run("key Esc\nmessages\n"), "");

  // 101 has no meter in February: there the same Enter only refuses.
  Open("101");
  // Up twice from item 1 reaches item 7 and Enter goes back to February, where 101 has no meter.
  // Down twice wraps to item 1, and its Enter only posts the refusal.
  EXPECT_EQ(Run("key Up x2\nkey Enter\nshow Label33 Text\nkey Down x2\nkey Enter\nget focKart\nshow ImPribor\nmessages\n"),
            "Label33.Text=Февраль 2025\nfocKart=1\nImPribor.Visible=False\n1В данном периоде редактирование запрещено!\n");
}

TEST_F(Card, ServicePanelShowsTheFirstServiceWithItsMeter) {
  Open("101");
  // Down twice reaches item 3, and Enter opens the service panel on 31 with Edit41 focused.
  EXPECT_EQ(Run("key Down x2\nkey Enter\nget focKart\nfocused\n"), "focKart=31\nEdit41\n");
  EXPECT_EQ(Show("Edit34"), "Вода на человека");
  // The meter shows as its ID followed by its type from the book.
  EXPECT_EQ(Show("Edit38"), "1 ХВС");
  EXPECT_EQ(Show("Edit39"), "01.01.2024");
  EXPECT_EQ(Show("Edit40"), "");
  EXPECT_EQ(Show("Edit41"), "1");
  EXPECT_EQ(program.form.StringGrid6.Height(), 3 * 20 + 2 + 3);
  EXPECT_EQ(Show("StringGrid6", "Cells[0,0]"), "Услуга");
  // Esc closes the service panel back onto item 3.
  EXPECT_EQ(Run("key Esc\nget focKart\nshow ImNorm\n"), "focKart=3\nImNorm.Visible=False\n");

  // Without services: "ДОБАВИТЬ" waits on the message line.
  EXPECT_EQ(Run("key Esc\n"), "");
  Open("102");
  // For 102, without services, the same Enter lands on 312 with the add offer, Image83, shown.
  EXPECT_EQ(Run("key Down x2\nkey Enter\nget focKart\nshow Image83\nshow Label35 Text\n"),
            "focKart=312\nImage83.Visible=True\nLabel35.Text=ТАРИФ/НОРМА НЕ НАЙДЕНЫ\n");
}

TEST_F(Card, ChronologyShowsEachChangeOnTwoLines) {
  Open("101");
  // Each chronology row gives an operator line, then a date-and-action line. The second row
  // appends its value and unit, and its date is shown without the time.
  EXPECT_EQ(Run("key Down x3\nkey Enter\nget focKart\nshow Memo8\n"),
            "focKart=41\nMemo8.Text=Смирнова\\n05.03.2024 Добавлено: звонок\\nСмирнова\\n10.03.2025 Оплата 150 руб.\n");
  // Down keeps focKart at 41, and FloatAnimation3 is left with a stop value of 10.
  EXPECT_EQ(Run("key Down\nget focKart\n"), "focKart=41\n");
  EXPECT_DOUBLE_EQ(program.form.FloatAnimation3.StopValue(), 10);
  EXPECT_EQ(Run("key Esc\nget focKart\nshow Imhron\nkey Esc\n"), "focKart=4\nImhron.Visible=False\n");

  Open("102");
  // Account 102 has no chronology rows, so the memo says so.
  EXPECT_EQ(Run("key Down x3\nkey Enter\nshow Memo8\n"), "Memo8.Text=Нет данных\n");
}

TEST_F(Card, AccountPanelFillsTheAccountAndIdentityFields) {
  Open("101");
  // Item 5 opens the account panel on 51 with the name field, Edit35, focused.
  EXPECT_EQ(Run("key Down x4\nkey Enter\nget focKart\nfocused\n"), "focKart=51\nEdit35\n");
  const std::pair<const char*, const char*> fields[] = {
      {"Edit35", "Иванов И.И."}, {"Edit36", "Лесной"},      {"Edit37", "Садовая"},     {"Edit46", "5"},
      {"Edit49", "89001234567"}, {"Edit52", "Физ. Лицо"},   {"Edit42", "Городской"},   {"Edit43", "Участок 2"},
      {"Edit45", "Петров П.П."}, {"Edit50", "3"},           {"Edit133", "4500 123456"}, {"Edit135", "ELS1"},
      {"Edit134", "F-1"},        {"Edit132", "7700"},       {"Edit131", "123-456"}};
  for (auto [field, text] : fields) EXPECT_EQ(Show(field), text) << field;
  // An individual's panel is 420 high. A legal entity's is 722, which also shows the short name
  // from UNAME in Edit53.
  EXPECT_EQ(program.form.ImLS.Height(), 420);
  EXPECT_EQ(Run("key Esc\nget focKart\nkey Esc\n"), "focKart=5\n");

  // A legal entity: the whole panel, a controller missing from the book, no identity row.
  Open("102");
  EXPECT_EQ(Run("key Down x4\nkey Enter\n"), "");
  EXPECT_EQ(program.form.ImLS.Height(), 722);
  EXPECT_EQ(program.form.Image100.Height(), 666);
  EXPECT_EQ(Show("Edit45"), "Неизвестен!");
  EXPECT_EQ(Show("Edit42"), "");
  EXPECT_EQ(Show("Edit53"), "Ромашка");
  EXPECT_EQ(Show("Edit133"), "");
}

TEST_F(Card, PrintMenuWalk) {
  Open("101");
  // Item 6 opens the print panel on 61; both month fields start at the card's month and Edit58
  // takes focus.
  EXPECT_EQ(Run("key Down x5\nkey Enter\nget focKart\nshow Edit58\nshow Edit57\nfocused\n"),
            "focKart=61\nEdit58.Text=03.2025\nEdit57.Text=03.2025\nEdit58\n");
  // Enter moves from Edit58 to Edit57; Enter there leads into the print menu at 610 and focuses
  // the search line.
  EXPECT_EQ(Run("key Enter\nfocused\nkey Enter\nget focKart\nshow Image128\nfocused\n"),
            "Edit57\nfocKart=610\nImage128.Visible=True\nEdit2\n");
  // In the menu, Down five times goes from 610 to 615, and Up goes back to 614.
  EXPECT_EQ(Run("key Down x5\nget focKart\nkey Up\nget focKart\n"), "focKart=615\nfocKart=614\n");
  // Up twice reaches 612; Right jumps to 617 in the other column and shows Image126, and Left
  // returns to 612.
  EXPECT_EQ(Run("key Up x2\nkey Right\nget focKart\nshow Image126\nkey Left\nget focKart\n"),
            "focKart=617\nImage126.Visible=True\nfocKart=612\n");
  EXPECT_EQ(Run("key Left\nget focKart\n"), "focKart=612\n");  // the left column has nothing on its left
  // From 617, Down twice reaches 619, and one more Down leaves the menu for the month fields at
  // 61, hiding Image142.
  EXPECT_EQ(Run("key Right\nkey Down x2\nkey Down\nget focKart\nfocused\nshow Image142\n"),
            "focKart=61\nEdit58\nImage142.Visible=False\n");
  // Up from 61 re-enters the menu at 619, and Esc closes the print panel onto item 6.
  EXPECT_EQ(Run("key Up\nget focKart\nkey Esc\nget focKart\nshow ImPrint\n"),
            "focKart=619\nfocKart=6\nImPrint.Visible=False\n");
}

TEST_F(Card, CommandRowsMoveWithoutWrapping) {
  Open("102");
  // The command rows stop at their ends: Down from 112 reaches 113 and another Down stays there.
  // Up three times stops at 111 instead of wrapping.
  EXPECT_EQ(Run("key Enter\nkey Down\nget focKart\nkey Down\nget focKart\nshow Image65\nshow Image63\n"),
            "focKart=113\nfocKart=113\nImage65.Visible=True\nImage63.Visible=False\n");
  EXPECT_EQ(Run("key Up x3\nget focKart\nkey Esc\nget focKart\nshow Image61\n"),
            "focKart=111\nfocKart=1\nImage61.Visible=False\n");
}

TEST_F(Card, MonthSwitchShowsEachMonthsRowsAndReturnsToTheOpenMonth) {
  Open("101");
  // Item 8 steps to the next month; March has none, so the selection stays k0325.
  EXPECT_EQ(Run("key Up\nkey Enter\nget focKart\n"), "focKart=8\n");  // the open month has no next one
  EXPECT_EQ(SelectedMonth(), "k0325");

  // Item 7 loads February: its owner name, its one tariff row, no meter and a falling history.
  EXPECT_EQ(Run("key Up\nkey Enter\nshow Label33 Text\nshow L2 Text\nshow Label35 Text\nshow Label34 Text\n"),
            "Label33.Text=Февраль 2025\nL2.Text=Иванов (февраль)\nLabel35.Text=ТАРИФ/НОРМА НАЙДЕНО 1\n"
            "Label34.Text=ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ\n");
  EXPECT_EQ(program.form.PlotGrid2.LineFill(), Red);
  // The global dn follows the shown month and takes February's value from MonthBounds.
  EXPECT_DOUBLE_EQ(program.g.dn.load(), billing::MonthBounds::Of(data::PeriodCode::Require("k0225")).dn);
  EXPECT_EQ(program.tables.kart_uMemTable.RecordCount(), 1);

  // Enter again on item 7 goes back one more month, to January.
  EXPECT_EQ(Run("key Enter\nshow Label33 Text\nshow L2 Text\n"), "Label33.Text=Январь 2025\nL2.Text=Иванов (январь)\n");
  // Down moves to item 8, and two Enters step January to February to March, which brings the meter
  // back.
  EXPECT_EQ(Run("key Down\nkey Enter\nkey Enter\nshow Label33 Text\nshow L2 Text\nshow Label34 Text\n"),
            "Label33.Text=Март 2025\nL2.Text=Иванов И.И.\nLabel34.Text=ПРИБОРЫ УЧЕТА НАЙДЕНО 1\n");
  EXPECT_EQ(SelectedMonth(), "k0325");
  // Back on the open month, the panels take input again without closing the card.
  EXPECT_EQ(Run("key Down\nkey Enter\nget focKart\nfocused\nmessages\n"), "focKart=11\nEdit32\n");
}

TEST_F(Card, AFailedMonthLeavesTheCardOnItsMonth) {
  Open("101");
  // January's previous month is listed but has no tables.
  EXPECT_EQ(Run("key Up x2\nkey Enter\nkey Enter\nshow Label33 Text\nmessages\n"), "Label33.Text=Январь 2025\n");
  const std::string before = Get("dn");
  // The third Enter tries December, which is listed but has no tables; the card stays on January.
  EXPECT_EQ(Run("key Enter\nshow Label33 Text\nshow L2 Text\n"), "Label33.Text=Январь 2025\nL2.Text=Иванов (январь)\n");
  EXPECT_EQ(SelectedMonth(), "k0125");
  EXPECT_EQ(Get("dn"), before);
  // dn, the selected period and the service rows all keep January's values, and the message names
  // the failed month.
  EXPECT_EQ(program.tables.kart_uMemTable.RecordCount(), 1);
  const std::string told = Run("messages\n");
  EXPECT_EQ(told.rfind("1Данные месяца k1224 не загружены, карточка осталась на своем месяце: ", 0), 0u) << told;
}

TEST_F(Card, ClosingInAnOlderMonthPutsEverythingBackOnTheOpenMonth) {
  Open("101");
  // Up twice and Enter move the card to February before it is closed.
  ASSERT_EQ(Run("key Up x2\nkey Enter\nshow L2 Text\n"), "L2.Text=Иванов (февраль)\n");
  // What the older month's run computed stays in memory only; closing brings the database's values back.
  program.tables.KartMemTable.Edit();
  program.tables.KartMemTable.FieldByName("SOOD").Set(Value("В суде."));
  program.tables.KartMemTable.Post();
  EXPECT_EQ(Run("key Esc\nget focus\nshow ImKart\n"), "focus=111\nImKart.Visible=False\n");

  // Closing puts the selected period back on March and resets dn, dk and dd to March's bounds.
  EXPECT_EQ(SelectedMonth(), "k0325");
  const billing::MonthBounds march = billing::MonthBounds::Of(data::PeriodCode::Require("k0325"));
  EXPECT_DOUBLE_EQ(program.g.dn.load(), march.dn);
  EXPECT_DOUBLE_EQ(program.g.dk.load(), march.dk);
  EXPECT_EQ(program.g.dd.load(), march.dd);
  MemTable& list = program.tables.KartMemTable;
  EXPECT_EQ(list.FieldByName("NAME").AsString(), "Иванов И.И.");
  EXPECT_EQ(list.FieldByName("SOOD").AsString(), "");
  // The list's SALDO must equal March's value in the database, read back through the driver's sql
  // line.
  EXPECT_EQ(Run("sql select SALDO from kart0325 where ID='1'\n"), list.FieldByName("SALDO").AsString() + "\n");
  EXPECT_EQ(program.tables.kart_uMemTable.RecordCount(), 2);
  EXPECT_EQ(program.tables.countsMemTable.RecordCount(), 1);
  // Restoring March's rows leaves the whole-month loader's counter at 0.
  EXPECT_EQ(program.loader.kart_ui.load(), 0);

  // The next card opens on the open month whatever the last one showed.
  Open("101");
  // Reopened, the card's header shows March again.
  EXPECT_EQ(Show("Label33", "Text"), "Март 2025");
}

TEST_F(Card, PickListsFillTheirFieldOrLeaveIt) {
  // Each pick list is set up by hand, as the card would before a pick: ListB2 set, the items
  // filled, the list shown and focused.
  program::TForm1& f = program.form;
  Open("101");
  ASSERT_EQ(Run("key Down x4\nkey Enter\n"), "");
  program.g.ListB2 = "7";
  f.ListBox4.SetItems({"Лесная", "Садовый"});
  f.ListBox4.SetItemIndex(0);
  f.Image106.Show();
  f.ListBox4.SetFocus();
  // Down then Enter puts the second item into Edit37, hides the list and returns focus to the
  // field on 51.
  EXPECT_EQ(Run("key Down\nkey Enter\nshow Edit37\nfocused\nshow Image106\nget focKart\n"),
            "Edit37.Text=Садовый\nEdit37\nImage106.Visible=False\nfocKart=51\n");
  EXPECT_EQ(Run("sql select KOD_UL from kart0325 where ID='1'\n"), "7\n");  // saved only by the field itself

  ASSERT_EQ(Run("key Esc\nkey Up x4\nkey Enter\n"), "");
  program.g.ListB2 = "1";
  f.ListBox2.SetItems({"ГВС"});
  f.ListBox2.SetItemIndex(0);
  f.Image77.Show();
  f.ListBox2.SetFocus();
  // Esc in the list leaves Edit24 unchanged, returns focus to it and keeps the meter panel open on
  // 11.
  EXPECT_EQ(Run("key Esc\nshow Edit24\nfocused\nshow ImPribor\nget focKart\n"),
            "Edit24.Text=ХВС\nEdit24\nImPribor.Visible=True\nfocKart=11\n");

  // A norm for a service row: its meter and the first day of the card's month come with it.
  ASSERT_EQ(Run("key Esc\nkey Down x2\nkey Enter\n"), "");
  // Edit38 is cleared so the pick has to fill the meter in again.
  f.Edit38.Clear();
  program.g.ListB2 = "4";
  f.ListBox3.SetItems({"Стоки"});
  f.ListBox3.SetItemIndex(0);
  f.Image97.Show();
  f.ListBox3.SetFocus();
  // Picking the norm fills the meter back in from the service row and sets the start date to the
  // first day of the card's month.
  EXPECT_EQ(Run("key Enter\nshow Edit34\nshow Edit38\nshow Edit39\nfocused\n"),
            "Edit34.Text=Стоки\nEdit38.Text=1 ХВС\nEdit39.Text=01.03.2025\nEdit34\n");
}

}  // namespace
}  // namespace tv::cards::test

// The card's balance block after a run for the screen: the grid rows, the tariff label, the amount to
// pay with its words and colour, and the notes posted and spoken.

#include <gtest/gtest.h>

#include "cards/nach.h"
#include "billing_fixture.h"
#include "platform/form/color.h"

namespace tv::billing::test {
namespace {

using tv::form::colors::LightCoral;
using tv::form::colors::LightCyan;

TEST(BalanceBlock, RowsLabelsAndNotes) {
  BillingFixture f("k0324");
  f.Put({.id = "301",
         .services = {{"1", "1", "1", "", ""}, {"2", "2", "", "", ""}, {"7", "2", "", "", ""}},
         .meters = {{"1", "m301", "01.01.2020", "20.03.2024", "100", "110"}},
         .saldo_rows = {{"1", 0, 100}, {"2", 0, 50}},
         .payments = {{200, "о", "за март  ", "Иванова"}, {50, "б", "банк", "Vned"}, {10, "x", "", "Иванова"}}});
  f.LoadAccount("301");
  program::Program& p = f.P();
  // Notes posted while loading are drained first, so the later check sees only what nach posts.
  p.g.mes.TakePosted();

  cards::nach(p);

  // The closing balance follows from the blocks above it: 150,00 opening plus 964,19 charged
  // (454,19 + 255,00 + 255,00) less 260,00 paid (200 + 50 + 10) gives 854,19.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Cальдо на 01,03", "150,00"},  {"  Водоснабжение:", "100,00"}, {"  Водоотведение:", "50,00"},
      {"  Неизвестно:", "0,00"},      {"Начислено", "964,19"},        {"  Водоснабжение:", "454,19"},
      {"  Водоотведение:", "255,00"}, {"  Неизвестно:", "255,00"},    {"Оплачено", "260,00"},
      {" Касса", "200,00"},           {" Банк", "50,00"},             {"", "10,00"},
      {"Сальдо на 31.03", "854,19"},  {"", ""}};
  const tv::form::StringGrid& grid = p.form.StringGrid1;
  for (size_t r = 0; r < want.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(grid.Cells(0, static_cast<int>(r)), want[r].first);
    EXPECT_EQ(grid.Cells(1, static_cast<int>(r)), want[r].second);
  }
  // The grid keeps 100 rows whatever is filled, and Imlo is expected to start exactly where the
  // grid's height ends.
  EXPECT_EQ(grid.RowCount(), 100);
  EXPECT_EQ(grid.Height(), 21 * 12 + 23);
  EXPECT_EQ(p.form.Imlo.Y(), grid.Y() + grid.Height());

  // Kind 7 has a price but no name in the book: summed, not listed.
  EXPECT_EQ(p.form.LabelTar.Text(), "ТАРИФ В СУММЕ 91,00\n  Водоснабжение  40,00\n  Водоотведение  25,50");
  EXPECT_EQ(p.form.LO.Text(), "854,19");
  EXPECT_EQ(p.form.Labkop.Text(), "К оплате");
  EXPECT_EQ(p.form.LO.FontColor(), LightCyan);

  // Only the "о" payment is noted, its remark's trailing spaces trimmed. The posted copy carries a
  // leading "1" that the spoken copy lacks.
  const std::string notes = "Срок поверки прибора учета до 20.03.2024\nИванова Касса 200,00 за март\n";
  EXPECT_EQ(p.g.mes.TakePosted(), std::vector<std::string>{"1" + notes});
  EXPECT_EQ(f.Voice().Texts(), std::vector<std::string>{notes});
}

// One account per case, whose single payment sets the balance; the rest are the expected LO text,
// Labkop words and LO colour.
struct AmountCase {
  const char* id;
  double payment;
  const char* lo;
  const char* words;
  tv::form::Color color;
};

TEST(BalanceBlock, AmountToPayWordsAndColour) {
  BillingFixture f("k0324");
  // A negative payment leaves an amount to pay: 999,99 stays cyan while 1000,00 turns coral. A
  // positive 1000 is shown as an overpayment of -1000,00.
  const AmountCase cases[] = {{"311", -999.99, "999,99", "К оплате", LightCyan},
                              {"312", -1000, "1000,00", "К оплате", LightCoral},
                              {"313", 1000, "-1000,00", "Переплата", LightCyan},
                              {"314", 0, "0,00", "К оплате", LightCyan}};
  // Each case uses its own account id within the one fixture, so earlier cases' accounts stay
  // loaded alongside it.
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.id);
    f.Put({.id = c.id, .payments = {{c.payment, "о", "", "Vned"}}});
    f.LoadAccount(c.id);
    f.P().g.mes.TakePosted();
    cards::nach(f.P());
    EXPECT_EQ(f.P().form.LO.Text(), c.lo);
    EXPECT_EQ(f.P().form.Labkop.Text(), c.words);
    EXPECT_EQ(f.P().form.LO.FontColor(), c.color);
    // No verification note and no remark: nothing is posted or spoken.
    EXPECT_TRUE(f.P().g.mes.TakePosted().empty());
  }
  EXPECT_TRUE(f.Voice().Texts().empty());
}

TEST(BalanceBlock, ManyRowsStopTheGridAtTheBlockHeight) {
  BillingFixture f("k0324");
  AccountFix a{.id = "321"};
  // With no services, rows run opening 0, charged 1, paid 2, the thirty payments 3 to 32, then the
  // closing balance at 33.
  for (int i = 0; i < 30; ++i) a.payments.push_back({1, "о", "", "Vned"});
  f.Put(a);
  f.LoadAccount("321");
  cards::nach(f.P());
  EXPECT_EQ(f.P().form.StringGrid1.Height(), 350 - f.P().form.Imlo.Height());
  EXPECT_EQ(f.P().form.StringGrid1.Cells(0, 33), "Сальдо на 31.03");
}

// With focus set to "f56", nach is expected to clear only the tariff label, leave the grid and LO
// as they were, and still set nsals.
TEST(BalanceBlock, WorkerRunsOnlyEmptyTheTariffLabel) {
  BillingFixture f("k0324");
  f.Put({.id = "331", .services = {{"1", "1", "", "", ""}}});
  f.LoadAccount("331");
  program::Program& p = f.P();
  p.form.StringGrid1.SetCell(0, 0, "before");
  p.form.LO.SetText("1,00");
  p.g.focus = "f56";
  cards::nach(p);
  EXPECT_EQ(p.form.LabelTar.Text(), "");
  EXPECT_EQ(p.form.StringGrid1.Cells(0, 0), "before");
  EXPECT_EQ(p.form.LO.Text(), "1,00");
  EXPECT_DOUBLE_EQ(p.g.nsals.load(), 3.5);
}

}  // namespace
}  // namespace tv::billing::test

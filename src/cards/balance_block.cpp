/*
 * Fills the card's balance block from one account's charges for a month. The tariff label lists
 * the total tariff and each priced charge kind. StringGrid1 gets three sections (opening balances,
 * charges, payments), each under a heading row that carries its section total. A closing balance
 * row ends the grid, and the grid is sized so that it and Imlo stay within kMaxBlockHeight. The
 * function returns o.m2 with one line added for each payment remark.
 */
#include "cards/balance_block.h"

#include "data/service_user.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {

using namespace billing;

namespace {

constexpr double kMaxBlockHeight = 350;

// A charge kind the books cannot name shows as "Неизвестно".
std::string KindCell(const ChargeBooks& books, const std::string& kind) {
  return "  " + books.ChargeKindName(kind).value_or("Неизвестно") + ":";
}

}  // namespace

std::string ShowBalanceBlock(program::TForm1& form, const AccountCharges& charges, const ChargeBooks& books,
                             const data::PeriodCode& month, const MonthBounds& bounds) {
  const AccountRows& a = charges.rows;
  const ChargeOutcome& o = charges.outcome;
  using os::FormatMoney;

  std::string lines;
  for (const KindPrice& p : o.prices)
    if (p.found)
      if (auto name = books.ChargeKindName(p.pr_nach)) lines += "\n  " + *name + "  " + FormatMoney(p.tarif);
  form.LabelTar.SetText("ТАРИФ В СУММЕ " + FormatMoney(o.tarifall) + lines);

  tv::form::StringGrid& grid = form.StringGrid1;
  grid.ClearCells();
  // The rows used: three headings, the closing row and one per balance, charge and payment.
  const int needed = static_cast<int>(a.balances.size() + a.charges.size() + a.payments.size()) + 4;
  if (grid.RowCount() < needed) grid.SetRowCount(needed);
  grid.SetCell(0, 0, "Cальдо на 01," + month.Text().substr(1, 2));  // a Latin C, as the card always showed
  int i = 1;
  double total = 0;
  for (const BalanceRow& b : a.balances) {
    grid.SetCell(0, i, KindCell(books, b.pr_nach));
    grid.SetCell(1, i++, FormatMoney(b.summa));
    total += b.summa;
  }
  grid.SetCell(1, 0, FormatMoney(total));

  // j keeps the heading row so its total can be written once the loop has summed it.
  int j = i++;
  total = 0;
  for (const ChargeRow& c : a.charges) {
    grid.SetCell(0, i, KindCell(books, c.pr_nach));
    grid.SetCell(1, i++, FormatMoney(c.summa));
    total += c.summa;
  }
  grid.SetCell(0, j, "Начислено");
  grid.SetCell(1, j, FormatMoney(total));

  std::string m2 = o.m2;
  j = i++;
  total = 0;
  for (const PaymentRow& p : a.payments) {
    const std::optional<std::string> kind = books.PaymentKindName(p.pr_sub);
    if (kind) grid.SetCell(0, i, " " + *kind);
    grid.SetCell(1, i++, FormatMoney(p.summa));
    total += p.summa;
    const std::string remark(text::TrimRight(p.ps_txt));
    // Remarks entered by the service user are not added to the returned text.
    if (!remark.empty() && p.rab_m != data::kServiceUser)
      m2 += p.rab_m + " " + kind.value_or("") + " " + FormatMoney(p.summa) + " " + remark + "\n";
  }
  grid.SetCell(0, j, "Оплачено");
  grid.SetCell(1, j, FormatMoney(total));

  // i now stands on the row after the last payment, which is the closing row.
  grid.SetCell(0, i, "Сальдо на " + os::FormatShortDate(bounds.LastDay()).substr(0, 5));
  grid.SetCell(1, i, FormatMoney(o.kopkart));

  form.LO.SetText(FormatMoney(o.kopkart));
  form.Labkop.SetText(Kopecks(o.kopkart) < 0 ? "Переплата" : "К оплате");
  // Example: with i = 9 the height is 21·9+23 = 212. If Imlo is 150 high, 362 exceeds 350, so the
  // height is cut to 200.
  double height = 21.0 * i + 23;
  if (form.Imlo.Height() + height > kMaxBlockHeight) height = kMaxBlockHeight - form.Imlo.Height();
  grid.SetHeight(height);
  form.Imlo.SetY(grid.Y() + grid.Height());
  form.LO.SetFontColor(Kopecks(o.kopkart) >= kAttentionBalance ? tv::form::colors::LightCoral
                                                                : tv::form::colors::LightCyan);
  return m2;
}

}  // namespace tv::cards

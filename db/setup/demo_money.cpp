/*
 * Works out the money side of each demo account. ComputeCharges turns the account's services and
 * meters into the text rows the tables hold and hands them to the billing computation, so its
 * figures match a later recomputation. SettleAccount must come after ComputeCharges because it
 * reads the charges, their kind order and the valid-meter flag; it then draws a debt scenario that
 * drives the opening balances, payments, marks, chronology notes and history. NumberPayments then
 * runs over the whole company in entry-date order, and MakeChart scales this month's charge total
 * back over twelve months.
 */
#include "setup/demo_money.h"

#include <algorithm>
#include <cmath>

#include "billing/charge_rules.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"

namespace tv::dbsetup {

namespace {

// Quantity a kind costs in a typical month: the norm of its services, for balances of months gone by.
double TypicalAmount(const Account& a, const ReferenceBooks& books, int kind) {
  double total = 0;
  for (const Service& s : a.services) {
    if (s.kind != kind) continue;
    const Norm* n = books.FindNorm(s.norm);
    if (!n) continue;
    const Tariff* t = books.FindTariff(n->tariff_code);
    // Per-resident norms ("1") count at least one person. Norm 5, 3 residents and a tariff of 40
    // with tax give 15 × 40 = 600. A missing tariff adds 0.
    const double q = n->value * (n->tip == "1" ? std::max(1, a.residents) : 1);
    total += q * (t ? t->with_tax : 0);
  }
  return total;
}

const char* const kOperatorKinds = "оeагнбикпф";

// Kinds found in kOperatorKinds count as entered by the operator: they are entered on their
// payment day and may get a remark.
bool EnteredByOperator(const std::string& kind) { return std::string(kOperatorKinds).find(kind) != std::string::npos; }

}  // namespace

std::string Amount(double x) { return os::FormatFloat("0.00", x, os::kDecimalPoint); }

// Only the price with tax reaches the computation. The norms' text dates are parsed by
// TextDate::Read.
billing::ChargeBooks DemoChargeBooks(const ReferenceBooks& books) {
  billing::ChargeBooks charge_books;
  for (const Norm& n : books.norms) {
    charge_books.AddNorm({n.code, n.tariff_code, n.tip, n.value, billing::TextDate::Read(n.valid_from),
                          billing::TextDate::Read(n.valid_to)});
  }
  for (const Tariff& t : books.tariffs) charge_books.AddTariff(t.code, t.with_tax);
  return charge_books;
}

void ComputeCharges(Account& a, const billing::ChargeBooks& books, const DemoMonth& month) {
  // The account's rows as the demo writes them into kart, kart_u and counts.
  billing::AccountRows rows;
  // The rows are built as text, exactly as kart, kart_u and counts store them, so the computation
  // reads the same input as when a card is opened.
  rows.id = a.id;
  rows.kod = a.number;
  rows.k_chel = std::to_string(a.residents);
  for (const Service& s : a.services) {
    rows.services.push_back(
        {std::to_string(s.kind), s.norm, s.meter_link, DayText(s.start), s.end ? DayText(*s.end) : "", s.coefficient});
  }
  for (const Meter& m : a.meters) {
    rows.meters.push_back({m.link, m.key, DayText(m.installed), DayText(m.verified_until), std::to_string(m.previous),
                           std::to_string(m.current)});
  }
  const billing::ChargeRun run{month.code, billing::MonthBounds::Of(month.code), false};
  billing::ComputeCharges(rows, books, run);

  // The sums as the computation writes them, in kopecks.
  a.charges.clear();
  for (const billing::ChargeRow& c : rows.charges)
    a.charges.push_back(Charge{std::stoi(c.pr_nach), c.kol, os::Round(c.summa, 2)});
  // Sorting by kind puts the highest kind last, and the history below reads charges.back().
  std::sort(a.charges.begin(), a.charges.end(), [](const Charge& x, const Charge& y) { return x.kind < y.kind; });
  a.valid_meter = rows.vm_pri;
}

void SettleAccount(Account& a, const ReferenceBooks& books, const DemoMonth& month, DemoRandom& random) {
  // An account opened on or after the first of the month always gets scenario 0: no opening debt.
  const bool new_this_month = a.opened >= month.first;
  // Months of debt carried in: none, one (the last bill), an overpayment, a few, or years.
  const size_t scenario = new_this_month ? 0 : random.Weighted({40, 30, 10, 15, 5});
  double months = 0;
  switch (scenario) {
    case 1:
      months = random.Real(0.9, 1.1);
      break;
    case 2:
      // A negative number of months produces negative opening balances, which means an
      // overpayment.
      months = -random.Real(0.2, 1.5);
      break;
    case 3:
      months = random.Int(2, 8) * random.Real(0.9, 1.1);
      break;
    case 4:
      months = random.Int(12, 48) * random.Real(0.9, 1.1);
      break;
    default:
      break;
  }
  double opening = 0, monthly = 0;
  for (const Charge& c : a.charges) {
    const double typical = TypicalAmount(a, books, c.kind);
    const Service* first = nullptr;
    // The first service of the charge's kind decides the norm and tariff of the balance row.
    for (const Service& s : a.services)
      if (s.kind == c.kind && !first) first = &s;
    const Norm* norm = books.FindNorm(first->norm);
    const Tariff* tariff = books.FindTariff(norm->tariff_code);
    Balance b{c.kind, norm->tariff_code, 0, os::Round(typical * months, 2)};
    // Typical 600 at 4.2 months gives an amount of 2520.00. At a tariff of 40 that is a quantity
    // of 63.000.
    b.quantity = os::Round(b.amount / tariff->with_tax, 3);
    a.balances.push_back(b);
    opening += b.amount;
    monthly += typical;
  }

  // Payments of the month, up to today.
  const double pay_chance = std::vector<double>{0.35, 0.75, 0.1, 0.45, 0.1}[scenario];
  const Day from = std::max(month.first, a.opened);
  // An account opened after today gets no payment, because from would then come after today.
  if (random.Chance(pay_chance) && monthly > 0 && from <= month.today) {
    Payment p;
    // Legal accounts pick "н" in four draws of six.
    p.kind = a.legal ? std::string(random.Pick(std::vector<std::string>{"н", "н", "н", "н", "о", "e"}))
                     : std::vector<std::string>{"о", "e", "в", "ю", "г", "а"}[random.Weighted({34, 8, 26, 12, 8, 12})];
    // Scenario 1 pays exactly the opening debt, and scenarios 3 and 4 pay one to three months. The
    // others pay 1–2 months rounded up to hundreds: monthly 640 × 1.3 = 832 becomes 900.
    double amount = scenario == 1   ? opening
                    : scenario >= 3 ? monthly * random.Int(1, 3)
                                    : std::ceil(monthly * random.Real(1, 2) / 100) * 100;
    if (random.Chance(0.5)) amount = std::ceil(amount);
    p.amount = os::Round(std::max(amount, 10.0), 2);
    // The payment day is drawn uniformly from from through today inclusive.
    p.date = from + std::chrono::days{random.Int(0, DaysBetween(from, month.today))};
    p.entered =
        EnteredByOperator(p.kind) ? p.date : std::min(month.today, p.date + std::chrono::days{random.Int(0, 2)});
    if (p.kind == "в") p.remark = "Загрузка Сбербанк";
    if (p.kind == "ю") p.remark = "РКЦ";
    if (EnteredByOperator(p.kind) && random.Chance(0.04))
      p.remark = random.Pick(std::vector<std::string>{"Оплата за соседа", "Оплачено по квитанции прошлого месяца",
                                                      "Просит сверить показания", "Часть долга"});
    a.payments.push_back(p);
  }
  // A recalculation now and then: a leak repaired, residents away.
  if (!new_this_month && random.Chance(0.015)) {
    Payment p;
    p.kind = random.Pick(std::vector<std::string>{"п", "к", "ф"});
    p.amount = os::Round(monthly * random.Real(0.1, 0.6), 2);
    p.date = month.first + std::chrono::days{random.Int(0, DaysBetween(month.first, month.today))};
    p.entered = p.date;
    p.remark = p.kind == "ф" ? "Перерасчет по контрольным показаниям" : "Перерасчет по заявлению абонента";
    a.payments.push_back(p);
  }

  double charged = 0, paid = 0;
  for (const Charge& c : a.charges) charged += c.amount;
  for (const Payment& p : a.payments) paid += p.amount;
  // For example, 2520 opening + 640 charged − 900 paid gives 2260.
  a.balance = os::Round(opening + charged - paid, 3);

  // The posting stores every payment, corrections included, as the account's last payment.
  const Payment* last = nullptr;
  for (const Payment& p : a.payments)
    if (!last || p.date >= last->date) last = &p;
  if (last) {
    a.last_payment_date = DayText(last->date);
    a.last_payment = last->amount;
  } else if (!new_this_month && scenario != 4 && random.Chance(0.8)) {
    const Day d = std::max(a.opened, AddMonths(month.first, -random.Int(1, 6)) + std::chrono::days{random.Int(0, 25)});
    a.last_payment_date = DayText(std::min(d, month.first - std::chrono::days{1}));
    a.last_payment = os::Round(std::ceil(monthly * random.Real(0.8, 2)), 2);
  }

  // Marks of debtors; the charge computation clears a mark below 500 roubles.
  if (a.balance >= 5000) {
    const size_t m = random.Weighted({40, 35, 20, 5});
    a.mark = std::vector<std::string>{"", "Извещение.", "В суде.", "ФССП."}[m];
  } else if (a.balance >= 1500 && random.Chance(0.05)) {
    a.mark = "Договор.";
  }
  const std::string debt = Amount(a.balance);
  // Marked debtors get a notice note, and court or bailiff marks add a court note. Both quote the
  // closing balance.
  if (a.mark == "Извещение." || a.mark == "В суде." || a.mark == "ФССП.")
    a.notes.push_back(
        Note{AddMonths(month.first, -random.Int(2, 6)), "", "", "Извещение о задолженности в сумме " + debt, false});
  if (a.mark == "В суде." || a.mark == "ФССП.")
    a.notes.push_back(Note{AddMonths(month.first, -1), "", "", "Передача документов в суд на сумму " + debt, false});

  // History of the last charge kind's quantity, oldest month first.
  const double quantity = a.charges.empty() ? 0 : a.charges.back().quantity;
  // When the last kind has no quantity, the history falls back to monthly / 50.
  const double typical_quantity = quantity > 0 ? quantity : monthly / 50;
  const bool stopped = a.valid_meter == "д" && random.Chance(0.05);  // a meter that no longer turns
  for (int i = 11; i >= 0; --i) {
    // i runs from 11 down to 0, so the oldest month comes first, and i = 0 is last month.
    const Day m = AddMonths(month.first, -(i + 1));
    int q = 0;
    // Months that end before the opening stay 0. A stopped meter gives 0 for the latest six months
    // (i < 6).
    if (a.opened <= LastOfMonth(m) && !(stopped && i < 6))
      q = static_cast<int>(std::lround(typical_quantity * random.Real(0.8, 1.2)));
    a.history.push_back(q);
  }
}

void NumberPayments(DemoCompany& company) {
  struct Ref {
    Account* account;
    Payment* payment;
  };
  std::vector<Ref> all;
  for (Account& a : company.accounts)
    for (Payment& p : a.payments) all.push_back({&a, &p});
  // The stable sort keeps the order of accounts and payments among equal entry dates, so the
  // numbers follow that order.
  std::stable_sort(all.begin(), all.end(),
                   [](const Ref& x, const Ref& y) { return x.payment->entered < y.payment->entered; });
  int receipts = 0, bank = 0, centre = 0;
  const ReferenceBooks& books = company.books;
  for (Ref& r : all) {
    Payment& p = *r.payment;
    Account& a = *r.account;
    if (p.kind == "в") {
      // Bank loads share one counter for number and document.
      p.number = p.document = std::to_string(++bank);
      a.notes.push_back(Note{p.entered, "", "", "Оплата Сбербанк " + Amount(p.amount), true});
    } else if (p.kind == "ю") {
      p.number = std::to_string(++centre);
      // The cash centre's third payment gets number "3" and document "4".
      p.document = std::to_string(centre + 1);
      a.notes.push_back(Note{p.entered, "", "", "Оплата кассовый центр " + Amount(p.amount), true});
    } else {
      // Every other kind takes the next receipt number, padded by the format to eight digits: 7
      // becomes "00000007".
      p.number = p.document = os::FormatFloat("00000000", ++receipts);
      const PaymentKind* kind = books.FindPaymentKind(p.kind);
      // An unknown kind code leaves the kind name empty in the note.
      a.notes.push_back(
          Note{p.entered, p.remark, Amount(p.amount), "Оплата " + p.kind + " " + (kind ? kind->name : ""), true});
    }
  }
  company.receipts = receipts;
}

void MakeChart(DemoCompany& company, DemoRandom& random) {
  double charges = 0;
  // The chart's base is the total of all this month's charges.
  for (const Account& a : company.accounts)
    for (const Charge& c : a.charges) charges += c.amount;
  for (int i = 12; i >= 1; --i) {
    const Day m = AddMonths(company.month.first, -i);
    // Summer months water gardens; the company grew a little over the year.
    const int mm = Month(m);
    // June to August weigh 1.12, May and September 1.05, and the other months 0.97.
    const double season = (mm >= 6 && mm <= 8) ? 1.12 : (mm == 5 || mm == 9) ? 1.05 : 0.97;
    // The factor 1 − 0.004·i gives 0.952 for the month twelve back, so totals rise toward the
    // present.
    const double n = charges * season * (1 - 0.004 * i) * random.Real(0.97, 1.03);
    // Payments are drawn at 86–102% of that month's charges. Both figures are rounded to whole
    // roubles.
    const double paid = n * random.Real(0.86, 1.02);
    company.chart.push_back(
        {std::string(os::LongMonthName(mm)) + " " + std::to_string(Year(m)), {os::Round(n, 0), os::Round(paid, 0)}});
  }
}

}  // namespace tv::dbsetup

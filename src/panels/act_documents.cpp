// The four documents of the act and invoice set, each filled into its template's first sheet.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "billing/charge_rules.h"
#include "data/text_helpers.h"
#include "panels/act_set.h"
#include "platform/office/text_fit.h"
#include "platform/os/decimal_round.h"
#include "platform/text/text.h"

namespace tv::panels {

namespace {

using office::Worksheet;

constexpr int kLeft = 2, kCentre = 3, kRight = 4;
// The forms' body font, points.
constexpr double kFormFont = 10;
// The bill's payment order boxes, points.
constexpr double kBankFont = 9;
constexpr int kActList = 17, kBillList = 25, kInvoiceList = 20, kMeterList = 17;

std::string Amount(double v) { return os::FormatFloat("0.00", v); }
std::string Quantity(double v) { return os::FormatFloat("0.000", v); }

// The price before tax a charge was computed at: kopecks, or up to four places where the price with tax
// does not divide into whole kopecks (54,46 at 20 %: 45,3833), so that it times the quantity is the amount.
constexpr int kPricePlaces = 4;
std::string PriceText(double price) {
  std::string text = os::FormatFloat("0.0000", price);
  for (int places = kPricePlaces; places > 2 && text.back() == '0'; --places) text.pop_back();
  return text;
}

// The words in an amount's place where nothing bears tax.
constexpr const char* kNoTax = "без НДС";

void Put(Worksheet& s, int row, int col, const std::string& text, int align = 0) {
  s.Cells(row, col) = text;
  if (align) s.Cells(row, col).HorizontalAlignment(align);
}

// Requisites and document numbers stay texts, whatever digits they hold.
void PutId(Worksheet& s, int row, int col, const std::string& text) { s.Cells(row, col).SetText(text); }

// A merged range with its text in the first cell.
void Merged(Worksheet& s, int row, int col1, int col2, const std::string& text, int align = 0) {
  s.Range(row, col1, row, col2).MergeCells(true);
  if (align) s.Range(row, col1, row, col2).HorizontalAlignment(align);
  s.Cells(row, col1) = text;
}

void Bold(Worksheet& s, int row, int col) { s.Cells(row, col).Font().Bold(true); }
void Underline(Worksheet& s, int row, int col1, int col2) { s.Range(row, col1, row, col2).Borders(4).LineStyle(1); }

std::string Capitalised(const std::string& text) { return text::ToUpper(text::Substr(text, 0, 1)) + text::Substr(text, 1); }

std::string CustomerName(const ActCustomer& c) {
  if (!c.uname.empty()) return c.uname;
  return c.unameall.empty() ? c.name : c.unameall;
}

std::string SupplierLine(const ActSupplier& s) {
  return s.pred + ", ИНН " + s.inn + ", " + s.adresall + ", тел.:" + s.telur + ", p/c " + s.rc + ", в банке " + s.bank +
         ", БИК " + s.bik + ", к/с " + s.kcoun;
}

// The act's and the bill's customer: each present part after ", ".
std::string CustomerLine(const ActCustomer& c) {
  std::string line = CustomerName(c);
  if (!c.inn.empty()) line += ", ИНН " + c.inn;
  line += ", " + (c.uadres.empty() ? c.adr : c.uadres);
  if (!c.n_tel.empty()) line += ", тел.: " + c.n_tel;
  if (!c.rc.empty()) line += ", P/C " + c.rc;
  if (!c.bank.empty()) line += ", в банке " + c.bank;
  return line;
}

// The act of meter readings' customer: each present part followed by ", ", the bank last without.
std::string MeterActCustomerLine(const ActCustomer& c) {
  std::string line = CustomerName(c) + ", ";
  if (!c.inn.empty()) line += "ИНН " + c.inn + ", ";
  line += (c.uadres.empty() ? c.adr : c.uadres) + ", ";
  if (!c.n_tel.empty()) line += "тел.: " + c.n_tel + ", ";
  if (!c.rc.empty()) line += "P/C " + c.rc + ", ";
  if (!c.bank.empty()) line += "в банке " + c.bank;
  return line;
}

std::string Titled(const char* title, const ActSet& set) {
  return title + std::to_string(set.number) + " от " + data::DataProp(set.date);
}

struct Totals {
  int rows = 0;        // r: rows written under the head
  int count = 0;       // n (C): charge rows over all months
  double s = 0;        // the charges
  double t = 0;        // their amounts before tax
  bool taxed = false;  // a charge bears tax
  std::string Tax() const { return taxed ? Amount(s - t) : kNoTax; }
};

// The month list of the act and the bill under row b: a heading per month with charges, then its charges
// numbered on across the months.
Totals ChargeList(Worksheet& s, int b, const ActSet& set) {
  Totals x;
  for (const ActMonth& m : set.months) {
    if (m.charges.empty()) continue;
    ++x.rows;
    Merged(s, b + x.rows, 2, 11, MonthTitle(m.month), kLeft);
    for (const ActCharge& c : m.charges) {
      const int row = b + ++x.rows;
      Put(s, row, 2, std::to_string(++x.count), kCentre);
      // The service's name stands in the head's cells C to G merged, wrapped between words, its row grown.
      Merged(s, row, 3, 7, c.kind.empty() ? "" : " " + c.kind, kLeft);
      office::FitBlock(s, s.Range(row, 3, row, 7), kFormFont);
      s.Range(row, 2, row, 11).VerticalAlignment(1);
      Put(s, row, 8, Quantity(c.kol), kCentre);
      Put(s, row, 9, "m3");
      Put(s, row, 10, PriceText(c.Price()), kRight);
      Put(s, row, 11, Amount(c.Untaxed()), kRight);
      os::AddExact(x.s, c.summa, 2);
      os::AddExact(x.t, c.Untaxed(), 2);
      x.taxed = x.taxed || c.rate != 0;
    }
  }
  s.Range(b, 2, b + x.rows, 11).Borders().LineStyle(1);
  return x;
}

void BoldPair(Worksheet& s, int row, const std::string& caption, const std::string& amount) {
  Put(s, row, 10, caption, kRight);
  Put(s, row, 11, amount, kRight);
  Bold(s, row, 10);
  Bold(s, row, 11);
}

// The parties' signature block of the acts from row `top`: the captions, the supplier's officer and the
// customer in two rows each side, the signature lines two rows below them and the director's name.
struct SignatureColumns {
  int supplier_last, customer_first, customer_last;
  int customer_caption_align;  // 0 leaves the template's alignment
};

void Signatures(Worksheet& s, int top, SignatureColumns c, const ActSet& set) {
  Put(s, top, 2, "ИСПОЛНИТЕЛЬ");
  Put(s, top, c.customer_first, "ЗАКАЗЧИК", c.customer_caption_align);
  Bold(s, top, 2);
  Bold(s, top, c.customer_first);
  s.Range(top + 1, 2, top + 2, c.supplier_last).MergeCells(true).WrapText(true);
  s.Cells(top + 1, 2) = set.supplier.dir + " " + set.supplier.pred;
  s.Range(top + 1, c.customer_first, top + 2, c.customer_last).MergeCells(true).WrapText(true).HorizontalAlignment(kLeft);
  s.Cells(top + 1, c.customer_first) = set.customer.uname;
  Underline(s, top + 4, c.customer_first, c.customer_last);
  Underline(s, top + 4, 2, c.supplier_last);
  Merged(s, top + 5, 2, c.supplier_last, set.supplier.fiodir, kCentre);
  // Long names grow their rows downwards instead of running up into the captions.
  office::FitBlock(s, s.Range(top + 5, 2, top + 5, c.supplier_last), kFormFont);
  office::FitBlock(s, s.Range(top + 1, 2, top + 2, c.supplier_last), kFormFont);
  office::FitBlock(s, s.Range(top + 1, c.customer_first, top + 2, c.customer_last), kFormFont);
}

// A party's block (its caption in B, its text from D to `last_col` over rows first..last) grown to its
// text; the caption stands at the top of a block grown taller.
void FitParty(Worksheet& s, int first, int last, int last_col) {
  office::FitBlock(s, s.Range(first, 4, last, last_col), kFormFont);
  s.Cells(first, 2).VerticalAlignment(1);
}

// The lines under the list (the services rendered, the sum in words), each merged over the list's width
// B to K, counted in bold letters: a large sum's words wrap and their row grows instead of running off the page.
void FitTexts(Worksheet& s, int first, int last) {
  for (int row = first; row <= last; ++row) office::FitBlock(s, s.Range(row, 2, row, 11), kFormFont * 1.1);
}

// "Сумма налога исчислена от стоимости с налогом по расчётной ставке 20/120", a fraction per rate.
std::string TaxMethod(const std::vector<double>& rates) {
  std::string fractions;
  for (double rate : rates) {
    const char* pattern = rate == std::round(rate) ? "0" : "0.00";
    fractions += (fractions.empty() ? "" : ", ") + os::FormatFloat(pattern, rate) + "/" + os::FormatFloat(pattern, 100 + rate);
  }
  return std::string("Сумма налога исчислена от стоимости с налогом по расчётн") + (rates.size() == 1 ? "ой ставке " : "ым ставкам ") +
         fractions;
}

std::string Rendered(const Totals& x) {
  return "Всего оказано услуг " + std::to_string(x.count) + ", на сумму " + Amount(x.s) + " руб.";
}

}  // namespace

void WriteAct(Worksheet& s, const ActSet& set) {
  Put(s, 2, 2, Titled("Акт № ", set));
  Put(s, 4, 4, SupplierLine(set.supplier));
  Put(s, 10, 4, CustomerLine(set.customer));
  Put(s, 15, 4, set.customer.dog);
  FitParty(s, 4, 8, 11);
  FitParty(s, 10, 13, 11);
  FitParty(s, 15, 15, 11);
  const Totals x = ChargeList(s, kActList, set);
  const int r = kActList + x.rows;
  BoldPair(s, r + 1, "Итого:", Amount(x.t));
  BoldPair(s, r + 2, "Сумма НДС:", x.Tax());
  Merged(s, r + 3, 2, 11, Rendered(x), kLeft);
  Merged(s, r + 4, 2, 11, Capitalised(data::SumNumToFull(std::abs(x.s))), kLeft);
  Bold(s, r + 4, 2);
  Merged(s, r + 6, 2, 11, "Вышеперечисленные услуги выполнены полностью и в срок.");
  Merged(s, r + 7, 2, 11, "Заказчик претензии по объему, качеству и срокам оказания услуг не имеет.");
  FitTexts(s, r + 3, r + 4);
  Underline(s, r + 8, 2, 11);
  Signatures(s, r + 10, {6, 8, 11, 0}, set);
}

void WriteBill(Worksheet& s, const ActSet& set) {
  const ActSupplier& sup = set.supplier;
  Put(s, 2, 2, sup.bank);
  PutId(s, 2, 9, sup.bik);
  PutId(s, 3, 9, sup.kcoun);
  PutId(s, 5, 3, sup.inn);
  PutId(s, 5, 6, sup.kpp);
  PutId(s, 5, 9, sup.rc);
  Put(s, 6, 2, sup.pred);
  Put(s, 10, 2, Titled("Счет на оплату № ", set));
  Put(s, 12, 4, SupplierLine(sup));
  Put(s, 18, 4, CustomerLine(set.customer));
  Put(s, 23, 4, set.customer.dog);
  FitParty(s, 12, 16, 11);
  FitParty(s, 18, 21, 11);
  FitParty(s, 23, 23, 11);
  // The payment order's boxes: the bank, the registration code and the payee's name grow downwards.
  for (const auto& [row, first, last] : {std::tuple{2, 2, 7}, {5, 6, 7}, {6, 2, 7}})
    office::FitBlock(s, s.Range(row, first, row, last), kBankFont);
  const Totals x = ChargeList(s, kBillList, set);
  const int r = kBillList + x.rows;
  BoldPair(s, r + 1, "Итого:", Amount(x.t));
  BoldPair(s, r + 2, "Сумма НДС:", x.Tax());
  BoldPair(s, r + 3, "Всего к оплате:", Amount(x.s));
  Merged(s, r + 4, 2, 11, Rendered(x));
  Merged(s, r + 5, 2, 11, Capitalised(data::SumNumToFull(std::abs(x.s))));
  Bold(s, r + 5, 2);
  FitTexts(s, r + 4, r + 5);
  Underline(s, r + 7, 2, 11);
  Underline(s, r + 10, 9, 11);
  Underline(s, r + 10, 4, 6);
  Put(s, r + 10, 2, "Руководитель", kLeft);
  Put(s, r + 10, 8, "Бухгалтер", kRight);
  // The names on their signature lines, grown downwards when long; the captions stay at their first line.
  Merged(s, r + 10, 4, 6, sup.fiodir, kRight);
  Merged(s, r + 10, 9, 11, sup.gbuh, kRight);
  for (int first : {4, 9}) office::FitBlock(s, s.Range(r + 10, first, r + 10, first + 2), kFormFont);
  for (int caption : {2, 8}) s.Cells(r + 10, caption).VerticalAlignment(1);
}

void WriteInvoice(Worksheet& s, const ActSet& set) {
  const ActSupplier& sup = set.supplier;
  const ActCustomer& cus = set.customer;
  PutId(s, 2, 6, std::to_string(set.number));
  Put(s, 2, 14, data::DataProp(set.date));
  Put(s, 4, 6, sup.pred);
  Put(s, 4, 20, CustomerName(cus));
  Put(s, 5, 6, sup.adresall);
  // The buyer's address stands beside its caption "Адрес:": the legal address, or the account's own.
  Put(s, 5, 20, cus.uadres.empty() ? cus.adr : cus.uadres);
  Put(s, 6, 6, sup.inn + "/" + sup.kpp);
  Put(s, 6, 20, cus.inn + "/" + cus.kpp);
  // The parties' names, addresses and numbers wrap in their blocks, to the longest value stored.
  for (int row : {4, 5, 6}) {
    for (auto [first, last] : {std::pair{6, 15}, {20, 27}}) office::FitBlock(s, s.Range(row, first, row, last), kFormFont);
    for (int label : {2, 16}) s.Cells(row, label).VerticalAlignment(1);  // level with the first line
  }

  // The last period's charges, numbered from 1.
  int r = 0;
  double total = 0, without_tax = 0;
  std::vector<double> rates;  // the rates charged, in the order of their first row
  if (!set.months.empty())
    for (const ActCharge& c : set.months.back().charges) {
      const int row = kInvoiceList + ++r;
      const double priced = c.Untaxed();
      Put(s, row, 1, std::to_string(r));
      Merged(s, row, 2, 7, c.kind.empty() ? "" : " " + c.kind, kLeft);
      office::FitBlock(s, s.Range(row, 2, row, 7), kFormFont);
      s.Range(row, 1, row, 27).VerticalAlignment(1);
      Merged(s, row, 8, 9, "--", kLeft);
      Put(s, row, 10, "113");
      Merged(s, row, 11, 13, "м3", kLeft);
      Put(s, row, 14, Quantity(c.kol), kLeft);
      Put(s, row, 15, PriceText(c.Price()), kRight);
      Put(s, row, 16, Amount(priced), kRight);
      Put(s, row, 17, "без акциза");
      Put(s, row, 18, RateText(c.rate), kLeft);
      Put(s, row, 19, c.rate == 0 ? kNoTax : Amount(c.Tax()), kRight);
      Merged(s, row, 20, 21, Amount(c.summa), kRight);
      Put(s, row, 22, "--", kLeft);
      Put(s, row, 23, "--", kLeft);
      Merged(s, row, 24, 27, "--", kLeft);
      os::AddExact(total, c.summa, 2);
      os::AddExact(without_tax, priced, 2);
      if (c.rate != 0 && std::find(rates.begin(), rates.end(), c.rate) == rates.end()) rates.push_back(c.rate);
    }
  s.Range(kInvoiceList, 1, kInvoiceList + r, 27).Borders().LineStyle(1);
  const std::string on = os::FormatShortDate(set.date) + " г.";
  const std::string number = std::to_string(set.number);
  Put(s, 10, 6, r <= 1 ? "№ п/п 1 №" + number + " от " + on : "№ п/п 1-" + std::to_string(r) + " №" + number + " от " + on);

  const int R = kInvoiceList + r;
  Merged(s, R + 1, 1, 15, "Всего к оплате", kLeft);
  Bold(s, R + 1, 1);
  Put(s, R + 1, 16, Amount(without_tax), kRight);
  Merged(s, R + 1, 17, 18, "X", kCentre);
  Put(s, R + 1, 19, rates.empty() ? kNoTax : Amount(total - without_tax), kRight);
  Merged(s, R + 1, 20, 21, Amount(total), kRight);
  s.Range(R + 1, 1, R + 1, 21).Borders().LineStyle(1);
  // The charges were computed at prices with tax: the tax is the rate's share of them, and the page says so.
  if (!rates.empty()) Merged(s, R + 2, 1, 27, TaxMethod(rates), kLeft);
  Put(s, R + 3, 1, "Руководитель организации", kLeft);
  Put(s, R + 3, 16, "   Главный бухгалтер", kLeft);
  Put(s, R + 4, 1, "или иное уполномоченное лицо", kLeft);
  Put(s, R + 4, 16, "   или иное уполномоченное лицо", kLeft);
  Underline(s, R + 4, 6, 10);
  Underline(s, R + 4, 19, 20);
  Merged(s, R + 4, 12, 15, sup.fiodir, kCentre);
  Underline(s, R + 4, 12, 15);
  // The chief accountant's full name runs to the table's right edge: V to AA.
  Merged(s, R + 4, 22, 27, sup.gbuh, kCentre);
  Underline(s, R + 4, 22, 27);
  // Long names grow their row downwards; the captions beside them stay under the lines above.
  for (auto [first, last] : {std::pair{12, 15}, {22, 27}}) office::FitBlock(s, s.Range(R + 4, first, R + 4, last), kFormFont);
  for (int caption : {1, 16}) s.Cells(R + 4, caption).VerticalAlignment(1);
  Merged(s, R + 5, 6, 10, "(подпись)", kCentre);
  Merged(s, R + 5, 12, 15, "(ф.и.о.)", kCentre);
  Merged(s, R + 5, 19, 20, "(подпись)", kCentre);
  Merged(s, R + 5, 22, 27, "(ф.и.о.)", kCentre);
  Put(s, R + 7, 2, "Индивидуальный предприниматель", kLeft);
  Put(s, R + 8, 2, "или иное уполномоченное лицо", kLeft);
  Underline(s, R + 8, 6, 10);
  Merged(s, R + 8, 12, 15, "", kCentre);
  Underline(s, R + 8, 12, 15);
  Underline(s, R + 8, 17, 23);
  Merged(s, R + 9, 6, 10, "(подпись)", kCentre);
  Merged(s, R + 9, 12, 15, "(ф.и.о.)", kCentre);
  s.Range(R + 9, 18, R + 10, 22).MergeCells(true).HorizontalAlignment(kCentre).WrapText(true);
  s.Cells(R + 9, 18) = "(реквизиты свидетельства о государственной регистрации индивидуального предпринимателя)";
}

void WriteMeterAct(Worksheet& s, const ActSet& set) {
  Put(s, 2, 2, Titled("Акт снятия показаний № ", set));
  Put(s, 4, 4, SupplierLine(set.supplier));
  Put(s, 10, 4, MeterActCustomerLine(set.customer));
  FitParty(s, 4, 8, 9);
  FitParty(s, 10, 13, 9);
  int r = 0, n = 0;
  for (const ActMonth& m : set.months) {
    if (m.meters.empty()) continue;
    ++r;
    Merged(s, kMeterList + r, 2, 9, MonthTitle(m.month), kLeft);
    for (const ActMeter& meter : m.meters) {
      const int row = kMeterList + ++r;
      Put(s, row, 2, std::to_string(++n), kCentre);
      // The meter kind wraps between words in C:D and its row grows, every cell's text at the row's top.
      Merged(s, row, 3, 4, meter.kind, kLeft);
      office::FitBlock(s, s.Range(row, 3, row, 4), kFormFont);
      s.Range(row, 2, row, 9).VerticalAlignment(1);
      Put(s, row, 5, meter.verified, kCentre);
      Put(s, row, 6, Quantity(meter.previous), kRight);
      Put(s, row, 7, Quantity(meter.current), kRight);
      Put(s, row, 8, Quantity(billing::ReadingsQuantity(meter.previous, meter.current)), kRight);
      Put(s, row, 9, meter.read_on, kCentre);
    }
  }
  s.Range(kMeterList, 2, kMeterList + r, 9).Borders().LineStyle(1);
  const int R = kMeterList + r;
  Underline(s, R + 1, 2, 9);
  Signatures(s, R + 3, {5, 7, 9, kLeft}, set);
}

}  // namespace tv::panels

/*
 * Lays out the plain-text receipt. ReceiptFromCard gathers the account, the organisation and every
 * row of the card's tables into ReceiptData through FillReceiptRows. ReceiptCopy builds one copy
 * line by line: heading, charge table, meter readings, closing balance and signature. Payments are
 * laid last into a right-hand column beside the charge rows. TextReceipt prints the copy twice
 * with a dashed rule between.
 */
#include "cards/text_receipt.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "billing/charge_rules.h"
#include "billing/row_reader.h"
#include "cards/card_month.h"
#include "cards/payment.h"
#include "cards/reference_name.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

constexpr int kTableWidth = 65;
// Payment text starts at this column, three past the 65-wide charge table.
constexpr int kPaymentColumn = 68;
constexpr int kPageWidth = 90;

const char* const kTableHead[] = {
    "-----------------------------------------------------------------  -----------------------",
    "                    |     Долг    |       |           |              Оплачено за период   ",
    "                    |  на начало  | Тариф | Начислено | К оплате   -----------------------",
    "                    |    месяца   |       |           |                Дата    |  Сумма   ",
    "--------------------|-------------|-------|-----------|----------  ------------|----------",
};

// The value followed by blanks, cut to n characters.
std::string Left(const std::string& value, size_t n) {
  // Decoded so that each Cyrillic letter counts as one character: a 6-letter name padded to 20
  // gets 14 blanks. resize also cuts longer values.
  std::u32string s = text::Decode(value);
  s.resize(n, U' ');
  return text::Encode(s);
}

// The value right-aligned in n characters; a longer one keeps its last n.
std::string Right(const std::string& value, size_t n) {
  const std::u32string s = text::Decode(value);
  // A value longer than n keeps its end: "12345" in 3 gives "345".
  if (s.size() >= n) return text::Encode(s.substr(s.size() - n));
  return std::string(n - s.size(), ' ') + value;
}

std::string Dashes(int n) { return std::string(n, '-'); }

double LenientNumber(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  try {
    // std::stod reads a leading number and ignores the rest, so "12abc" gives 12. Empty or
    // unreadable text gives 0.
    return s.empty() ? 0 : std::stod(s);
  } catch (const std::exception&) {
    return 0;
  }
}

// A meter reading as a number: the point or the comma, blanks around ignored. A reading that is no number
// (an empty current reading among them) stops the receipt, so no consumption is ever made up of it.
double ReadingNumber(const std::string& reading, const ReceiptData& d) {
  std::string s(text::Trim(reading));
  for (char& c : s)
    if (c == ',') c = '.';
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Unlike LenientNumber, trailing text is refused: "12a" stops the receipt and "12,5" reads as
  // 12.5.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw ReceiptReadingError("Лицевой счет " + d.kod + ": показание прибора учета \"" + reading + "\" не является числом");
  return value;
}

void PutPayments(std::vector<std::string>& lines, size_t first_row, const std::vector<ReceiptPayment>& payments) {
  if (payments.empty()) return;
  auto line = [&lines](size_t i) -> std::string& {
    // More payments than table rows extend the copy with empty lines, which Left then pads out to
    // the column.
    if (i >= lines.size()) lines.resize(i + 1);
    return lines[i];
  };
  double total = 0;
  size_t i = first_row;
  for (const ReceiptPayment& pay : payments) {
    std::string& l = line(i++);
    // The existing line is padded or cut to 68 characters, then the date and a 9-wide amount
    // follow.
    l = Left(l, kPaymentColumn) + pay.date + " |" + Right(os::FormatMoney(pay.amount), 9);
    total += pay.amount;
  }
  std::string& rule = line(i++);
  // The rules start one column earlier, at 67, to line up with the table head's right part.
  rule = Left(rule, kPaymentColumn - 1) + "------------|----------";
  std::string& sum = line(i++);
  sum = Left(sum, kPaymentColumn) + "ИТОГО:     |" + Right(os::FormatMoney(total), 9);
  std::string& end = line(i);
  end = Left(end, kPaymentColumn - 1) + "-----------------------";
}

}  // namespace

std::vector<std::string> ReceiptCopy(const ReceiptData& d) {
  const ReceiptRequisites& o = d.org;
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back("Квитанция №" + d.number + " от " + os::FormatDateTime("dd mmmm yyyy", d.work_date) + "г. ");
  lines.push_back(o.predpri + " ИНН:" + o.inn + " КПП:" + o.kpp + " P/C:" + o.rc + " " + o.bank + " БИК:" + o.bik +
                  " К/С:" + o.kcoun + "\n");
  lines.push_back("Лицевой счет: " + d.kod + "  ФИО: " + d.name);
  lines.push_back("Адрес: " + d.adr + "\nКол-во проживающих: " + d.k_chel);
  lines.push_back("Степень благоустройства: " + d.services + "\n");
  // 75 blanks plus 15 right-aligned characters end the month title at column 90, the page width.
  lines.push_back(std::string(75, ' ') + Right(os::FormatDateTime("mmmm yyyy", d.month / std::chrono::day(1)) + "г.", 15));
  for (const char* head : kTableHead) lines.push_back(head);

  // Index of the first charge line: PutPayments writes its column starting here.
  const size_t first_row = lines.size();
  double opening = 0, tariff = 0, charged = 0, due = 0;
  for (const ReceiptChargeLine& c : d.charges) {
    // A kind with no charge this month counts 0, so its amount due is its opening balance.
    const double charge = c.charge.value_or(0);
    lines.push_back(Left(c.name, 20) + "|" + Right(os::FormatMoney(c.opening), 13) + "|" + Right(os::FormatMoney(c.tariff), 7) + "|" +
                    Right(os::FormatMoney(charge), 11) + "|" + Right(os::FormatMoney(c.opening + charge), 10));
    opening += c.opening;
    tariff += c.tariff;
    charged += charge;
    due += c.opening + charge;
  }
  lines.push_back("--------------------|-------------|-------|-----------|----------");
  lines.push_back(Left("ИТОГО:", 20) + "|" + Right(os::FormatMoney(opening), 13) + "|" + Right(os::FormatMoney(tariff), 7) + "|" +
                  Right(os::FormatMoney(charged), 11) + "|" + Right(os::FormatMoney(due), 10));
  lines.push_back(Dashes(kTableWidth));
  lines.push_back("");

  if (!d.meters.empty()) {
    lines.push_back("Показания приборов учета");
    lines.push_back(Dashes(kTableWidth));
    lines.push_back("Вид прибора  |Предыдущие|  Текущие  | Разность | Срок поверки до ");
    lines.push_back("-------------|----------|-----------|----------|-----------------");
    for (const ReceiptMeterLine& m : d.meters)
      lines.push_back(Left(m.kind, 13) + "|" + Right(m.previous, 10) + "|" + Right(m.current, 11) + "|" +
                      Right(os::FormatFloat("0", billing::ReadingsQuantity(ReadingNumber(m.previous, d), ReadingNumber(m.current, d))), 10) + "|" +
                      Right(m.verified_until, 14));
    lines.push_back(Dashes(kTableWidth));
  }
  lines.push_back("");
  // Only a negative closing balance is worded as an overpayment; zero uses the debt wording.
  lines.push_back(d.closing < 0 ? "Переплата на конец периода: " + os::FormatMoney(d.closing)
                                : "Задолженность на конец периода: " + os::FormatMoney(d.closing));
  lines.push_back("");
  lines.push_back("");
  lines.push_back(d.signature);
  lines.push_back("");
  lines.push_back("Справки по адресу: " + o.adres + ", тел." + o.telFiz);
  lines.push_back("");

  // Payments come last because they rewrite lines that already exist.
  PutPayments(lines, first_row, d.payments);
  return lines;
}

std::string TextReceipt(const ReceiptData& d) {
  std::string copy;
  for (const std::string& line : ReceiptCopy(d)) copy += line + "\n";
  // Both copies are identical, and each line ends with a newline.
  return copy + Dashes(kPageWidth) + "\n" + copy;
}

namespace {

// The coefficient on the receipt after a payment is the stored text with a comma; the print menu shows
// the number in its shortest form.
std::string Coefficient(const std::string& koif, ReceiptCaller caller) {
  // For example, a stored "1.50" prints as "1,50" after a payment, while the print menu reads it
  // as 1.5 and prints "1,5".
  std::string s = koif;
  if (caller == ReceiptCaller::PrintMenu) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", LenientNumber(koif));
    s = buffer;
  }
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Kinds sort by numeric value; a kind that is no number sorts as 0.
double KindOrder(const std::string& pr_nach) { return LenientNumber(pr_nach); }

// Every visible record of a table restricted to the account.
std::vector<int> AllRecords(const MemTable& t) {
  // RecNo positions 1 to RecordCount; an inactive table gives none.
  std::vector<int> recs(static_cast<size_t>(t.Active() ? t.RecordCount() : 0));
  for (size_t i = 0; i < recs.size(); ++i) recs[i] = static_cast<int>(i) + 1;
  return recs;
}

}  // namespace

void FillReceiptRows(ReceiptData& d, ReceiptBooks books, const ReceiptRows& rows, ReceiptCaller caller) {
  if (!rows.service_recs.empty()) {
    const billing::RowReader services(rows.services, {"kod_ud", "koif"});
    for (int rec : rows.service_recs) {
      const std::string kod = services.Text(rec, 0);
      const std::string name = ReferenceName(books.udob, "kod", kod).value_or("");
      const double norm = LenientNumber(ReferenceName(books.udob, "kod", kod, "norm").value_or(""));
      // Every service, the last included, ends with ", ".
      d.services += name + " (" + os::FormatMoney(norm) + "m³*" + Coefficient(services.Text(rec, 1), caller) + "), ";
    }
  }
  // The charge of each kind, then the balance rows in the order of their kinds.
  std::vector<std::pair<std::string, double>> charges;
  if (!rows.charge_recs.empty()) {
    const billing::RowReader nach(rows.charges, {"pr_nach", "summa"});
    for (int rec : rows.charge_recs)
      if (!nach.Text(rec, 1).empty())  // a null sum: no charge of the kind this month
        charges.emplace_back(nach.Text(rec, 0), nach.Number(rec, 1));
  }
  if (!rows.balance_recs.empty()) {
    const billing::RowReader saldo(rows.balances, {"pr_nach", "summa", "id_tarif"});
    std::vector<std::pair<std::string, ReceiptChargeLine>> lines;
    for (int rec : rows.balance_recs) {
      const std::string kind = saldo.Text(rec, 0);
      ReceiptChargeLine line;
      line.name = ReferenceName(books.vid_nachis, "id", kind).value_or("");
      line.opening = saldo.Number(rec, 1);
      line.tariff = LenientNumber(ReferenceName(books.tarif, "kod", saldo.Text(rec, 2), "tarif").value_or(""));
      // The first charge of the same kind is used. A balance row without one keeps an empty
      // charge, shown as 0.
      for (const auto& [k, sum] : charges)
        if (k == kind) {
          line.charge = sum;
          break;
        }
      lines.emplace_back(kind, line);
    }
    // A stable sort keeps equal kinds in table order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return KindOrder(a.first) < KindOrder(b.first); });
    for (auto& line : lines) d.charges.push_back(std::move(line.second));
  }
  if (!rows.meter_recs.empty()) {
    const billing::RowReader counts(rows.meters, {"pr_count", "vm_pokn", "vm_pokk", "vm_dk"});
    for (int rec : rows.meter_recs)
      d.meters.push_back({ReferenceName(books.pribuch, "id", counts.Text(rec, 0), "prib").value_or(""),
                          counts.Text(rec, 1), counts.Text(rec, 2), counts.Text(rec, 3)});
  }
  if (!rows.payment_recs.empty()) {
    const billing::RowReader plat(rows.payments, {"dat", "summa"});
    for (int rec : rows.payment_recs) d.payments.push_back({plat.Text(rec, 0), plat.Number(rec, 1)});
  }
}

std::string ReceiptSignature(const std::string& position, const std::string& user, ReceiptCaller caller) {
  // For the bulk operator outside the print menu, the line carries no position or name.
  return caller != ReceiptCaller::PrintMenu && user == kBulkOperator ? " _______________________ "
                                                                     : position + ": ________________ " + user;
}

ReceiptData ReceiptFromCard(program::Program& p, ReceiptCaller caller) {
  data::Tables& t = p.tables;
  ReceiptData d;
  d.number = p.form.Edit20.Text();
  d.work_date = os::SerialDate(p.g.myDate);
  // The card shows the selected month's rows.
  if (const auto shown = CardMonth(t)) {
    // The month comes from the card's first day dn when a card month is known, otherwise from the
    // work date.
    const std::chrono::year_month_day first = os::SerialDate(shown->dn);
    d.month = first.year() / first.month();
  } else {
    d.month = d.work_date.year() / d.work_date.month();
  }
  d.org = ReceiptOrganisation(t.lastMemTable);
  {
    MemTable& kart = t.KartMemTable;
    auto hold = kart.Hold();
    d.kod = kart.FieldByName("kod").AsString();
    d.name = kart.FieldByName("name").AsString();
    d.adr = kart.FieldByName("adr").AsString();
    d.k_chel = kart.FieldByName("k_chel").AsString();
  }
  {
    // All five tables are held while their records are numbered and read, so the counts and the
    // reads agree.
    auto h1 = t.kart_uMemTable.Hold();
    auto h2 = t.saldoMemTable.Hold();
    auto h3 = t.nachMemTable.Hold();
    auto h4 = t.countsMemTable.Hold();
    auto h5 = t.PlatMemTable.Hold();
    const std::vector<int> services = AllRecords(t.kart_uMemTable), balances = AllRecords(t.saldoMemTable),
                           charges = AllRecords(t.nachMemTable), meters = AllRecords(t.countsMemTable),
                           payments = AllRecords(t.PlatMemTable);
    FillReceiptRows(d, {t.udobMemTable, t.tarifMemTable, t.vid_nachisMemTable, t.pribuchMemTable},
                    {t.kart_uMemTable, services, t.saldoMemTable, balances, t.nachMemTable, charges,
                     t.countsMemTable, meters, t.PlatMemTable, payments},
                    caller);
  }
  d.closing = p.g.kopkart;
  d.signature = ReceiptSignature(p.g.polzovateld, p.g.polzovatel, caller);
  return d;
}

ReceiptRequisites ReceiptOrganisation(MemTable& last) {
  auto hold = last.Hold();
  const bool known = last.Active() && !last.IsEmpty();
  // Requisites come from the table's last record. Without one, every field is empty.
  if (known) last.Last();
  auto f = [&last, known](const char* name) { return known ? last.FieldByName(name).AsString() : std::string(); };
  return {f("predpri"), f("inn"), f("kpp"), f("rc"), f("bank"), f("bik"), f("kcoun"), f("adres"), f("telFiz")};
}

std::string FiscalText(const std::vector<ReceiptChargeLine>& charges) {
  std::string list;
  for (const ReceiptChargeLine& c : charges) list += ", " + c.name;
  // The leading ", " is dropped: two lines named A and B give "A, B.", and no lines give ".".
  return (list.size() > 2 ? list.substr(2) : std::string()) + ".";
}

}  // namespace tv::cards

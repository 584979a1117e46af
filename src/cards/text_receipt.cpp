#include "cards/text_receipt.h"

#include <algorithm>
#include <cstdio>

#include "cards/payment.h"
#include "cards/reference_name.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

constexpr int kTableWidth = 65;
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
  std::u32string s = text::Decode(value);
  s.resize(n, U' ');
  return text::Encode(s);
}

// The value right-aligned in n characters; a longer one keeps its last n.
std::string Right(const std::string& value, size_t n) {
  const std::u32string s = text::Decode(value);
  if (s.size() >= n) return text::Encode(s.substr(s.size() - n));
  return std::string(n - s.size(), ' ') + value;
}

std::string Money(double amount) { return os::FormatMoney(amount); }

std::string Dashes(int n) { return std::string(n, '-'); }

double Reading(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  try {
    return s.empty() ? 0 : std::stod(s);
  } catch (const std::exception&) {
    return 0;
  }
}

void PutPayments(std::vector<std::string>& lines, size_t first_row, const std::vector<ReceiptPayment>& payments) {
  if (payments.empty()) return;
  auto line = [&lines](size_t i) -> std::string& {
    if (i >= lines.size()) lines.resize(i + 1);
    return lines[i];
  };
  double total = 0;
  size_t i = first_row;
  for (const ReceiptPayment& pay : payments) {
    std::string& l = line(i++);
    l = Left(l, kPaymentColumn) + pay.date + " |" + Right(Money(pay.amount), 9);
    total += pay.amount;
  }
  std::string& rule = line(i++);
  rule = Left(rule, kPaymentColumn - 1) + "------------|----------";
  std::string& sum = line(i++);
  sum = Left(sum, kPaymentColumn) + "ИТОГО:     |" + Right(Money(total), 9);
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
  lines.push_back(std::string(75, ' ') + Right(os::FormatDateTime("mmmm yyyy", d.work_date) + "г.", 15));
  for (const char* head : kTableHead) lines.push_back(head);

  const size_t first_row = lines.size();
  double opening = 0, tariff = 0, charged = 0, due = 0;
  for (const ReceiptChargeLine& c : d.charges) {
    const double charge = c.charge.value_or(0);
    lines.push_back(Left(c.name, 20) + "|" + Right(Money(c.opening), 13) + "|" + Right(Money(c.tariff), 7) + "|" +
                    Right(Money(charge), 11) + "|" + Right(Money(c.opening + charge), 10));
    opening += c.opening;
    tariff += c.tariff;
    charged += charge;
    due += c.opening + charge;
  }
  lines.push_back("--------------------|-------------|-------|-----------|----------");
  lines.push_back(Left("ИТОГО:", 20) + "|" + Right(Money(opening), 13) + "|" + Right(Money(tariff), 7) + "|" +
                  Right(Money(charged), 11) + "|" + Right(Money(due), 10));
  lines.push_back(Dashes(kTableWidth));
  lines.push_back("");

  if (!d.meters.empty()) {
    lines.push_back("Показания приборов учета");
    lines.push_back(Dashes(kTableWidth));
    lines.push_back("Вид прибора  |Предыдущие|  Текущие  | Разность | Срок поверки до ");
    lines.push_back("-------------|----------|-----------|----------|-----------------");
    for (const ReceiptMeterLine& m : d.meters)
      lines.push_back(Left(m.kind, 13) + "|" + Right(m.previous, 10) + "|" + Right(m.current, 11) + "|" +
                      Right(os::FormatFloat("0", Reading(m.current) - Reading(m.previous)), 10) + "|" +
                      Right(m.verified_until, 14));
    lines.push_back(Dashes(kTableWidth));
  }
  lines.push_back("");
  lines.push_back(d.closing < 0 ? "Переплата на конец периода: " + Money(d.closing)
                                : "Задолженность на конец периода: " + Money(d.closing));
  lines.push_back("");
  lines.push_back("");
  lines.push_back(d.signature);
  lines.push_back("");
  lines.push_back("Справки по адресу: " + o.adres + ", тел." + o.telFiz);
  lines.push_back("");

  PutPayments(lines, first_row, d.payments);
  return lines;
}

std::string TextReceipt(const ReceiptData& d) {
  std::string copy;
  for (const std::string& line : ReceiptCopy(d)) copy += line + "\n";
  return copy + Dashes(kPageWidth) + "\n" + copy;
}

namespace {

// The coefficient on the receipt after a payment is the stored text with a comma; the print menu shows
// the number in its shortest form.
std::string Coefficient(const std::string& koif, ReceiptCaller caller) {
  std::string s = koif;
  if (caller == ReceiptCaller::PrintMenu) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", Reading(koif));
    s = buffer;
  }
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

double KindOrder(const std::string& pr_nach) { return Reading(pr_nach); }

}  // namespace

ReceiptData ReceiptFromCard(program::Program& p, ReceiptCaller caller) {
  data::Tables& t = p.tables;
  ReceiptData d;
  d.number = p.form.Edit20.Text();
  d.work_date = os::SerialDate(p.g.myDate);
  {
    MemTable& last = t.lastMemTable;
    auto hold = last.Hold();
    const bool known = last.Active() && !last.IsEmpty();
    if (known) last.Last();
    auto f = [&last, known](const char* name) { return known ? last.FieldByName(name).AsString() : std::string(); };
    d.org = {f("predpri"), f("inn"), f("kpp"), f("rc"), f("bank"), f("bik"), f("kcoun"), f("adres"), f("telFiz")};
  }
  {
    MemTable& kart = t.KartMemTable;
    auto hold = kart.Hold();
    d.kod = kart.FieldByName("kod").AsString();
    d.name = kart.FieldByName("name").AsString();
    d.adr = kart.FieldByName("adr").AsString();
    d.k_chel = kart.FieldByName("k_chel").AsString();
  }
  {
    MemTable& services = t.kart_uMemTable;
    auto hold = services.Hold();
    for (services.First(); !services.Eof(); services.Next()) {
      const std::string kod = services.FieldByName("kod_ud").AsString();
      const std::string name = ReferenceName(t.udobMemTable, "kod", kod).value_or("");
      const double norm = Reading(ReferenceName(t.udobMemTable, "kod", kod, "norm").value_or(""));
      d.services += name + " (" + Money(norm) + "m³*" + Coefficient(services.FieldByName("koif").AsString(), caller) +
                    "), ";
    }
  }
  {
    // The charge of each kind, then the balance rows in the order of their kinds.
    std::vector<std::pair<std::string, double>> charges;
    MemTable& nach = t.nachMemTable;
    auto hold_nach = nach.Hold();
    for (nach.First(); !nach.Eof(); nach.Next())
      if (!nach.FieldByName("summa").IsNull())
        charges.emplace_back(nach.FieldByName("pr_nach").AsString(), nach.FieldByName("summa").AsFloat());
    MemTable& saldo = t.saldoMemTable;
    auto hold = saldo.Hold();
    std::vector<std::pair<std::string, ReceiptChargeLine>> rows;
    for (saldo.First(); !saldo.Eof(); saldo.Next()) {
      const std::string kind = saldo.FieldByName("pr_nach").AsString();
      ReceiptChargeLine line;
      line.name = ReferenceName(t.vid_nachisMemTable, "id", kind).value_or("");
      line.opening = saldo.FieldByName("summa").AsFloat();
      line.tariff = Reading(ReferenceName(t.tarifMemTable, "kod", saldo.FieldByName("id_tarif").AsString(), "tarif")
                                .value_or(""));
      for (const auto& [k, sum] : charges)
        if (k == kind) {
          line.charge = sum;
          break;
        }
      rows.emplace_back(kind, line);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return KindOrder(a.first) < KindOrder(b.first); });
    for (auto& row : rows) d.charges.push_back(std::move(row.second));
  }
  {
    MemTable& meters = t.countsMemTable;
    auto hold = meters.Hold();
    for (meters.First(); !meters.Eof(); meters.Next())
      d.meters.push_back({ReferenceName(t.pribuchMemTable, "id", meters.FieldByName("pr_count").AsString(), "prib")
                              .value_or(""),
                          meters.FieldByName("VM_POKN").AsString(), meters.FieldByName("VM_POKK").AsString(),
                          meters.FieldByName("VM_DK").AsString()});
  }
  {
    MemTable& plat = t.PlatMemTable;
    auto hold = plat.Hold();
    for (plat.First(); !plat.Eof(); plat.Next())
      d.payments.push_back({plat.FieldByName("dat").AsString(), plat.FieldByName("summa").AsFloat()});
  }
  d.closing = p.g.kopkart;
  const std::string user = p.g.polzovatel;
  d.signature = caller == ReceiptCaller::AfterPayment && user == kBulkOperator
                    ? " _______________________ "
                    : std::string(p.g.polzovateld) + ": ________________ " + user;
  return d;
}

std::string FiscalText(const std::vector<ReceiptChargeLine>& charges) {
  std::string list;
  for (const ReceiptChargeLine& c : charges) list += ", " + c.name;
  return (list.size() > 2 ? list.substr(2) : std::string()) + ".";
}

}  // namespace tv::cards

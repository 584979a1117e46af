#include "worker/documents/debtor_lists.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "data/text_helpers.h"
#include "platform/office/text_fit.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "worker/documents/document_frame.h"
#include "worker/documents/document_names.h"

namespace tv::worker {
namespace {

namespace chr = std::chrono;

constexpr int kDebtorFirstRow = 7;
constexpr int kDisconnectionFirstRow = 5;
constexpr int kDisconnectionLastColumn = 8;
// The disconnection list's body font, points.
constexpr double kDisconnectionFont = 10;

// Above this balance an individual may be disconnected; two months unpaid make a debt ground.
constexpr double kDisconnectionBalance = 3000;
constexpr int kUnpaidMonths = 2;
constexpr double kDaysPerMonth = 30.4375;
constexpr const char* kNeverPaid = "01.01.2001";
// The consumption history holds twelve monthly values, oldest first.
constexpr int kOlderValues = 6;

constexpr const char* kLaw =
    "Федеральный закон от 07.12.2011 N 416-ФЗ (ред. от 11.06.2021) \"О водоснабжении и водоотведении\" Статья 21 "
    "п.3";
constexpr const char* kObstruction =
    "   воспрепятствования абонентом допуску к узлам учета для осмотра, контроля, снятия показаний средств измерений";
constexpr const char* kDebt = "   наличия у абонента задолженности за два расчетных периода и более";
constexpr const char* kNoConsumption = "   нет потребления";
constexpr double kGroundsLineHeight = 15;

std::string DisplayName(MemTable& t) {
  return HolderName(t.FieldByName("Uname").AsString(), t.FieldByName("Unameall").AsString(),
                    t.FieldByName("name").AsString());
}

// The last six monthly values: the history without its six oldest values. Nothing when the history is
// too short to have them.
std::optional<std::string> LastSixMonths(const std::string& graf) {
  size_t pos = std::string::npos;
  for (int i = 0; i < kOlderValues; ++i) {
    pos = graf.find(',', pos == std::string::npos ? 0 : pos + 1);
    if (pos == std::string::npos) return std::nullopt;
  }
  return graf.substr(pos + 1);
}

// Whole months between two days, either way round.
int WholeMonthsBetween(chr::year_month_day a, chr::year_month_day b) {
  const auto days = std::abs((chr::sys_days(a) - chr::sys_days(b)).count());
  return static_cast<int>(static_cast<double>(days) / kDaysPerMonth);
}

struct LastReading {
  std::string date, value;
};

// Each account's first meter in table order, from one pass over the meters.
std::unordered_map<std::string, LastReading> FirstMeters(MemTable& meters) {
  std::unordered_map<std::string, LastReading> first;
  auto hold = meters.Hold();
  if (!meters.Active() || meters.FieldCount() == 0) return first;
  Field id = meters.FieldByName("id"), date = meters.FieldByName("data_pokk"), value = meters.FieldByName("vm_pokk");
  for (meters.First(); !meters.Eof(); meters.Next())
    first.try_emplace(std::string(text::Trim(id.AsString())), LastReading{date.AsString(), value.AsString()});
  return first;
}

}  // namespace

double ParseThreshold(const std::string& text) {
  if (std::optional<double> number = ParseDecimal(text)) return *number;
  throw std::invalid_argument("Порог сальдо не число: \"" + text + "\"");
}

void FillDebtorList(office::Worksheet& sheet, MemTable& t, const DebtorListSetup& setup) {
  const bool individuals = setup.kind == DebtorKind::Individuals;
  const chr::year_month_day dn = FirstDayOf(setup.month);
  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = setup.supplier;
  sheet.Cells(3, 2).HorizontalAlignment(kLeft) = "Список должников за " + os::FormatDateTime("mmmm yyyy", dn);
  // An account's balance holds the month's charges and its payments: it is what the account owes once the
  // month is over, at the next month's first day (the opening a closing carries into it).
  sheet.Cells(5, 5).HorizontalAlignment(kCentre) =
      "К оплате на\n" + os::FormatDateTime("dd.mm.yy", FirstDayOf(setup.month.Next()));

  auto hold = t.Hold();
  Field saldo = t.FieldByName("saldo"), kod = t.FieldByName("kod"), adr = t.FieldByName("adr"),
        n_tel = t.FieldByName("n_tel"), data_r = t.FieldByName("data_r"), summa_op = t.FieldByName("summa_op"),
        data_op = t.FieldByName("data_op"), sood = t.FieldByName("sood");
  const double threshold = Kopecks(setup.threshold);
  int n = 0;
  double total = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    const double balance = saldo.AsFloat();
    if (Kopecks(balance) < threshold) continue;
    const int r = n + kDebtorFirstRow;
    if (individuals) {
      sheet.Cells(r, 2) = DisplayName(t) + "\nЛицевой счет: " + kod.AsString() + "\n" + adr.AsString();
      sheet.Cells(r, 4) = n_tel.AsString() + "\n" + data_r.AsString();
      sheet.Cells(r, 6) = sood.AsString();
    } else {
      sheet.Cells(r, 2) = DisplayName(t) + "\n\r" + adr.AsString();
      sheet.Cells(r, 4).SetText(n_tel.AsString());
    }
    office::Range paid = sheet.Cells(r, 3);
    paid.HorizontalAlignment(kRight);
    if (Kopecks(summa_op.AsFloat()) != 0)
      paid = os::FormatFloat("0", summa_op.AsFloat()) + " pуб. \n" + data_op.AsString();
    sheet.Cells(r, 5) = os::FormatFloat("0.00", balance);
    // The row takes the height of its tallest cell: names, account numbers and addresses on lines of their own.
    sheet.Cells(r, 2).EntireRow().AutoFit();
    total += balance;
    ++n;
  }

  const int last_column = individuals ? 7 : 6;
  sheet.Range(kDebtorFirstRow, 2, n + kDebtorFirstRow - 1, last_column).Borders().LineStyle(kContinuous);
  const int total_row = n + kDebtorFirstRow;
  sheet.Range(total_row, 2, total_row, last_column).MergeCells(true);
  sheet.Cells(total_row, 2) = "Всего " + data::SumNumToFull(total);
}

std::vector<std::string> FillDisconnectionList(office::Worksheet& sheet, MemTable& t, MemTable& meters,
                                               const data::PeriodCode& month) {
  const chr::year_month_day dn = FirstDayOf(month);
  sheet.Cells(1, 1) = "Список на отключение " + os::FormatDateTime("dd.mm.yyyyг.", dn);
  sheet.PrintTitleRows("$3:$4");

  const std::unordered_map<std::string, LastReading> first_meter = FirstMeters(meters);
  std::vector<std::string> notes;
  auto hold = t.Hold();
  Field id = t.FieldByName("id"), kod = t.FieldByName("kod"), name = t.FieldByName("name"), adr = t.FieldByName("adr"),
        saldo = t.FieldByName("saldo"), summa_op = t.FieldByName("summa_op"), data_op = t.FieldByName("data_op"),
        graf = t.FieldByName("graf");
  const double above = Kopecks(kDisconnectionBalance);
  const chr::year_month_day never_paid = *os::ParseShortDate(kNeverPaid);
  int i = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    if (Kopecks(saldo.AsFloat()) <= above) continue;
    const std::string account = kod.AsString();

    // A history too short to hold six months says nothing about consumption.
    const std::optional<std::string> history = LastSixMonths(graf.AsString());
    if (!history) notes.push_back("Лицевой счет " + account + ": нет истории потребления за шесть месяцев");
    bool nothing_consumed = history && *history == kNothingForSixMonths;

    const std::string paid_on = data_op.AsString();
    std::optional<chr::year_month_day> last_paid = paid_on.empty() ? never_paid : os::ParseShortDate(paid_on);
    if (!last_paid) {
      notes.push_back("Лицевой счет " + account + ": дата оплаты \"" + paid_on + "\" не читается, принята " +
                      kNeverPaid);
      last_paid = never_paid;
    }
    const bool in_debt = WholeMonthsBetween(*last_paid, dn) > kUnpaidMonths;
    if (!nothing_consumed && !in_debt) continue;

    int r = i + kDisconnectionFirstRow;
    sheet.Cells(r, 1).SetText(account);
    sheet.Cells(r, 2) = name.AsString();
    sheet.Cells(r, 3) = adr.AsString();
    sheet.Cells(r, 6) = paid_on;
    sheet.Cells(r, 7) = os::FormatFloat("0.00", summa_op.AsFloat());
    sheet.Cells(r, 8) = os::FormatFloat("0.00", saldo.AsFloat());
    // A long holder or address wraps between words and the row grows to the taller of the two, every
    // cell's text at the row's top.
    for (int col : {2, 3}) office::FitBlock(sheet, sheet.Cells(r, col), kDisconnectionFont);
    sheet.Range(r, 1, r, kDisconnectionLastColumn).VerticalAlignment(1);
    // Nothing consumed with a meter means the meter was not shown; without one there is simply no use.
    bool no_meter_no_use = false;
    if (auto meter = first_meter.find(std::string(text::Trim(id.AsString()))); meter != first_meter.end()) {
      sheet.Cells(r, 4) = meter->second.date;
      sheet.Cells(r, 5) = meter->second.value;
    } else if (nothing_consumed) {
      nothing_consumed = false;
      no_meter_no_use = true;
    }

    ++i;
    r = i + kDisconnectionFirstRow;
    std::string grounds = kLaw;
    int lines = 0;
    for (auto [applies, line] : {std::pair{nothing_consumed, kObstruction}, {in_debt, kDebt},
                                 {no_meter_no_use, kNoConsumption}})
      if (applies) {
        grounds += std::string("\n") + line;
        ++lines;
      }
    grounds += ".";
    sheet.Range(r, 1, r, kDisconnectionLastColumn).MergeCells(true);
    sheet.Cells(r, 1).HorizontalAlignment(kLeft).WrapText(true) = grounds;
    sheet.Cells(r, 1).RowHeight(kGroundsLineHeight * (1 + lines));
    ++i;
  }
  sheet.Range(kDisconnectionFirstRow, 1, i + kDisconnectionFirstRow - 1, kDisconnectionLastColumn)
      .Borders()
      .LineStyle(kContinuous);
  return notes;
}

}  // namespace tv::worker

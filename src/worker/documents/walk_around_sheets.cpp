/*
 * Fills the two walk-around sheets from the open month's tables. For individual accounts it writes
 * one row each: holder with residents and services, address, balances, meter readings and the last
 * payment. For legal accounts it writes one block per account that has meters, with one row per
 * meter and the holder and balance merged down the block. MonthGroups gives each account's rows in
 * the child tables, and account a is read at record a+1 of the accounts table, so both must list
 * accounts in the same order.
 */
#include "worker/documents/walk_around_sheets.h"

#include <unordered_map>
#include <vector>

#include "billing/row_reader.h"
#include "panels/walk_around_readings.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "worker/documents/document_names.h"
#include "worker/documents/document_frame.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

// First body row, under the captions that rows 4 to 5 repeat on each page.
constexpr int kFirstRow = 6;
constexpr int kIndividualColumns = 10;
// 1-based column of the readings; the row vector is indexed one lower.
constexpr int kReadingsColumn = 7;

std::string MonthTitle(const data::PeriodCode& month) {
  return "Обходной лист за " + os::FormatDateTime("mmmm yyyy", FirstDayOf(month));
}

// Norm names by code; a service whose code no norm has prints the code itself.
class NormNames {
 public:
  // try_emplace keeps the first name of a code that appears twice.
  explicit NormNames(MemTable& norms) {
    const billing::RowReader rows(norms, {"kod", "name"});
    for (int rec = 1; rec <= rows.Count(); ++rec)
      names_.try_emplace(std::string(text::Trim(rows.Text(rec, 0))), rows.Text(rec, 1));
  }
  std::string Of(const std::string& code) const {
    auto it = names_.find(std::string(text::Trim(code)));
    // An unknown code comes back as passed, untrimmed.
    return it == names_.end() ? code : it->second;
  }

 private:
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace

// True when any of the seven filter fields is filled.
bool NamesARound(const panels::IndividualFields& f) {
  for (const std::string* field : {&f.service, &f.settlement, &f.street, &f.house, &f.controller, &f.area, &f.amenity})
    if (!field->empty()) return true;
  return false;
}

std::string TooManyForOneSheet(int accounts) {
  // The count the sheet holds is the format's rows less the frame's rows.
  return "1Выбрано лицевых счетов: " + std::to_string(accounts) + ", лист вмещает " +
         std::to_string(kXlsRows - kIndividualWalkAroundFrameRows) + ". Сузьте фильтр.";
}

std::string RoundLine(const panels::IndividualFields& f) {
  // Fields are joined by single spaces in a fixed order; empty ones leave doubled spaces.
  return "Фильтр: " + f.settlement + " " + f.controller + " " + f.area + " " + f.street + " " + f.house + " " +
         f.service + " " + f.amenity;
}

void FillIndividualWalkAround(office::Worksheet& sheet, data::Tables& month, const IndividualWalkAroundSetup& setup) {
  MemTable& k = month.KartMemTable;
  auto hold_k = k.Hold();
  auto hold_u = month.kart_uMemTable.Hold();
  auto hold_n = month.nachMemTable.Hold();
  auto hold_d = month.udobMemTable.Hold();
  const MonthGroups groups(month, {"kart_u", "nach"});
  const size_t n = groups.AccountCount();

  std::vector<std::string> ids;
  ids.reserve(n);
  for (size_t a = 0; a < n; ++a) ids.push_back(groups.Id(a));
  // Readings for the same ids in the same order, as of the month's first day.
  panels::WalkAroundReadings readings(month.countsMemTable, std::move(ids), FirstDayOf(setup.month));

  sheet.Cells(1, 1) = MonthTitle(setup.month);
  sheet.Cells(3, 1) = setup.round;
  sheet.PrintTitleRows("$4:$5");

  // Indexes into the column list below; both must keep the same order.
  enum { kKod, kName, kResidents, kNpi, kUli, kDom, kKorp, kKv, kTel, kSaldo, kPaid, kPaidOn };
  const billing::RowReader acc(k, {"kod", "name", "k_chel", "npi", "uli", "dom", "korp", "kv", "n_tel", "saldo",
                                   "summa_op", "data_op"});
  const billing::RowReader services(month.kart_uMemTable, {"kod_ud", "koif"});
  const billing::RowReader charges(month.nachMemTable, {"summa"});
  const NormNames norms(month.udobMemTable);

  std::vector<std::vector<Value>> rows(n, std::vector<Value>(kIndividualColumns));
  for (size_t a = 0; a < n; ++a) {
    const int rec = static_cast<int>(a) + 1;
    std::vector<Value>& row = rows[a];
    row[0] = acc.Text(rec, kKod);

    // Name, then residents on a second line, then services on a third line joined by commas.
    std::string holder = acc.Text(rec, kName) + "\nПроживают " + acc.Text(rec, kResidents) + " чел.";
    const auto own_services = groups.Rows("kart_u", a);
    for (size_t s = 0; s < own_services.size(); ++s)
      holder += (s == 0 ? "\n" : ", ") + norms.Of(services.Text(own_services[s], 0)) + " " +
                services.Text(own_services[s], 1);
    row[1] = std::move(holder);

    std::string address = acc.Text(rec, kNpi) + ",\n" + acc.Text(rec, kUli);
    // House, building and flat each get their label only when they are not empty.
    for (auto [field, label] : {std::pair{kDom, " д. "}, {kKorp, " корп. "}, {kKv, " кв. "}})
      if (std::string part = acc.Text(rec, field); !part.empty()) address += label + part;
    if (std::string phone = acc.Text(rec, kTel); !phone.empty()) address += "\nТел. " + phone;
    row[2] = std::move(address);

    double charged = 0;
    for (int c : groups.Rows("nach", a)) charged += charges.Number(c, 0);
    const double balance = acc.Number(rec, kSaldo);
    // Opening balance is saldo less this month's charges: saldo 150.00 with charges of 50.00 and
    // 30.00 gives 70.00, 80.00 and 150.00.
    row[3] = os::FormatFloat("0.00", balance - charged);
    row[4] = os::FormatFloat("0.00", charged);
    row[5] = os::FormatFloat("0.00", balance);
    // Amount paid over its date, on two lines.
    row[8] = os::FormatFloat("0.00", acc.Number(rec, kPaid)) + "\n" + acc.Text(rec, kPaidOn);
  }

  const std::vector<std::string> column = readings.Column();
  // One reading text per account, in ids order.
  for (size_t a = 0; a < n; ++a) rows[a][kReadingsColumn - 1] = column[a];

  // With no accounts this is row 5, and the total line lands on row 6.
  const int last = static_cast<int>(n) + kFirstRow - 1;
  if (n > 0) {
    office::Range body = sheet.Range(kFirstRow, 1, last, kIndividualColumns);
    body.Value(rows);
    // The amounts are stored as the numbers they show; the table keeps account numbers as texts.
    for (size_t a = 0; a < n; ++a)
      for (int col = 4; col <= 6; ++col) sheet.Cells(kFirstRow + static_cast<int>(a), col) = rows[a][static_cast<size_t>(col - 1)].Text();
    sheet.Range(kFirstRow, 4, last, 6).HorizontalAlignment(kRight);  // the amounts
    FitRows(sheet, kFirstRow, last);
    body.Borders().LineStyle(kContinuous);
  }
  // The total line is merged across all ten columns under the body.
  sheet.Range(last + 1, 1, last + 1, kIndividualColumns).MergeCells(true);
  sheet.Cells(last + 1, 1) = "Всего абонентов " + std::to_string(n) + ".";
}

void FillLegalWalkAround(office::Worksheet& sheet, data::Tables& month, const std::string& supplier,
                         const data::PeriodCode& open) {
  MemTable& k = month.KartMemTable;
  auto hold_k = k.Hold();
  auto hold_c = month.countsMemTable.Hold();
  const MonthGroups groups(month, {"counts"});

  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = supplier;
  sheet.Cells(3, 2) = MonthTitle(open);

  enum { kUname, kUnameall, kName, kSaldo };
  const billing::RowReader acc(k, {"Uname", "Unameall", "name", "saldo"});
  const billing::RowReader meters(month.countsMemTable, {"VM_PLOMBA", "VM_DK", "VM_POKK"});
  int next = kFirstRow;
  // Accounts without meters take no rows.
  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    const auto own = groups.Rows("counts", a);
    if (own.empty()) continue;
    const int first = next;
    // Seal, verification date and reading, one row per meter.
    for (int m : own) {
      sheet.Cells(next, 4).HorizontalAlignment(kLeft) = meters.Text(m, 0);
      sheet.Cells(next, 5).HorizontalAlignment(kCentre) = meters.Text(m, 1);
      sheet.Cells(next, 6).HorizontalAlignment(kRight) = meters.Text(m, 2);
      ++next;
    }
    const int last = next - 1;
    sheet.Range(first, 2, last, 2).MergeCells(true).WrapText(true).HorizontalAlignment(kLeft);
    sheet.Range(first, 3, last, 3).MergeCells(true).HorizontalAlignment(kRight);
    // Columns 8 and 9 are merged per account and left empty.
    sheet.Range(first, 8, last, 8).MergeCells(true);
    sheet.Range(first, 9, last, 9).MergeCells(true);
    const int rec = static_cast<int>(a) + 1;
    sheet.Cells(first, 2) = HolderName(acc.Text(rec, kUname), acc.Text(rec, kUnameall), acc.Text(rec, kName));
    sheet.Cells(first, 3) = os::FormatFloat("0.00", acc.Number(rec, kSaldo));
  }
  // A holder alone on its line sizes the line; one merged over several lines has their height.
  FitRows(sheet, kFirstRow, next - 1);
  // Frames columns 2 to 9 down to the last written row.
  FrameRows(sheet, next - 1, 2, 9);
}

}  // namespace tv::worker

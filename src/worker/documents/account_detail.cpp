#include "worker/documents/account_detail.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "cards/reference_name.h"
#include "data/text_helpers.h"
#include "platform/office/text_fit.h"
#include "platform/os/workstation_format.h"
#include "worker/documents/document_frame.h"

namespace tv::worker {

namespace {

using office::Worksheet;
using std::chrono::year_month_day;

constexpr int kDetailFirstColumn = 2;   // B
constexpr int kDetailLastColumn = 12;   // L
constexpr int kDetailLineHeight = 13;   // points per text line of a month's row
constexpr int kFirstTitleRow = 8;
constexpr double kDetailFont = 10, kOwnerFont = 11, kBold = 1.1;

year_month_day LastDay(const data::PeriodCode& m) {
  const std::chrono::year_month_day_last last{std::chrono::year(m.Year()),
                                              std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(m.Month())))};
  return year_month_day{last};
}

int Index(year_month_day d) { return static_cast<int>(d.year()) * 12 + static_cast<int>(static_cast<unsigned>(d.month())) - 1; }

// The lines of one cell of a month's row: an entry a line, the lines a long entry wraps into, and the
// blank lines after an entry that its neighbour in another list wraps into, so that entries stay level.
struct Lines {
  struct Entry {
    std::string text;
    int wrapped = 0, blank = 0;  // lines beyond the first
  };
  std::vector<Entry> entries;
  void Add(std::string line) { entries.push_back({std::move(line)}); }
  bool Empty() const { return entries.empty(); }
  int Count() const {
    int count = 0;
    for (const Entry& e : entries) count += 1 + e.wrapped + e.blank;
    return count;
  }
  std::string Text() const {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i)
      text += (i ? "\n" : "") + entries[i].text + std::string(static_cast<size_t>(entries[i].blank), '\n');
    return text;
  }
};

// The entries of `names` are broken into the lines their column's width makes of them, and the entries
// beside them in `others` keep as many lines. The breaks are written into the text: the lines of the
// cells are then level whatever the printer's own wrapping would have made of them.
void LevelWrapped(Worksheet& s, int column, Lines& names, std::initializer_list<Lines*> others) {
  const double width = s.ColumnWidthPoints(column);
  for (size_t i = 0; i < names.entries.size(); ++i) {
    Lines::Entry& name = names.entries[i];
    name.text = office::BrokenBetweenWords(name.text, width, kDetailFont);
    name.wrapped = static_cast<int>(std::count(name.text.begin(), name.text.end(), '\n'));
    for (Lines* other : others)
      if (i < other->entries.size()) other->entries[i].blank = name.wrapped;
  }
}

// A line over the detail's width; a long text wraps and its row grows.
void FullLine(Worksheet& s, int row, const std::string& text) {
  office::Range line = s.Range(row, kDetailFirstColumn, row, kDetailLastColumn);
  line.MergeCells(true).HorizontalAlignment(kLeft);
  s.Cells(row, kDetailFirstColumn) = text;
  office::FitBlock(s, line, kDetailFont);
}

std::string DetailField(MemTable& t, const char* name) { return t.FieldByName(name).AsString(); }

}  // namespace

std::vector<data::PeriodCode> DetailMonths(const std::vector<data::PeriodCode>& periods, year_month_day from,
                                           year_month_day opened, year_month_day to) {
  std::vector<data::PeriodCode> months;
  const int start = Index(from);
  const auto opened_days = std::chrono::sys_days(opened);
  bool started = false;
  for (const data::PeriodCode& p : periods) {
    if (!started) {
      // The search for the first month ends with the list: a month not yet listed is never waited for.
      if (data::MonthIndex(p) < start || std::chrono::sys_days(FirstDayOf(p)) < opened_days) continue;
      started = true;
    }
    months.push_back(p);
    if (data::MonthIndex(p) == Index(to)) break;
  }
  return months;
}

std::vector<std::string> WriteAccountDetail(Worksheet& s, const data::AccountMonths& months, MemTable& kinds,
                                            MemTable& payment_kinds, const DetailSetup& setup) {
  std::vector<std::string> notes;
  if (months.empty()) return notes;
  const data::PeriodCode& first = months.front()->month;
  const data::PeriodCode& last = months.back()->month;
  s.Cells(2, 2) = "за период с " + os::FormatShortDate(FirstDayOf(first)) + " по " + os::FormatShortDate(LastDay(last));
  s.Cells(4, 2) = setup.name;
  s.Cells(5, 2) = setup.address;
  s.Cells(4, 10) = "Л/Счет № " + setup.kod;
  s.Cells(5, 10) = "Кол-во человек: " + setup.residents;
  // The holder in bold: its letters are counted a tenth wider.
  office::FitBlock(s, s.Range(4, 2, 4, 9), kOwnerFont * kBold);
  office::FitBlock(s, s.Range(5, 2, 5, 9), kDetailFont);
  s.Range(4, 10, 5, 12).VerticalAlignment(1);  // beside the first line of the holder and of the address

  double charged = 0, paid = 0, balance = 0;
  int j = 0;
  for (const auto& month : months) {
    ++j;
    const int title = 2 * j + 6, row = title + 1;
    FullLine(s, title, os::FormatDateTime("mmmm yyyy", FirstDayOf(month->month)));

    double opening = 0;
    for (month->saldo.First(); !month->saldo.Eof(); month->saldo.Next())
      opening += month->saldo.FieldByName("summa").AsFloat();
    s.Cells(row, 2) = os::FormatMoney(opening);
    if (!month->kart.IsEmpty()) {
      month->kart.First();
      balance = month->kart.FieldByName("saldo").AsFloat();
      s.Cells(row, 12) = os::FormatMoney(balance);
    }

    // A charge without a tariff or a kind keeps an empty line there, so that every line of the row
    // belongs to one charge.
    Lines tariffs, names, quantities, sums;
    MemTable& nach = month->nach;
    for (nach.First(); !nach.Eof(); nach.Next()) {
      const std::string kind = DetailField(nach, "pr_nach");
      std::string tariff;
      if (const auto id = cards::ReferenceName(month->saldo, "pr_nach", kind, "id_tarif"))
        if (const auto price = cards::ReferenceName(month->tarif, "kod", *id, "tarif"))
          if (const auto n = ParseDecimal(*price)) tariff = os::FormatMoney(*n);
      tariffs.Add(tariff);
      names.Add(cards::ReferenceName(kinds, "id", kind).value_or(""));
      quantities.Add(os::FormatMoney(nach.FieldByName("kol").AsFloat()));
      const double sum = nach.FieldByName("summa").AsFloat();
      sums.Add(os::FormatMoney(sum));
      charged += sum;
    }
    Lines previous, current;
    MemTable& counts = month->counts;
    for (counts.First(); !counts.Eof(); counts.Next())
      for (auto [field, lines] : {std::pair{"vm_pokn", &previous}, {"vm_pokk", &current}}) {
        const std::string text = DetailField(counts, field);
        const auto reading = ParseDecimal(text);
        if (!reading)
          notes.push_back("Детализация, " + os::FormatDateTime("mmmm yyyy", FirstDayOf(month->month)) +
                          ": показание \"" + text + "\" не является числом");
        lines->Add(reading ? os::FormatFloat("0", *reading) : "");
      }
    Lines dates, payment_names, payments;
    MemTable& plat = month->plat;
    for (plat.First(); !plat.Eof(); plat.Next()) {
      dates.Add(DetailField(plat, "rab_d"));
      payment_names.Add(cards::ReferenceName(payment_kinds, "kod", DetailField(plat, "pr_sub")).value_or(""));
      const double sum = plat.FieldByName("summa").AsFloat();
      payments.Add(os::FormatMoney(sum));
      paid += sum;
    }
    LevelWrapped(s, 6, names, {&tariffs, &quantities, &sums});
    LevelWrapped(s, 10, payment_names, {&dates, &payments});
    const std::pair<int, const Lines*> cells[] = {{3, &previous}, {4, &current}, {5, &tariffs}, {6, &names},
                                                  {7, &quantities}, {8, &sums}, {9, &dates}, {10, &payment_names},
                                                  {11, &payments}};
    int count = 1;
    for (const auto& [col, lines] : cells) {
      if (lines->Empty()) continue;
      s.Cells(row, col) = lines->Text();
      count = std::max(count, lines->Count());
    }
    s.Range(row, kDetailFirstColumn, row, kDetailLastColumn).RowHeight(kDetailLineHeight * static_cast<double>(count));
  }

  const int k = j;
  FullLine(s, 2 * k + 8, "За указанный период начислено " + os::FormatMoney(charged));
  FullLine(s, 2 * k + 9, "За указанный период оплачено  " + os::FormatMoney(paid));
  const std::string on = data::DataProp(LastDay(last));
  // Compared in kopecks: a balance that shows as 0,00 owes nothing and is no overpayment.
  const bool overpaid = balance < 0 && os::FormatMoney(-balance) != os::FormatMoney(0);
  FullLine(s, 2 * k + 10, (overpaid ? "Переплата на " : "Задолженность на ") + on + " составляет " +
                              data::SumNumToFull(overpaid ? -balance : std::max(balance, 0.0)) + ".");
  FullLine(s, 2 * k + 12, setup.signature);
  FullLine(s, 2 * k + 13, setup.supplier);
  s.Range(kFirstTitleRow, kDetailFirstColumn, 2 * k + 9, kDetailLastColumn).Borders().LineStyle(1);
  return notes;
}

}  // namespace tv::worker

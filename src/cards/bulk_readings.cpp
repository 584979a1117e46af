/*
 * Runs the bulk readings screen: Grid2 lists the accounts and follows KartMemTable's cursor, and a
 * meter box (StringGrid9 with Edit79) works over countsMemTable filtered to the account under that
 * cursor. OpenReadingsMeters filters the meters, has SGrid fill the card's meter grid and copies
 * it into the box. Each Enter or Down on Edit79 runs PostReading, which checks the typed value,
 * saves it when it rises, and then steps countsMemTable to the next meter. The box, the edit field
 * and the save all follow countsMemTable's cursor. Closing lifts the filters that opening and
 * saving set on the account's tables.
 */
#include "cards/bulk_readings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "billing/charge_run.h"
#include "cards/account_search.h"
#include "cards/card_month.h"
#include "cards/card_view.h"
#include "cards/card_write.h"
#include "cards/field_keys.h"
#include "cards/meter_grids.h"
#include "cards/meter_save.h"
#include "cards/panel_fields.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/os/date_serial.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

constexpr double kReadingsRowHeight = 20;

// The account's tables that the box filters to the account, besides the meters.
std::vector<MemTable*> AccountTables(data::Tables& t) {
  return {&t.countsMemTable, &t.PlatMemTable, &t.nachMemTable, &t.kart_uMemTable, &t.saldoMemTable};
}

void FilterOff(MemTable& table) {
  auto hold = table.Hold();
  table.SetFiltered(false);
}

// The meter under countsMemTable's cursor in the box: its row selected and its current reading to type over.
void ShowCurrentMeter(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& meters = p.tables.countsMemTable;
  int row = 0;
  {
    auto hold = meters.Hold();
    row = meters.RecNo();
  }
  // RecNo counts from 1 and the box's row 0 is the heading copied from StringGrid2, so the record
  // number is used as the grid row unchanged.
  f.StringGrid9.SetRow(row);
  f.StringGrid9.ScrollIntoView(row);
  f.Edit79.SetText(RowText(meters, "vm_pokk"));
  tv::form::FocusSelected(f.Edit79);
}

// StringGrid9 shows the card's meter grid: its headings and the rows SGrid filled.
void CopyMeterRows(program::TForm1& f) {
  tv::form::StringGrid& box = f.StringGrid9;
  const tv::form::StringGrid& card = f.StringGrid2;
  box.ClearCells();
  // The box takes the card's row count; cells are copied only up to the narrower of the two column
  // counts.
  box.SetRowCount(card.RowCount());
  for (int r = 0; r < card.RowCount(); ++r)
    for (int c = 0; c < card.ColCount() && c < box.ColCount(); ++c) box.SetCell(c, r, card.Cells(c, r));
}

// What the first meter tells the operator: installed on the month's first day, verification run out.
std::vector<std::string> FirstMeterNotes(program::Program& p) {
  const double first_day = p.g.dn;
  const std::string installed = RowText(p.tables.countsMemTable, "vm_dn");
  const std::string verified = RowText(p.tables.countsMemTable, "vm_dk");
  std::vector<std::string> notes;
  if (const auto day = SerialOf(installed); day && *day == first_day)
    notes.push_back("Прибор учета установлен " + installed);
  // Strictly before the first day: a verification ending on the month's first day gives no note.
  if (const auto day = SerialOf(verified); day && *day < first_day)
    notes.push_back("Срок поверки прибора учета истек " + verified);
  return notes;
}

void NextMeter(program::Program& p) {
  MemTable& meters = p.tables.countsMemTable;
  bool last = false;
  {
    auto hold = meters.Hold();
    // On the last meter Next is skipped and the box closes instead, leaving the cursor on that
    // meter.
    last = meters.RecNo() >= meters.RecordCount();
    if (!last) meters.Next();
  }
  if (last) {
    CloseReadingsMeters(p);
    return;
  }
  ShowCurrentMeter(p);
}

void PostReading(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  // A comma is taken as a decimal point for the checks and the stored value, while the refusals
  // see the text as typed.
  const std::string typed = Replaced(f.Edit79.Text(), ',', '.');
  // A reading the meter's row can keep: a quantity no longer than its column, refused naming the field.
  std::optional<std::string> refusal = data::QuantityRefusal(f.Label175.Text(), f.Edit79.Text());
  // Only the first refusal is shown; the width check runs against the counts table of the selected
  // month.
  if (!refusal)
    refusal = data::ColumnWidths(p.db.PassTable, billing::SelectedMonth(t).Table("counts"))
                  .FieldTooLong("VM_POKK", f.Label175.Text(), f.Edit79.Text());
  if (refusal) {
    p.Refuse(*refusal);
    tv::form::FocusSelected(f.Edit79);
    return;
  }
  const std::optional<double> reading = data::TypedQuantity(typed);
  // A missing or unreadable previous reading counts as 0, so the lower-reading check then lets any
  // non-negative reading through.
  const double previous = ParseDecimal(Replaced(RowText(t.countsMemTable, "vm_pokn"), ',', '.')).value_or(0);
  if (*reading < previous) {
    p.Refuse(std::string(kLowerReading) + ".");
    tv::form::FocusSelected(f.Edit79);
    return;
  }
  // With no maximum for the meter there is no upper limit.
  if (const std::optional<double> maximum = MeterMaximum(p); maximum && *reading > *maximum) {
    p.Refuse(std::string(kAboveMaximum) + " " + std::string(text::Trim(RowText(p.tables.countsMemTable, "VM_MAX"))) + ".");
    tv::form::FocusSelected(f.Edit79);
    return;
  }
  // The reading the meter holds already, typed again, changes nothing: nothing is written, no history row.
  const bool unchanged = SameStoredValue(Replaced(RowText(t.countsMemTable, "vm_pokk"), ',', '.'), typed);
  // A reading equal to the previous one, or to the stored current one, skips the save and still
  // moves on: previous 120, typed 120, goes straight to NextMeter.
  if (*reading > previous && !unchanged) {
    // When the month cannot be written, the same meter stays under the cursor for retyping.
    if (!OpenMonthWrite(p)) {
      tv::form::FocusSelected(f.Edit79);
      return;
    }
    const std::string account = RowText(t.KartMemTable, "id");
    const std::string key = RowText(t.countsMemTable, "IND_COU");
    // The four account tables are filtered to this account for the save; CloseReadingsMeters lifts
    // these filters again.
    for (MemTable* table : {&t.saldoMemTable, &t.kart_uMemTable, &t.nachMemTable, &t.PlatMemTable})
      FilterToAccount(*table, account);
    const MeterChange change{account, key,
                             {{"vm_pokk", typed}, {"data_pokk", os::FormatShortDate(os::SerialDate(p.g.myDate))}},
                             "Изменено значение текущие показания " + f.Edit79.Text()};
    p.g.nsals = 0;
    const MeterSaved saved = SaveMeterChange(p, change);
    if (saved == MeterSaved::Gone) {
      p.Refuse(kMeterGone);
      // The account's meters were read again without it: the box goes on with those left, or closes.
      bool any = false;
      {
        auto hold = t.countsMemTable.Hold();
        any = !t.countsMemTable.IsEmpty();
        // A cursor left before the first record is put on the first remaining meter.
        if (any && t.countsMemTable.RecNo() < 1) t.countsMemTable.First();
      }
      SGrid(p);
      CopyMeterRows(f);
      if (any)
        ShowCurrentMeter(p);
      else
        CloseReadingsMeters(p);
      return;
    }
    // Any other outcome redraws both grids from what is stored and keeps the same meter; NextMeter
    // is not reached.
    if (saved != MeterSaved::Saved) {
      SGrid(p);
      CopyMeterRows(f);
      tv::form::FocusSelected(f.Edit79);
      return;
    }
    // The saved reading is redrawn in the card's grid and the box before the cursor moves on.
    SGrid(p);
    CopyMeterRows(f);
  }
  NextMeter(p);
}

}  // namespace

void ShowReadingsAccounts(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& accounts = p.tables.KartMemTable;
  tv::form::StringGrid& grid = f.Grid2;
  auto hold = accounts.Hold();
  // An inactive table leaves the grid empty.
  const int n = accounts.Active() ? accounts.RecordCount() : 0;
  const std::vector<int> columns = GridFields(grid, accounts);
  grid.ClearCells();
  grid.SetRowCount(n);
  for (int row = 0; row < n; ++row)
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      if (columns[c] >= 0) grid.SetCell(c, row, accounts.At(row + 1, columns[c]).AsText());
  // Holder and address share what column 0 leaves: with a width of 600 and column 0 at 100, each
  // gets 250.
  const double holder = (f.Imgridpok.Width() - grid.Column(0).width) / 2;
  grid.SetColumnWidth(1, holder);
  grid.SetColumnWidth(2, holder);
  grid.SetShowScrollBars(false);
  if (n > 0) accounts.First();
  // With no accounts, row -1 leaves nothing selected.
  grid.SetRow(n > 0 ? 0 : -1);
  f.Image227.Hide();
  f.Imgridpok.Show();
}

void MoveReadingsAccount(program::Program& p, int step) {
  MemTable& accounts = p.tables.KartMemTable;
  int row = 0;
  {
    auto hold = accounts.Hold();
    const int n = accounts.RecordCount();
    if (n == 0) return;
    // The clamp stops at either end: on record 5 of 8, step 10 gives 8; on record 3, step -10
    // gives 1.
    row = std::clamp(accounts.RecNo() + step, 1, n);
    accounts.SetRecNo(row);
  }
  p.form.Grid2.SetRow(row - 1);
  p.form.Grid2.ScrollIntoView(row - 1);
}

void OpenReadingsMeters(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  tv::form::StringGrid& box = f.StringGrid9;
  box.SetShowScrollBars(false);
  box.ClearCells();
  FilterToAccount(t.countsMemTable, RowText(t.KartMemTable, "id"));
  int n = 0;
  {
    auto hold = t.countsMemTable.Hold();
    n = t.countsMemTable.RecordCount();
    t.countsMemTable.First();
  }
  if (n == 0) {
    // With no meters the filter is lifted at once, and the box collapses to zero height before the
    // message is set.
    FilterOff(t.countsMemTable);
    box.SetHeight(0);
    f.Image227.Hide();
    p.g.mes = kNoMeters;
    return;
  }
  f.Image227.Show();
  SGrid(p);
  // The readings' columns as wide as the card's, which show the longest reading whole; the difference takes
  // the rest of the box.
  for (int c : {1, 2}) box.SetColumnWidth(c, f.StringGrid2.Column(c).width);
  // Column 3 takes what the other three leave: a box 400 wide with columns of 120, 80 and 80 gives
  // it 120.
  box.SetColumnWidth(3, box.Width() - box.Column(2).width - box.Column(1).width - box.Column(0).width);
  CopyMeterRows(f);
  // The box is a heading row plus n meter rows of 20, one more for each row line, and 3 more: 2
  // meters give 3·20 + 2 + 3 = 65.
  box.SetHeight((n + 1) * kReadingsRowHeight + n + 3);
  // The label, the edit field and the panel's bottom stack under the box, so they follow its
  // height.
  f.Label175.SetY(box.Y() + box.Height());
  f.Edit79.SetY(f.Label175.Y() + f.Label175.Height());
  f.Edit79.SetX((f.Image227.Width() - f.Edit79.Width()) / 2 + 10);
  f.Image227.SetHeight(f.Edit79.Y() + f.Edit79.Height() + 20);
  ShowCurrentMeter(p);
  const std::vector<std::string> notes = FirstMeterNotes(p);
  // The notes are spoken as they are and posted with a leading "1", the same first character
  // kNoMeters carries.
  for (const std::string& note : notes) p.Speak(note);
  std::vector<std::string> shown;
  for (const std::string& note : notes) shown.push_back("1" + note);
  if (!shown.empty()) p.PostNotes(shown);
}

void CloseReadingsMeters(program::Program& p) {
  p.form.Image227.Hide();
  for (MemTable* table : AccountTables(p.tables)) FilterOff(*table);
  // Focus goes back to Edit2 once the box is hidden.
  p.form.Edit2.SetFocus();
}

void AttachReadingsField(program::Program& p) {
  // Down and Enter share this handler, so both post the reading and advance.
  auto post = [&p] { PostReading(p); };
  AttachFieldKeys(p.form.Edit79, {.down = post, .enter = post, .esc = [&p] { CloseReadingsMeters(p); }});
}

}  // namespace tv::cards

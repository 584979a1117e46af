/*
 * Fills and shows the card's sub-panels from the account's rows in the card's tables, setting
 * focKart to each panel's state. The meter and service panels move to their first row, let
 * ShowMeter or ShowService fill the fields, and size the panel under its grid. The chronology and
 * account panels query the database first; the print panel needs only the card's month. For
 * meters, services and account data, OpenMonthShown decides whether the keyboard goes to the first
 * field or the refusal is shown.
 */
#include "cards/card_panels.h"

#include <stdexcept>

#include "billing/charge_run.h"
#include "cards/chronology_reader.h"
#include "cards/meter_grids.h"
#include "cards/meter_panel.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "cards/service_panel.h"
#include "platform/os/workstation_format.h"
#include "program/open_month_write.h"

namespace tv::cards {

namespace {

using tv::form::Edit;

// The grid for n rows is (n+1)*20 + n + 3 high: three services give 4*20+3+3 = 86.
constexpr double kPanelRowHeight = 20;

// An empty code skips the lookup; a code not found in the book also gives empty text.
std::string Name(MemTable& book, const char* key, const std::string& code, const char* name = "name") {
  if (code.empty()) return {};
  return ReferenceName(book, key, code, name).value_or("");
}

// The field block right under the grid, the panel as high as its content.
void PlaceUnder(tv::form::Control& panel, tv::form::Control& grid, tv::form::Control& block) {
  // With the grid at Y 40 and 100 high and the block 50 high, the block moves to 140 and the panel
  // becomes 140+50+10 = 200.
  block.SetY(grid.Y() + grid.Height());
  panel.SetHeight(block.Y() + block.Height() + 10);
}

void RefuseOlderMonth(program::Program& p) { p.Refuse(program::kOlderMonthLocked); }

// The card's month as the print panel's period fields take it: "03.2025".
std::string MonthField(program::Program& p) { return billing::SelectedMonth(p.tables).FirstDay().substr(3); }

}  // namespace

bool OpenMonthShown(program::Program& p) {
  MemTable& periods = p.tables.PERIODMemTable;
  // The open month is PERIODMemTable's last row, so any earlier row is an older month.
  auto hold = periods.Hold();
  return periods.RecNo() == periods.RecordCount();
}

void OpenMeterPanel(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& meters = t.countsMemTable;
  bool any = false;
  {
    auto hold = meters.Hold();
    any = !meters.IsEmpty();
  }
  // With meters, the panel opens in any month on the first meter with focKart "11". With none, it
  // opens empty with focKart "112", but only in the open month. An older month with no meters
  // shows only the refusal.
  if (any) {
    f.StringGrid5.SetRow(0);
    {
      auto hold = meters.Hold();
      meters.First();
    }
    ShowMeter(p);
    SGrid(p);
    f.ImPribor.Show();
    if (OpenMonthShown(p))
      tv::form::FocusSelected(f.Edit32);
    else
      RefuseOlderMonth(p);
    p.g.focKart = "11";
  } else if (OpenMonthShown(p)) {
    ShowMeter(p);
    f.Image65.Hide();
    f.Image63.Show();
    f.Edit2.SetFocus();
    p.g.focKart = "112";
    SGrid(p);
    f.ImPribor.Show();
  } else {
    RefuseOlderMonth(p);
  }
  // Runs on every path, the refusal path included.
  PlaceUnder(f.ImPribor, f.StringGrid5, f.Image66);
}

void OpenServicePanel(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  for (Edit* e : {&f.Edit34, &f.Edit38, &f.Edit39, &f.Edit40, &f.Edit41}) e->Clear();
  MemTable& services = t.kart_uMemTable;
  int n = 0;
  {
    auto hold = services.Hold();
    n = services.RecordCount();
  }
  tv::form::StringGrid& grid = f.StringGrid6;
  if (n > 0) {
    // One heading row plus a row per service.
    grid.SetRowCount(n + 1);
    grid.SetCell(0, 0, "Услуга");
    grid.SetCell(1, 0, "Коэф.");
    grid.SetCell(2, 0, "Норма");
    {
      auto hold = services.Hold();
      services.First();
      grid.SetHeight((n + 1) * kPanelRowHeight + n + 3);
      // After First this is 1, the grid row just under the headings.
      grid.SetRow(services.RecNo());
    }
    ShowService(p);
    p.g.focKart = "31";
    f.Label35.SetText("ТАРИФ/НОРМА НАЙДЕНО " + std::to_string(n));
    f.ImNorm.Show();
    if (OpenMonthShown(p))
      tv::form::FocusSelected(f.Edit41);
    else
      RefuseOlderMonth(p);
  } else if (OpenMonthShown(p)) {
    f.Label35.SetText("ТАРИФ/НОРМА НЕ НАЙДЕНЫ");
    grid.SetHeight(0);
    f.Image83.Show();
    f.Edit2.SetFocus();
    p.g.focKart = "312";
    f.ImNorm.Show();
  } else {
    RefuseOlderMonth(p);
  }
  {
    auto hold = services.Hold();
    // The cursor ends on the first service whichever path was taken.
    if (!services.IsEmpty()) services.First();
  }
  grid.SetShowScrollBars(false);
  PlaceUnder(f.ImNorm, grid, f.Image86);
}

void OpenChronologyPanel(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& hron = p.tables.hronMemTable;
  // Reloaded before reading, so the panel shows the database's rows; each row gives two memo
  // lines, the operation and then the day with its detail.
  ReloadChronology(p);
  std::vector<std::string> lines;
  {
    auto hold = hron.Hold();
    for (hron.First(); !hron.Eof(); hron.Next()) {
      lines.push_back(ColumnText(hron, "oper"));
      lines.push_back(ChronologyDay(ColumnText(hron, "dat")) + ChronologyDetail(hron));
    }
  }
  if (lines.empty()) lines.emplace_back(kNoChronology);
  f.Memo8.SetLines(std::move(lines));
  // Unlike the meter, service and account panels, this one opens in an older month without a
  // refusal.
  p.g.focKart = "41";
  f.Imhron.Show();
  f.Edit2.SetFocus();
  f.Memo8.SetShowScrollBars(false);
}

void ScrollChronology(program::Program& p, double by) {
  tv::form::FloatAnimation& a = p.form.FloatAnimation3;
  // Each scroll starts where the last one stopped: with the stop at 0 and by 10 it runs 0 to 10,
  // and the next runs 10 to 20; a negative by scrolls back.
  a.SetStartValue(a.StopValue());
  a.SetStopValue(a.StopValue() + by);
  a.SetEnabled(true);
  a.Start();
}

void ShowAccountFields(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& a = t.KartMemTable;
  {
    auto hold = a.Hold();
    f.Edit35.SetText(ColumnText(a, "name"));
    f.Edit44.SetText(ColumnText(a, "adr"));
    f.Edit36.SetText(Name(t.NPMemTable, "id", ColumnText(a, "np")));
    f.Edit37.SetText(Name(t.UlMemTable, "kod", ColumnText(a, "kod_ul")));
    f.Edit46.SetText(ColumnText(a, "dom"));
    f.Edit47.SetText(ColumnText(a, "korp"));
    f.Edit48.SetText(ColumnText(a, "kv"));
    f.Edit49.SetText(ColumnText(a, "n_tel"));
    f.Edit52.SetText(ColumnText(a, "UF"));
    // A budget, area or controller that is set but missing from its book says so.
    auto known = [](MemTable& book, const std::string& code) {
      if (code.empty()) return std::string();
      return ReferenceName(book, "id", code).value_or("Неизвестен!");
    };
    f.Edit42.SetText(known(t.RaionMemTable, ColumnText(a, "raion")));
    f.Edit43.SetText(known(t.routeMemTable, ColumnText(a, "raute")));
    f.Edit45.SetText(known(t.KontMemTable, ColumnText(a, "kont")));
    f.Edit50.SetText(ColumnText(a, "k_chel"));
    f.Edit51.SetText(ColumnText(a, "data_r"));
    f.Edit53.SetText(ColumnText(a, "Uname"));
    f.Memo3.SetText(ColumnText(a, "UnameAll"));
    f.Memo4.SetText(ColumnText(a, "Uadres"));
    f.Edit54.SetText(ColumnText(a, "inn"));
    f.Edit55.SetText(ColumnText(a, "kpp"));
    f.Edit56.SetText(ColumnText(a, "rc"));
    f.Memo5.SetText(ColumnText(a, "bank"));
    f.Edit59.SetText(ColumnText(a, "dog"));
    // A legal entity gets the taller panel and frame: 666 and 722 against 370 and 420.
    const bool legal = ColumnText(a, "UF") == kLegalEntity;
    f.Image100.SetHeight(legal ? 666 : 370);
    f.ImLS.SetHeight(legal ? 722 : 420);
  }
}

void OpenAccountPanel(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  std::string kod;
  {
    auto hold = t.KartMemTable.Hold();
    // The identity row is looked up by the account's kod column, not its ID.
    kod = ColumnText(t.KartMemTable, "kod");
  }
  ShowAccountFields(p);

  MemTable& fias = t.FiasMemTable;
  {
    auto hold = fias.Hold();
    // Closed and refilled from a fresh query; the cursor is released once its rows are in.
    fias.Close();
    auto cursor = p.db.PassTable.Open({"SELECT * FROM Fias where Id=?", {Value(kod)}});
    fias.LoadFrom(*cursor);
    cursor.reset();
    fias.First();
    // With no identity row, every identity field is cleared rather than keeping the previous
    // account's text.
    const bool found = !fias.IsEmpty();
    auto identity = [&](const char* field) { return found ? ColumnText(fias, field) : std::string(); };
    f.Edit133.SetText(identity("pasp"));
    f.Edit135.SetText(identity("els"));
    f.Edit134.SetText(identity("fias"));
    f.Edit132.SetText(identity("inn"));
    f.Edit131.SetText(identity("snils"));
  }
  p.g.focKart = "51";
  f.ImLS.Show();
  if (OpenMonthShown(p))
    tv::form::FocusSelected(f.Edit35);
  else
    RefuseOlderMonth(p);
}

void OpenPrintPanel(program::Program& p) {
  program::TForm1& f = p.form;
  const std::string month = MonthField(p);
  // Both period fields start on the card's month; the print panel opens in any month.
  f.Edit58.SetText(month);
  f.Edit57.SetText(month);
  for (tv::form::Image* i : {&f.Image128, &f.Image134, &f.Image136, &f.Image138, &f.Image140, &f.Image130,
                             &f.Image124, &f.Image126, &f.Image132, &f.Image142})
    i->Hide();
  p.g.focKart = "61";
  f.ImPrint.Show();
  tv::form::FocusSelected(f.Edit58);
}

}  // namespace tv::cards

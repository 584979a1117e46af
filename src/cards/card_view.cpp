/*
 * Draws the parts of an account's card from KartMemTable's current row and the card's tables: the
 * header labels, the chart's fill and the gf text, the services, balance and meter grids, the
 * month label and the menu highlight. FilterToAccount narrows each detail table to the account's
 * ID before a grid reads it. FillServicesGrid places itself by the meter grid's height at the time
 * of the call.
 */
#include "cards/card_view.h"

#include "billing/charge_run.h"
#include "cards/card_trend.h"
#include "cards/meter_grids.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

namespace {

constexpr double kViewRowHeight = 20;
constexpr double kBalanceBlockLimit = 350;


// One header row plus the data rows at 20 each, then one more per row and 3 more: three rows give
// 4 * 20 + 3 + 3 = 86.
double GridHeight(int rows) { return (rows + 1) * kViewRowHeight + rows + 3; }

}  // namespace

void FilterToAccount(MemTable& table, const std::string& id) {
  auto hold = table.Hold();
  table.SetFiltered(false);
  table.SetFilter(billing::AccountFilter(id));
  table.SetFiltered(true);
}

void ShowHeaderLabels(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& a = t.KartMemTable;
  auto hold = a.Hold();
  f.L1.SetText("ЛИЦЕВОЙ СЧЕТ № " + ColumnText(a, "kod"));
  f.L2.SetText(ColumnText(a, "name"));
  f.L3.SetText(ColumnText(a, "adr"));

  const std::string kont = ColumnText(a, "kont");
  // An empty kont skips the lookup; an empty kont and an unmatched one both show Неизвестен!.
  const auto controller = kont.empty() ? std::nullopt : ReferenceName(t.KontMemTable, "ID", kont);
  f.L4.SetText("Кол-во проживающих: " + ColumnText(a, "k_chel") + ".  Контролер: " +
               (controller ? *controller : std::string("Неизвестен!")));

  std::string l5;
  if (const std::string raion = ColumnText(a, "raion"); !raion.empty()) {
    const auto budget = ReferenceName(t.RaionMemTable, "ID", raion);
    // Each part appears only when its code is set. Raion X and area Y give "Район: X.  Участок:
    // Y", with two blanks between them, and both empty leave L5 empty.
    l5 = budget ? "Район: " + *budget + ". " : "Район: Неизвестен! ";
  }
  if (const std::string raute = ColumnText(a, "raute"); !raute.empty()) {
    const auto area = ReferenceName(t.routeMemTable, "ID", raute);
    l5 += area ? " Участок: " + *area : " Участок: Неизвестен!";
  }
  f.L5.SetText(l5);

  const std::string phone = ColumnText(a, "n_tel");
  f.L6.SetText(phone.empty() ? "Телефон: Неизвестен!" : "Телефон: " + phone);
}

void ShowChartColour(program::Program& p) {
  std::string graf;
  {
    MemTable& a = p.tables.KartMemTable;
    auto hold = a.Hold();
    const Field field = a.FieldByName("GRAF");
    // A Null history counts as twelve zeros, whose trend 0 is not below zero, so the fill stays
    // light cyan.
    graf = field.IsNull() ? std::string(kEmptyHistory) : field.AsString();
  }
  // gf is set before the trend can throw, so even a history with a non-number month reaches
  // PaintAccountChart, which takes such a value as 0.
  p.g.gf = graf;
  p.form.PlotGrid2.SetLineFill(ConsumptionTrend(graf) < 0 ? tv::form::colors::Red : tv::form::colors::LightCyan);
}

void FillServicesGrid(program::Program& p) {
  program::TForm1& f = p.form;
  tv::form::StringGrid& meters = f.StringGrid2;
  tv::form::StringGrid& services = f.StringGrid3;
  // Image46 sits 10 below the meter grid as it is now, and the services grid sits right under it
  // at the meter grid's width.
  f.Image46.SetPosition(f.Image45.X(), meters.Y() + meters.Height() + 10);
  services.SetPosition(f.Image46.X(), f.Image46.Y() + f.Image46.Height());
  services.SetWidth(meters.Width());

  services.ClearCells();
  MemTable& rows = p.tables.kart_uMemTable;
  int n = 0;
  {
    auto hold = rows.Hold();
    FilterToAccount(rows, ColumnText(p.tables.KartMemTable, "ID"));
    n = rows.RecordCount();
  }
  if (n > 0) {
    // One header row sits above the n service rows: two services give 3 rows and a height of 65.
    services.SetRowCount(n + 1);
    services.SetCell(0, 0, "Услуга");
    services.SetCell(1, 0, "Коэф.");
    services.SetCell(2, 0, "Норма");
    services.SetHeight(GridHeight(n));
    f.Label35.SetText("ТАРИФ/НОРМА НАЙДЕНО " + std::to_string(n));
  } else {
    f.Label35.SetText("ТАРИФ/НОРМА НЕ НАЙДЕНЫ");
    // With no services the grid takes no height, so the tariff label lands 10 below the grid's
    // top.
    services.SetHeight(0);
  }
  services.SetShowScrollBars(false);
  f.LabelTar.SetPosition(services.X() + 1, services.Y() + services.Height() + 10);
  f.LabelTar.SetWidth(services.Width());
}

void LayOutBalanceAndMeters(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  const std::string id = ColumnText(t.KartMemTable, "ID");

  tv::form::StringGrid& balance = f.StringGrid1;
  balance.SetShowScrollBars(false);
  for (MemTable* table : {&t.saldoMemTable, &t.nachMemTable, &t.PlatMemTable}) FilterToAccount(*table, id);
  // Column 1 takes the width column 0 leaves, less 8.
  balance.SetColumnWidth(1, balance.Width() - balance.Column(0).width - 8);
  double height = 23;
  // The height is 23 unless the balance grid and Imlo together would pass 350: with Imlo 340 high,
  // the grid gets 10.
  if (height + f.Imlo.Height() > kBalanceBlockLimit) height = kBalanceBlockLimit - f.Imlo.Height();
  balance.SetHeight(height);
  f.Imlo.SetPosition(balance.X(), balance.Y() + balance.Height());
  f.Imlo.SetWidth(balance.Width());

  tv::form::StringGrid& meters = f.StringGrid2;
  meters.SetShowScrollBars(false);
  meters.SetColumnWidth(3, meters.Width() - meters.Column(2).width - meters.Column(1).width - meters.Column(0).width);
  meters.ClearCells();
  FilterToAccount(t.countsMemTable, id);
  // SGrid writes the caption, the header row and the height from the account's meters.
  SGrid(p);
}

void ShowCardMonth(program::Program& p) {
  const data::PeriodCode month = billing::SelectedMonth(p.tables);
  p.form.Label33.SetText(os::FormatDateTime("mmmm yyyy", std::chrono::year_month_day{
                                                              std::chrono::year{month.Year()},
                                                              std::chrono::month{static_cast<unsigned>(month.Month())},
                                                              std::chrono::day{1}}));
}

void ShowMenuHighlight(program::TForm1& f, char item) {
  tv::form::Image* const highlights[] = {&f.Image35, &f.Image38, &f.Image39, &f.Image41,
                                         &f.Image40, &f.Image37, &f.Image43, &f.Image44};
  // Codes '1' to '8' pick the array's entries in order, not by image number, so '5' shows Image40;
  // any other code hides all eight.
  for (int i = 0; i < 8; ++i) highlights[i]->SetVisible(item == '1' + i);
}

}  // namespace tv::cards

/*
 * Wires the keys of the bulk readings screen "2171" into the dispatcher and carries out its Esc
 * exit. The arrow and page keys move the account cursor through cards::MoveReadingsAccount, but
 * only while the meter box Image227 is hidden. Enter opens the account's meters, and Esc runs
 * LeaveReadingsScreen. Leaving checks the period field, selects the open month again, and reloads
 * the meters and charges tables with their twins from that month's tables. Focus then returns to
 * the readings-posting menu item.
 */
#include "panels/readings_screen.h"

#include "cards/bulk_readings.h"
#include "data/period_code.h"
#include "data/selected_month.h"
#include "panels/period_field.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::panels {
namespace vk = tv::form::vk;

namespace {

constexpr const char* kScreen = "2171";
constexpr int kPage = 10;

// The table and its twin read anew from the month's table.
void Reload(program::Program& p, MemTable& table, MemTable& twin, const std::string& name) {
  // Filtering is switched off before each load so that table and twin both hold every row. The
  // twin is copied from the freshly loaded table instead of querying the database a second time.
  auto cursor = p.db.PassTable.Open({"SELECT * FROM " + name, {}});
  auto hold = table.Hold();
  table.SetFiltered(false);
  table.LoadFrom(*cursor);
  auto twin_hold = twin.Hold();
  twin.SetFiltered(false);
  twin.CopyFrom(table);
}

}  // namespace

void LeaveReadingsScreen(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  // A false result means the text was no month; this sets the wrong-period message on top of what
  // SetPeriod already did to the field.
  if (!SetPeriod(p, f.Edit71, PeriodField::Individuals)) p.g.mes = kWrongPeriod;
  // The open month is selected after the typed one, so whatever SetPeriod chose is replaced. The
  // code it returns names the counts and nach tables reloaded below.
  const data::PeriodCode open = [&t] {
    auto hold = t.PERIODMemTable.Hold();
    return data::SelectOpenPeriod(t.PERIODMemTable);
  }();
  f.Image227.Hide();
  f.Edit2.SetFocus();
  Reload(p, t.countsMemTable, t.countstMemTable, open.Table("counts"));
  Reload(p, t.nachMemTable, t.nachtMemTable, open.Table("nach"));
  p.g.focus = program::menu::kIndReadingsPosting;
  f.Imgridpok.Hide();
}

void AttachReadingsScreen(program::Program& p, dispatch::Dispatcher& d) {
  using dispatch::FormKeySlot;
  using dispatch::KeyPress;
  auto on_screen = [&p] { return p.g.focus == kScreen; };
  // While the meter box is open the accounts stay where they are: its readings belong to the account shown.
  auto on_grid = [&p] { return p.g.focus == kScreen && !p.form.Image227.Visible(); };
  struct Move {
    const char* name;
    int key;
    int step;
  };
  // Each entry pairs a key with a signed step: Page Down moves kPage (10) accounts forward, Page
  // Up 10 back.
  for (const Move& m : {Move{"Down", vk::Down, 1}, Move{"Up", vk::Up, -1}, Move{"Page Down", vk::PageDown, kPage},
                        Move{"Page Up", vk::PageUp, -kPage}}) {
    d.form_blocks.Add(FormKeySlot::BulkReadings, {std::string("readings: ") + m.name + " moves through the accounts", m.key,
                                                 on_grid, [&p, step = m.step](KeyPress&) { cards::MoveReadingsAccount(p, step); }});
  }
  d.form_blocks.Add(FormKeySlot::BulkReadings, {"readings: Enter opens the account's meters", vk::Enter, on_screen,
                                               [&p](KeyPress&) { cards::OpenReadingsMeters(p); }});
  d.form_blocks.Add(FormKeySlot::BulkReadings, {"readings: Esc checks the period and returns to the menu", vk::Esc,
                                               on_screen, [&p](KeyPress&) { LeaveReadingsScreen(p); }});
  cards::AttachReadingsField(p);
}

}  // namespace tv::panels

#include "cards/account_search.h"

#include <algorithm>
#include <stdexcept>

#include "cards/card_open.h"
#include "cards/filter_parts.h"
#include "cards/name_lists.h"
#include "platform/form/keys.h"
#include "platform/memtable/memtable_error.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {
namespace vk = tv::form::vk;

namespace {

constexpr const char* kAddressOrder = "npi;uli;domi;korp;kvi";
constexpr int kPageRows = 10;
constexpr double kListRowHeight = 20;
constexpr double kListMargin = 40;

std::string Equal(std::string_view column, const std::string& field) {
  return field.empty() ? std::string() : " AND " + std::string(column) + "=" + QuoteFilterText(field);
}

std::string Bound(std::string_view op, const std::string& field) {
  return field.empty() ? std::string() : " AND saldo" + std::string(op) + QuoteFilterText(field);
}

// A balance as the list shows it: two decimals.
std::string Money(const Value& v) { return os::FormatFloat("0.00", v.AsNumber().value_or(0)); }

}  // namespace

std::vector<int> GridFields(const tv::form::StringGrid& grid, MemTable& accounts) {
  std::vector<int> columns;
  for (const auto& column : grid.Columns()) {
    int index = -1;
    for (int c = 0; c < accounts.FieldCount(); ++c)
      if (text::EqualNoCase(accounts.Fields(c).FieldName(), column.name)) index = c;
    columns.push_back(index);
  }
  return columns;
}

namespace {

// The hidden column of the list that holds each row's account id: the rows shown, their refresh and the
// account Enter opens all go by it, whatever the account table's filter and cursor are by then.
constexpr const char* kIdColumn = "ID";

int IdColumn(const tv::form::StringGrid& grid) {
  const int c = grid.ColumnIndex(kIdColumn);
  if (c < 0) throw std::logic_error("the account list has no id column");
  return c;
}

void SetListCell(tv::form::StringGrid& grid, int c, int row, const Value& v) {
  grid.SetCell(c, row, c == grid.ColumnIndex("SALDO") ? Money(v) : v.AsText());
}

// The rows from..to (exclusive) of the list from the filtered accounts in their order: the search's result.
void FillListRows(tv::form::StringGrid& grid, MemTable& accounts, int from, int to) {
  const std::vector<int> columns = GridFields(grid, accounts);
  to = std::min({to, grid.RowCount(), accounts.RecordCount()});
  for (int row = std::max(0, from); row < to; ++row)
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      if (columns[c] >= 0) SetListCell(grid, c, row, accounts.At(row + 1, columns[c]));
}

}  // namespace

void ListAccounts(program::TForm1& f, MemTable& accounts, const SearchTotals& totals) {
  tv::form::StringGrid& grid = f.Grid1;
  grid.ClearCells();
  grid.SetColumnVisible(IdColumn(grid), false);
  grid.SetRowCount(totals.found);
  FillListRows(grid, accounts, 0, totals.found);
  grid.SetRow(totals.found > 0 ? 0 : -1);
  // As high as its rows, but never past the chart box it lies on; as wide as its shown columns.
  double height = kListRowHeight * totals.found + kListMargin + f.Labgrid.Height();
  if (height > f.graf.Height()) height = f.graf.Height() - 10;
  const auto width_of = [&grid](const char* name) { return grid.Column(grid.ColumnIndex(name)).width; };
  f.ImGrid.SetSize(width_of("ADR") + 15 + width_of("NAME") + width_of("KOD") + width_of("SALDO") + 100, height);
  // Over the search panel, 5 units in from the chart box's top-left corner.
  f.ImGrid.SetPosition(f.graf.X() + 5, f.graf.Y() + 5);
}

void RefreshListedAccounts(program::TForm1& f, MemTable& accounts) {
  tv::form::StringGrid& grid = f.Grid1;
  if (!grid.Showing() || grid.RowCount() == 0) return;
  const int id_column = IdColumn(grid);
  // The shown columns the table has, read by each row's account id whatever the table's filter.
  std::vector<int> shown;
  std::string names;
  const std::vector<int> columns = GridFields(grid, accounts);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    if (columns[c] < 0 || c == id_column) continue;
    shown.push_back(c);
    names += (names.empty() ? "" : ";") + grid.Column(c).name;
  }
  if (shown.empty()) return;
  // Only the rows on screen: a payment, a saved panel or a recomputation shows without copying the whole list.
  const int top = std::max(0, grid.TopRow());
  const int rows = static_cast<int>(grid.Height() / std::max(1.0, grid.RowHeight())) + 1;
  for (int row = top; row < std::min(top + rows, grid.RowCount()); ++row) {
    const std::string& id = grid.Cells(id_column, row);
    if (id.empty()) continue;
    const auto found = accounts.RowsWhere(kIdColumn, {Value(id)}, names);
    if (found.empty()) continue;  // gone from the month (deleted): the row keeps what it showed
    for (size_t i = 0; i < shown.size(); ++i) SetListCell(grid, shown[i], row, found.front()[i]);
  }
}

std::string ListedAccountId(const program::TForm1& f) {
  const tv::form::StringGrid& grid = f.Grid1;
  const int row = grid.Row();
  if (row < 0 || row >= grid.RowCount()) return {};
  return grid.Cells(IdColumn(grid), row);
}

bool SelectListedAccount(program::Program& p) {
  const std::string id = ListedAccountId(p.form);
  if (id.empty()) return false;
  MemTable& accounts = p.tables.KartMemTable;
  auto hold = accounts.Hold();
  if (!accounts.Active()) return false;
  if (!accounts.IsEmpty() && accounts.FieldByName(kIdColumn).AsString() == id) return true;
  if (accounts.Locate(kIdColumn, {Value(id)})) return true;
  // An edit on the card took the account out of the search's filter: the list keeps it, the table shows
  // every account so that its cursor can stand on it.
  accounts.SetFiltered(false);
  return accounts.Locate(kIdColumn, {Value(id)});
}

void DropListedAccount(program::Program& p, const std::string& id) {
  tv::form::StringGrid& grid = p.form.Grid1;
  const int id_column = IdColumn(grid);
  const int count = grid.RowCount();
  int gone = -1;
  for (int row = 0; row < count && gone < 0; ++row)
    if (grid.Cells(id_column, row) == id) gone = row;
  if (gone < 0) return;
  for (int row = gone; row + 1 < count; ++row)
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, row, grid.Cells(c, row + 1));
  for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, count - 1, "");
  grid.SetRowCount(count - 1);
  RecountListSummary(p.form, p.tables.KartMemTable);
  grid.SetRow(count == 1 ? -1 : std::min(gone, count - 2));
  SelectListedAccount(p);
}

void RecountListSummary(program::TForm1& f, MemTable& accounts) {
  const tv::form::StringGrid& grid = f.Grid1;
  const int id_column = IdColumn(grid);
  SearchTotals totals;
  totals.found = grid.RowCount();
  // Each listed account by its id, whatever the table's filter: a hash lookup a row, never a pass per row.
  for (int row = 0; row < totals.found; ++row) {
    const auto found = accounts.RowsWhere(kIdColumn, {Value(grid.Cells(id_column, row))}, "k_chel;saldo");
    if (found.empty()) continue;
    totals.residents += found.front()[0].AsNumber().value_or(0);
    totals.debt += std::max(0.0, found.front()[1].AsNumber().value_or(0));
  }
  f.Labgrid.SetText(SearchSummary(totals));
}

namespace {

void HideCommandHighlights(program::TForm1& f) {
  f.Image18.Hide();
  f.Image20.Hide();
}

}  // namespace

SearchFields ReadSearchFields(const program::TForm1& f) {
  return {.account = f.Edit3.Text(),
          .owner = f.Edit9.Text(),
          .settlement = f.Edit8.Text(),
          .street = f.Edit4.Text(),
          .house = f.Edit5.Text(),
          .building = f.Edit6.Text(),
          .flat = f.Edit7.Text(),
          .budget = f.Edit10.Text(),
          .area = f.Edit11.Text(),
          .controller = f.Edit12.Text(),
          .residents = f.Edit13.Text(),
          .service = f.Edit14.Text(),
          .amenity = f.Edit15.Text(),
          .balance_from = f.Edit16.Text(),
          .balance_to = f.Edit17.Text(),
          .with_meter = f.CheckBox1.IsChecked(),
          .without_meter = f.CheckBox2.IsChecked()};
}

std::string SearchFilter(data::Tables& t, const SearchFields& f) {
  // Every id of every matching budget, area and controller: the list is a set, never cut short.
  return Joined(Equal("kod", f.account) + Beginning("name", f.owner) + Beginning("npi", f.settlement) +
                Beginning("uli", f.street) + Alternatives(t.RaionMemTable, "id", f.budget, "raion", false) +
                Alternatives(t.routeMemTable, "id", f.area, "raute", true) +
                Alternatives(t.KontMemTable, "id", f.controller, "kont", false) +
                NormCondition(t.udobMemTable, f.amenity) + ChargeKindCondition(t.vid_nachisMemTable, f.service) +
                Pattern("dom", f.house) + Beginning("korp", f.building) + Equal("kvi", f.flat) +
                Equal("k_chel", f.residents) + MeterCondition(f.with_meter, f.without_meter) +
                Bound(">=", f.balance_from) + Bound("<=", f.balance_to));
}

SearchTotals FindAccounts(MemTable& accounts, const std::string& filter) {
  // Set while the old filter may still be on: a text that cannot be applied leaves the old list in place.
  accounts.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = true});
  if (accounts.IndexFieldNames() != kAddressOrder || !accounts.IndexesActive()) {
    accounts.SetIndexesActive(false);
    accounts.SetIndexFieldNames(kAddressOrder);
    accounts.SetIndexesActive(true);
  }
  accounts.SetFilter(filter);
  if (!accounts.Filtered()) accounts.SetFiltered(true);
  SearchTotals totals;
  totals.found = accounts.RecordCount();
  int residents = -1, saldo = -1;
  for (int c = 0; c < accounts.FieldCount(); ++c) {
    if (text::EqualNoCase(accounts.Fields(c).FieldName(), "k_chel")) residents = c;
    if (text::EqualNoCase(accounts.Fields(c).FieldName(), "saldo")) saldo = c;
  }
  for (int rec = 1; rec <= totals.found; ++rec) {
    if (residents >= 0) totals.residents += accounts.At(rec, residents).AsNumber().value_or(0);
    const double balance = saldo >= 0 ? accounts.At(rec, saldo).AsNumber().value_or(0) : 0;
    if (balance > 0) totals.debt += balance;
  }
  accounts.First();
  return totals;
}

std::string SearchSummary(const SearchTotals& t) {
  if (t.found == 0) return "Не найдено!";
  std::string residents = Value(t.residents).AsText();
  std::replace(residents.begin(), residents.end(), '.', ',');
  return "Найдено лицевых счетов " + std::to_string(t.found) + ". Количество проживающих " + residents +
         ". Общая сумма долга " + os::FormatFloat("0.00", t.debt) + ".";
}

// A job handed over stays in focusPr (marked while it runs) until the worker has ended it; a message
// waiting to be shown does not count.
bool JobRunning(program::Program& p) { return !p.g.focusPr.Empty() || p.jobs.Waiting() > 0; }

void OpenSearchPanel(program::Program& p) {
  auto& f = p.form;
  f.poisk.SetHeight(kPlainPanelHeight);
  f.poisk.Show();
  // The search panel and its list lie over the top of the start summary: it goes while they are up,
  // rather than showing half its lines.
  f.vizar.Hide();
  p.g.focus = "11";
  HideCommandHighlights(f);
  f.Edit3.SetFocus();
  f.Image22.SetPicture(f.Image34.Picture());
  for (tv::form::Edit* e : {&f.Edit3, &f.Edit8, &f.Edit4, &f.Edit5, &f.Edit6, &f.Edit7, &f.Edit9, &f.Edit10, &f.Edit11,
                            &f.Edit12, &f.Edit13, &f.Edit14, &f.Edit15, &f.Edit16, &f.Edit17})
    e->SetText("");
  f.CheckBox1.SetIsChecked(false);
  f.CheckBox2.SetIsChecked(false);
}

void CloseSearchPanel(program::Program& p) {
  p.form.poisk.Hide();
  p.form.vizar.Show();
  p.g.focus = "1";
  p.form.Edit2.SetFocus();
}

void SearchCursorTo(program::Program& p, tv::form::Control& field) {
  HideCommandHighlights(p.form);
  field.SetFocus();
}

void SearchCursorTo(program::Program& p, SearchCommand command) {
  HideCommandHighlights(p.form);
  (command == SearchCommand::Find ? p.form.Image18 : p.form.Image20).Show();
  p.form.Edit2.SetFocus();
}

std::optional<SearchCommand> SearchCommandUnderCursor(const program::Program& p) {
  if (!p.form.poisk.Visible() || !p.form.Edit2.IsFocused()) return std::nullopt;
  if (p.form.Image18.Visible()) return SearchCommand::Find;
  if (p.form.Image20.Visible()) return SearchCommand::More;
  return std::nullopt;
}

bool SearchCursorOn(const program::Program& p, const tv::form::Control& field) {
  return p.form.poisk.Visible() && field.IsFocused();
}

void ToggleExtendedSearch(program::Program& p) {
  auto& f = p.form;
  const bool extend = f.poisk.Height() == kPlainPanelHeight;
  f.poisk.SetHeight(extend ? kExtendedPanelHeight : kPlainPanelHeight);
  f.Image22.SetPicture((extend ? f.Image33 : f.Image34).Picture());
  p.g.focus = extend ? "12" : "11";
}

void RunSearch(program::Program& p) {
  auto& f = p.form;
  const std::string filter = SearchFilter(p.tables, ReadSearchFields(f));
  SearchTotals totals;
  try {
    totals = FindAccounts(p.tables.KartMemTable, filter);
  } catch (const tv::FilterError&) {
    p.g.mes = kWrongValue;
    return;
  }
  HideCommandHighlights(f);  // the list has the keys now; Esc puts the cursor back on "Найти"
  f.Labgrid.SetText(SearchSummary(totals));
  ListAccounts(f, p.tables.KartMemTable, totals);
  if (totals.found == 0) p.Refuse(kNothingFound);
  f.ImGrid.Show();
  f.Edit2.SetFocus();
  for (MemTable* book : {&p.tables.NPMemTable, &p.tables.routeMemTable, &p.tables.RaionMemTable,
                         &p.tables.UlMemTable, &p.tables.KontMemTable})
    book->SetFiltered(false);
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2) + "1"; });
}

void MoveListRow(program::Program& p, int key) {
  tv::form::StringGrid& grid = p.form.Grid1;
  const int count = grid.RowCount();
  if (count == 0) return;
  int row = std::max(0, grid.Row());
  switch (key) {
    case vk::Up: row -= 1; break;
    case vk::Down: row += 1; break;
    case vk::PageUp: row -= kPageRows; break;
    case vk::PageDown: row += kPageRows; break;
    default: return;
  }
  grid.SetRow(std::clamp(row, 0, count - 1));
  SelectListedAccount(p);
}

bool OpenListedAccount(program::Program& p) { return SelectListedAccount(p) && OpenCard(p); }

void CloseAccountList(program::Program& p) {
  p.form.ImGrid.Hide();
  SearchCursorTo(p, SearchCommand::Find);
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2); });
}

}  // namespace tv::cards

/*
 * Handles the service panel's keys, display, save and delete for rows of kart_uMemTable.
 * ShowService copies the row under the cursor into Edit34, Edit38, Edit39, Edit40 and Edit41, and
 * AddService appends a keyless row in memory. SaveService checks the fields, picks the norm and
 * kind, rebuilds the account's token string through TokensWith, and hands an update or insert plus
 * WriteTokens to WriteServices. DeleteService first checks the kind's opening balance. When
 * WriteServices does not return Written, ShowStoredServices redraws from the stored rows.
 * p.g.focKart records where the keyboard is: "31" while editing, trimmed by Leave and Close.
 */
#include "cards/service_panel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "billing/charge_run.h"
#include "cards/card_panels.h"
#include "cards/card_write.h"
#include "cards/field_keys.h"
#include "cards/meter_grids.h"
#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "cards/service_tokens.h"
#include "cards/service_write.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

using tv::form::Edit;

// Accepted by both date fields and the coefficient: digits plus either decimal separator.
constexpr const char* kServiceDigits = "1234567890.,";
// A list of kLongList items or more is shown at this fixed height. A shorter one gets
// kServiceRowHeight per item, so 4 items are 80 high.
constexpr double kServiceListHeight = 200;
constexpr int kLongList = 10;
constexpr double kServiceRowHeight = 20;
// The current time in this format is the first candidate key for an inserted row; FreeKey then
// makes it unused in kart_u.
constexpr const char* kKeyFormat = "hhmmsszzzddmmyy";
constexpr const char* kPositiveBalance = "Для удаления услуги входящее сальдо должно быть нулевым.";
constexpr const char* kNoNorm = "Услуга не выбрана из справочника: строка не сохранена.";

struct Norm {
  std::string kod, kind, name;
};

// Finds a norm by its displayed name in udobMemTable. Returns nullopt when no name matches, and
// the kind is empty when the matching row gives no pr_nach.
std::optional<Norm> NormNamed(data::Tables& t, const std::string& name) {
  const auto kod = ReferenceName(t.udobMemTable, "name", name, "kod");
  if (!kod) return std::nullopt;
  return Norm{*kod, ReferenceName(t.udobMemTable, "name", name, "pr_nach").value_or(""), name};
}

// The meter number of "Прибор учета": the text before its first blank, empty without one.
std::string MeterHead(const std::string& text) {
  // The inverse of ServiceMeterText's "link kind" form: "17 kind" gives back the link "17". A
  // typed value without a blank gives an empty link.
  const auto blank = text.find(' ');
  return blank == std::string::npos ? std::string() : text.substr(0, blank);
}

void Leave(program::Program& p) {
  // Keeps two characters of focKart and appends "1", so "31" becomes "311".
  p.g.focKart.Update([](std::string& k) { k = k.substr(0, 2) + "1"; });
  p.form.Edit2.SetFocus();
  p.form.Image81.Show();
}

void Headers(tv::form::StringGrid& grid) {
  grid.SetCell(0, 0, "Услуга");
  grid.SetCell(1, 0, "Коиф.");
  grid.SetCell(2, 0, "Норма");
}

void ClearServiceGrid(program::TForm1& f) {
  tv::form::StringGrid& grid = f.StringGrid3;
  // Row 0 is left alone and the headers are then written again, so the grid ends with headers
  // only.
  for (int r = 1; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, r, "");
  Headers(grid);
}

// Both service grids one row per service, the field block under the panel's grid.
void SizeServiceGrids(program::Program& p) {
  program::TForm1& f = p.form;
  int n = 0;
  {
    auto hold = p.tables.kart_uMemTable.Hold();
    n = p.tables.kart_uMemTable.RecordCount();
  }
  for (tv::form::StringGrid* g : {&f.StringGrid3, &f.StringGrid6}) {
    // One header row plus n service rows, at 20 per row plus 10: three services give 4 rows and a
    // height of 90.
    g->SetRowCount(n + 1);
    g->SetHeight((n + 1) * kServiceRowHeight + 10);
  }
  f.Label35.SetText("ТАРИФ/НОРМА НАЙДЕНО " + std::to_string(n));
  // Image86 is moved under StringGrid6, then ImNorm is stretched to hold it with 10 to spare. The
  // order matters because the second line reads the first's result.
  f.Image86.SetY(f.StringGrid6.Y() + f.StringGrid6.Height());
  f.ImNorm.SetHeight(f.Image86.Y() + f.Image86.Height() + 10);
}

void OpenNormList(program::Program& p) {
  data::Tables& t = p.tables;
  // The kind of the row under the cursor. A row from AddService has only ID set, so its kind is
  // empty and every norm is offered.
  const std::string kind = RowText(t.kart_uMemTable, "pr_nach");
  const std::vector<std::string> names = ColumnTexts(t.udobMemTable, "name");
  const std::vector<std::string> kinds = ColumnTexts(t.udobMemTable, "pr_nach");
  std::vector<std::string> items;
  // A stored row keeps its charge kind: only norms of that kind are offered.
  for (size_t r = 0; r < names.size(); ++r)
    if (kind.empty() || (r < kinds.size() && kinds[r] == kind)) items.push_back(names[r]);
  const double height = items.size() >= kLongList ? kServiceListHeight : kServiceRowHeight * static_cast<double>(items.size());
  OpenPanelList(p, p.form.Image97, p.form.ListBox3, p.form.Edit34, std::move(items), "4", height);
}

void OpenMeterList(program::Program& p) {
  data::Tables& t = p.tables;
  std::vector<std::string> items;
  for (const std::string& link : ColumnTexts(t.countsMemTable, "pr_nach"))
    if (std::string text = ServiceMeterText(t, link); !text.empty()) items.push_back(std::move(text));
  // With no meters on the account, no list opens and the keyboard goes straight to the start date.
  if (ColumnTexts(t.countsMemTable, "pr_nach").empty()) {
    tv::form::FocusSelected(p.form.Edit39);
    return;
  }
  const double height = items.size() >= kLongList ? kServiceListHeight : kServiceRowHeight * static_cast<double>(items.size());
  OpenPanelList(p, p.form.Image97, p.form.ListBox3, p.form.Edit38, std::move(items), "5", height);
}

// What a save writes: the row's values after the fields.
struct ServiceValues {
  std::string kod, kind, start, end, koif, head;
};

// Compares the five written values. The charge kind is left out because it comes with the norm.
bool SameAsStored(MemTable& services, const ServiceValues& v) {
  return RowText(services, "kod_ud") == v.kod && RowText(services, "data_n") == v.start &&
         RowText(services, "data_k") == v.end && RowText(services, "prib") == v.head &&
         RowText(services, "koif") == v.koif;
}

// The token string the account has with the current row holding v (or without it).
std::optional<std::string> TokensWith(program::Program& p, const ServiceValues* v) {
  MemTable& services = p.tables.kart_uMemTable;
  // Built from every kart_u row in memory, including an unsaved keyless one, so positions match
  // RecNo.
  std::vector<billing::ServiceRow> rows = AccountServiceRows(p.tables);
  int current = 0;
  {
    auto hold = services.Hold();
    current = services.RecNo();
  }
  // RecNo is 1-based. For example, with three rows and the cursor on 2, a delete leaves rows 1 and
  // 3, while a save replaces row 2's kind and norm with v's.
  if (current >= 1 && current <= static_cast<int>(rows.size())) {
    if (v)
      rows[current - 1] = {.pr_nach = v->kind, .kod_ud = v->kod};
    else
      rows.erase(rows.begin() + (current - 1));
  }
  std::string tokens = billing::ServiceTokens(rows);
  // Refused before any write; every caller returns on nullopt.
  if (tokens.size() > billing::kServiceTokensWidth) {
    p.Refuse(TooManyServicesText());
    return std::nullopt;
  }
  return tokens;
}

void WriteTokens(program::Program& p, const std::string& tokens, const std::string& account) {
  // The token string goes into the account's row of the selected month's kart table, inside the
  // caller's transaction.
  p.runner.ExecSQL({"update " + billing::SelectedMonth(p.tables).Table("kart") + " set udob = ? where Id = ?",
                    {tokens, account}});
}

std::string ChangeText(program::TForm1& f) {
  return "Изменено значение удобства " + f.Edit34.Text() + ": дата нач. " + f.Edit39.Text() + ", срок  до " +
         f.Edit40.Text() + ", коиф. " + f.Edit41.Text();
}

// The panel drawn again from the card's rows as stored, on the row of `key` when it is still there.
void ShowStoredServices(program::Program& p, const std::string& key) {
  // The grid is cleared and the charges are shown before the grids are sized and the panel opened,
  // so sizing uses the row count as read back.
  ClearServiceGrid(p.form);
  ShowCharges(p);
  SizeServiceGrids(p);
  OpenServicePanel(p);
  MemTable& services = p.tables.kart_uMemTable;
  int row = 0;
  {
    auto hold = services.Hold();
    // An empty key, or a row no longer stored, leaves the cursor where the reread put it, without
    // moving the grid or fields.
    if (key.empty() || !services.Locate("i", {Value(key)})) return;
    row = services.RecNo();
  }
  p.form.StringGrid6.SetRow(row);
  ShowService(p);
  tv::form::FocusSelected(p.form.Edit41);
}

// True when the write went through, with the cursor back on the row of `key` (a deleted row's key is not
// found: the caller places it). Otherwise the panel shows the services as stored, and a change made
// elsewhere is told; a refusal was told already.
bool Written(program::Program& p, ServicesWritten written, const std::string& key) {
  if (written == ServicesWritten::Written) {
    MemTable& services = p.tables.kart_uMemTable;
    auto hold = services.Hold();
    // A key that is no longer stored, as after a delete, is not found, so the cursor stays where
    // the reread left it.
    if (!key.empty()) services.Locate("i", {Value(key)});
    return true;
  }
  // Any other outcome redraws from the stored rows before the change message is given, so the
  // operator sees what is actually stored.
  ShowStoredServices(p, key);
  if (written == ServicesWritten::Changed) p.Refuse(kServicesChanged);
  return false;
}

void Close(program::Program& p) {
  // Keeps only the first character of focKart, leaving the service panel entirely.
  p.g.focKart.Update([](std::string& k) { k = k.substr(0, 1); });
  p.form.ImNorm.Hide();
  p.form.Edit2.SetFocus();
}

// The first field the save cannot keep, refused naming it by its caption: a coefficient that is no number,
// a date changed to no real day, a coefficient longer than its column. Dates kept as stored (even an older
// row's odd one) are written back as they are.
std::optional<std::string> ServiceRefusal(program::Program& p) {
  program::TForm1& f = p.form;
  // The checks run in a fixed order: coefficient, start date, end date, then column width. Only
  // the first refusal is reported.
  if (auto refusal = data::FactorRefusal(f.Image86Coefficient.Text(), f.Edit41.Text())) return refusal;
  MemTable& services = p.tables.kart_uMemTable;
  if (auto refusal = ChangedDateRefusal(f.Edit39, f.Image86Start, services, "data_n")) return refusal;
  if (auto refusal = ChangedDateRefusal(f.Edit40, f.Image86End, services, "data_k")) return refusal;
  // Column widths are read from the database for the selected month's kart_u table, and only KOIF
  // is checked against them.
  const data::ColumnWidths widths(p.db.PassTable, billing::SelectedMonth(p.tables).Table("kart_u"));
  return widths.FieldTooLong("KOIF", f.Image86Coefficient.Text(), f.Edit41.Text());
}

}  // namespace

std::string ServiceMeterText(data::Tables& t, const std::string& link) {
  // An empty link never reaches the meter tables.
  if (link.empty()) return {};
  // Two lookups: the meter's pr_count in countsMemTable by link, then that kind's prib in
  // pribuchMemTable. A miss at either step gives an empty text.
  const auto kind = ReferenceName(t.countsMemTable, "pr_nach", link, "pr_count");
  const auto kind_name = kind ? ReferenceName(t.pribuchMemTable, "id", *kind, "prib") : std::nullopt;
  return kind_name ? link + " " + *kind_name : std::string();
}

void ShowService(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& services = t.kart_uMemTable;
  std::string norm, link;
  {
    auto hold = services.Hold();
    norm = RowText(services, "kod_ud");
    link = RowText(services, "prib");
    f.Edit39.SetText(RowText(services, "data_n"));
    f.Edit40.SetText(RowText(services, "data_k"));
    f.Edit41.SetText(RowText(services, "koif"));
  }
  // The name is looked up after the hold ends. An empty norm code skips the lookup and clears the
  // field.
  f.Edit34.SetText(norm.empty() ? std::string() : ReferenceName(t.udobMemTable, "kod", norm, "name").value_or(""));
  f.Edit38.SetText(ServiceMeterText(t, link));
}

void EditService(program::Program& p) {
  p.form.Image81.Hide();
  tv::form::FocusSelected(p.form.Edit34);
  // "31" marks the service fields as holding the keyboard.
  p.g.focKart = "31";
}

void SaveService(program::Program& p) {
  if (!OpenMonthWrite(p)) return;
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& services = t.kart_uMemTable;
  {
    auto hold = services.Hold();
    // Only a panel with at least one row, stored or added, can be saved.
    if (!services.Active() || services.IsEmpty()) return;
  }
  // A blank coefficient is taken as 0 before the refusal checks run.
  if (f.Edit41.Text().empty()) f.Edit41.SetText("0");
  // Refused, the keyboard stays in the coefficient and nothing is written.
  if (const std::optional<std::string> refusal = ServiceRefusal(p)) {
    p.Refuse(*refusal);
    tv::form::FocusSelected(f.Edit41);
    return;
  }
  // From here the field holds the point form; the update below turns it back into a comma form for
  // the column.
  f.Edit41.SetText(Replaced(f.Edit41.Text(), ',', '.'));
  // An empty start is today; an empty end stays empty (the service has none).
  f.Edit39.SetText(text::Trim(f.Edit39.Text()).empty() ? TodayText() : DateFieldText(f.Edit39));
  f.Edit40.SetText(text::Trim(f.Edit40.Text()).empty() ? std::string() : DateFieldText(f.Edit40));
  const std::string account = RowText(t.KartMemTable, "id");
  const std::string kart_u = billing::SelectedMonth(t).Table("kart_u");
  bool last = false;
  std::string key;
  {
    auto hold = services.Hold();
    // Whether the cursor is on the final row picks the close-the-panel path below, together with a
    // non-empty key.
    last = services.RecNo() == services.RecordCount();
    key = services.FieldByName("i").AsString();
  }
  // Looked up from Edit34's text. When nothing matches, v keeps the stored norm code and kind.
  const std::optional<Norm> norm = NormNamed(t, f.Edit34.Text());
  ServiceValues v{RowText(services, "kod_ud"), RowText(services, "pr_nach"), f.Edit39.Text(), f.Edit40.Text(),
                  f.Edit41.Text(), MeterHead(f.Edit38.Text())};
  if (norm) {
    v.kod = norm->kod;
    v.kind = norm->kind;
  }
  // A snapshot of the stored rows taken before any write. WriteServices compares the database
  // against it.
  const std::vector<ServiceRead> read = ServicesOnCard(p);
  // Run inside the transaction, so the history entry from Chronicle is written with the update or
  // not at all.
  auto update = [&] {
    p.runner.ExecSQL({"update " + kart_u + " set kod_ud=?, pr_nach=?, data_N=?, data_k=?, koif=?, prib=? "
                      "where I=? and ID=?",
                      {v.kod, v.kind, v.start, v.end, Replaced(v.koif, '.', ','), v.head, key, account}});
    Chronicle(p, account, "", ChangeText(f));
  };

  if (last && !key.empty()) {
    // The last stored row: saved only when it names a norm and something changed; the panel closes.
    const bool save = norm && !SameAsStored(services, v);
    const auto tokens = TokensWith(p, save ? &v : nullptr);
    if (!tokens) return;
    if (save) ClearServiceGrid(f);
    if (!Written(p, WriteServices(p, read, [&] {
          if (save) update();
          WriteTokens(p, *tokens, account);
        }, kServiceNotSaved), key))
      return;
    Close(p);
    PlaceTariffCaption(f);
    return;
  }

  // Reached only for a row other than the last stored one, or a keyless one. Without a norm code
  // either stored or found, nothing is written and the keyboard returns to Edit34.
  if (v.kod.empty()) {
    p.Refuse(kNoNorm);
    tv::form::FocusSelected(f.Edit34);
    return;
  }
  const auto tokens = TokensWith(p, &v);
  if (!tokens) return;
  if (!key.empty()) {
    if (!Written(p, WriteServices(p, read, [&] {
          update();
          WriteTokens(p, *tokens, account);
        }, kServiceNotSaved), key))
      return;
  } else {
    // The time is taken once, outside the transaction. The key itself is chosen inside it, so a
    // repeated run of the write picks a fresh free key.
    const std::string moment = os::FormatDateTime(kKeyFormat, os::Now());
    ClearServiceGrid(f);
    Headers(f.StringGrid6);
    if (!Written(p, WriteServices(p, read, [&] {
          // Assigning key here lets Written locate the inserted row by it afterwards.
          key = FreeKey(p, kart_u, "I", moment);
          p.runner.ExecSQL({"insert into " + kart_u + " (ID, kod_ud, pr_nach, data_n, data_k, koif, prib, i) values "
                            "(?, ?, ?, ?, ?, ?, ?, ?)",
                            {account, v.kod, v.kind, v.start, v.end, v.koif, v.head, key}});
          WriteTokens(p, *tokens, account);
        }, kServiceNotSaved), key))
      return;
    SizeServiceGrids(p);
  }
  int row = 0;
  {
    auto hold = services.Hold();
    // After a save the next row comes up: saving row 2 of 4 shows row 3. On the last row the
    // cursor stays.
    if (services.RecNo() < services.RecordCount()) services.Next();
    row = services.RecNo();
  }
  f.StringGrid6.SetRow(row);
  ShowService(p);
  tv::form::FocusSelected(f.Edit41);
  PlaceTariffCaption(f);
}

void AddService(program::Program& p) {
  if (!OpenMonthWrite(p)) return;
  program::TForm1& f = p.form;
  MemTable& services = p.tables.kart_uMemTable;
  {
    auto hold = services.Hold();
    // Only posted in memory, with i left empty. ServicesOnCard skips this row and the grid painter
    // paints nothing while it exists.
    services.Append();
    services.FieldByName("ID").Set(RowText(p.tables.KartMemTable, "id"));
    services.Post();
  }
  f.Edit34.Clear();
  f.Edit38.Clear();
  f.Edit39.SetText(TodayText());
  f.Edit40.Clear();
  f.Edit41.SetText(data::kNewServiceFactor);
  f.Image83.Hide();
  tv::form::FocusSelected(f.Edit34);
  p.g.focKart = "31";
}

void DeleteService(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& services = t.kart_uMemTable;
  std::string key, kind, norm;
  {
    auto hold = services.Hold();
    // With no rows there is nothing to delete; only the caption is placed.
    if (!services.Active() || services.IsEmpty()) {
      PlaceTariffCaption(f);
      return;
    }
    key = services.FieldByName("i").AsString();
    kind = services.FieldByName("pr_nach").AsString();
    norm = services.FieldByName("kod_ud").AsString();
  }
  if (!OpenMonthWrite(p)) return;
  // Allowed with no positive opening balance of the kind, or while another service keeps the kind.
  int same_kind = 0;
  // Counts this row too, so same_kind < 2 means no other service of the kind.
  for (const std::string& k : ColumnTexts(services, "pr_nach")) same_kind += k == kind ? 1 : 0;
  double balance = 0;
  {
    const std::vector<std::string> kinds = ColumnTexts(t.saldoMemTable, "pr_nach");
    const std::vector<std::string> sums = ColumnTexts(t.saldoMemTable, "summa");
    for (size_t r = 0; r < kinds.size() && r < sums.size(); ++r)
      if (kinds[r] == kind) balance = ParseDecimal(sums[r]).value_or(0);
  }
  // A balance of 150 on the only service of its kind is refused. The same balance with a second
  // service of that kind is allowed.
  if (balance > 0 && same_kind < 2) {
    p.Refuse(kPositiveBalance);
    nachStored(p);
    PlaceTariffCaption(f);
    return;
  }
  const auto tokens = TokensWith(p, nullptr);
  if (!tokens) return;
  const std::string account = RowText(t.KartMemTable, "id");
  // The name is read before the delete so that the history entry can still name the norm.
  const auto name = norm.empty() ? std::nullopt : ReferenceName(t.udobMemTable, "kod", norm, "name");
  int at = 0;
  {
    auto hold = services.Hold();
    // The position is remembered so the row that takes its place can be shown afterwards.
    at = services.RecNo();
  }
  // A row never saved has nothing in the database but its place in the token string.
  if (!Written(p, WriteServices(p, ServicesOnCard(p), [&] {
        // A keyless row has no database row to delete and gets no history entry; only the
        // shortened token string is written.
        if (!key.empty()) {
          p.runner.ExecSQL({"DELETE FROM " + billing::SelectedMonth(t).Table("kart_u") + " WHERE I = ? and ID = ?",
                            {key, account}});
          if (name) Chronicle(p, account, "", "Удаление услуги " + *name);
        }
        WriteTokens(p, *tokens, account);
      }, kServiceNotDeleted), key))
    return;
  // The rows are read again without the deleted one: the row after it comes up, or the last.
  bool left = false;
  {
    auto hold = services.Hold();
    left = !services.IsEmpty();
    // Clamped to the new count: deleting row 4 of 4 shows row 3, and deleting row 2 of 4 shows the
    // former row 3 at position 2.
    if (left) services.SetRecNo(std::min(at, services.RecordCount()));
  }
  if (left) {
    ShowService(p);
    SizeServiceGrids(p);
    f.Image85.Hide();
    tv::form::FocusSelected(f.Edit41);
    p.g.focKart = "31";
  } else {
    // With no rows left, the card's grid collapses and the panel closes.
    f.StringGrid3.SetHeight(0);
    Close(p);
    f.Label35.SetText("ТАРИФ/НОРМА НЕ НАЙДЕНЫ");
  }
  PlaceTariffCaption(f);
}

void AttachServiceFields(program::Program& p) {
  program::TForm1& f = p.form;
  for (Edit* e : {&f.Edit39, &f.Edit40, &f.Edit41}) e->SetFilterChar(kServiceDigits);
  auto leave = [&p] { Leave(p); };
  // An empty Edit34 opens the norm list; a filled one moves on to the meter field.
  auto norm = [&p] {
    if (p.form.Edit34.Text().empty())
      OpenNormList(p);
    else
      tv::form::FocusSelected(p.form.Edit38);
  };
  AttachFieldKeys(f.Edit34, {.down = norm, .right = leave, .left = leave, .enter = norm});
  AttachFieldKeys(f.Edit38, {.down = [&f] { tv::form::FocusSelected(f.Edit39); },
                             .enter = [&p] {
                               // The meter list opens only while Edit38 is empty; otherwise the
                               // keyboard moves to the start date.
                               if (p.form.Edit38.Text().empty())
                                 OpenMeterList(p);
                               else
                                 tv::form::FocusSelected(p.form.Edit39);
                             }});
  auto start = [&p] {
    // The start is checked with TodayText supplied; the end below gets a function returning an
    // empty string instead.
    CheckDateField(p, p.form.Edit39, p.form.Image86Start, TodayText, [&p] { tv::form::FocusSelected(p.form.Edit40); });
  };
  AttachFieldKeys(f.Edit39, {.down = start, .right = leave, .left = leave, .enter = start});
  // An empty end date is allowed; an invalid one is refused.
  auto end = [&p, &f] {
    // A blank end is cleared and skipped without any date check.
    if (text::Trim(f.Edit40.Text()).empty()) {
      f.Edit40.Clear();
      tv::form::FocusSelected(f.Edit41);
      return;
    }
    CheckDateField(p, f.Edit40, f.Image86End, [] { return std::string(); }, [&f] { tv::form::FocusSelected(f.Edit41); });
  };
  AttachFieldKeys(f.Edit40, {.down = end, .right = leave, .left = leave, .enter = end});
  auto save = [&p] { SaveService(p); };
  AttachFieldKeys(f.Edit41, {.down = save, .right = leave, .left = leave, .enter = save});
  for (Edit* e : {&f.Edit34, &f.Edit38}) EraseWholeField(*e);
}

}  // namespace tv::cards

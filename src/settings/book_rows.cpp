#include "settings/book_rows.h"

#include <optional>
#include <utility>
#include <vector>

#include "cards/card_write.h"
#include "data/column_widths.h"
#include "data/selected_month.h"
#include "platform/text/text.h"
#include "platform/sql/connection.h"
#include "settings/address_rewrite.h"
#include "settings/book_panel.h"
#include "settings/free_id.h"
#include "settings/messages.h"
#include "settings/row_as_read.h"
#include "settings/whole_book.h"

namespace tv::settings {
namespace {

// One column the entry panel writes, with the text it holds.
struct EntryValue {
  std::string column;
  std::string label;  // the caption of its entry row, for a message
  FieldKind kind;
  std::string text;

  // As stored: a decimal as a number (null when empty), anything else as its text.
  Value Stored() const {
    if (kind != FieldKind::Decimal) return Value(text);
    const std::optional<double> x = ParseDecimal(text);
    return x ? Value(*x) : Value::Null();
  }
};

std::vector<EntryValue> EntryValues(program::TForm1& f, const Book& book) {
  std::vector<EntryValue> values{{"name", f.Label249.Text(), FieldKind::Text, f.Edit105.Text()}};
  for (const EntryRow& e : book.entries) {
    if (!e.field) continue;
    std::string text;
    if (e.kind == FieldKind::Tick)
      text = f.CheckBox3.IsChecked() ? "1" : "0";
    else
      text = EntryField(f, e.row)->Text();
    values.push_back({e.field, e.label, e.kind, std::move(text)});
  }
  return values;
}

// A decimal field must hold a number, or nothing.
std::optional<std::string> BadNumber(const std::vector<EntryValue>& values) {
  for (const EntryValue& v : values)
    if (v.kind == FieldKind::Decimal && text::Trim(v.text).size() > 0 && !ParseDecimal(v.text))
      return NotANumber(v.label);
  return std::nullopt;
}

const EntryValue* ValueOf(const std::vector<EntryValue>& values, std::string_view column) {
  for (const EntryValue& v : values)
    if (v.column == column) return &v;
  return nullptr;
}

std::string UpdateText(const std::string& table, const std::vector<EntryValue>& values) {
  std::string set;
  for (const EntryValue& v : values) set += (set.empty() ? "" : ",") + v.column + "=?";
  return "update " + table + " set " + set + " where ID=?";
}

std::string InsertText(const std::string& table, const std::vector<EntryValue>& values) {
  std::string columns = "ID";
  std::string marks = "?";
  for (const EntryValue& v : values) {
    columns += ", " + v.column;
    marks += ", ?";
  }
  return "insert into " + table + " (" + columns + ")  VALUES ( " + marks + ");";
}

std::vector<Value> Params(const std::vector<EntryValue>& values) {
  std::vector<Value> params;
  for (const EntryValue& v : values) params.push_back(v.Stored());
  return params;
}

// An amenity takes the charge kind of the tariff it names (id_tarf is the tariff's code), from the same
// month's tariffs; with no such tariff its charge kind stays as it is.
void AddChargeKindOfTariff(sql::Query& q, const data::PeriodCode& month, std::vector<EntryValue>& values) {
  const EntryValue* tariff = ValueOf(values, "id_tarf");
  if (!tariff) return;
  const ResultSet kinds =
      q.Select({"select first 1 PR_NACH from " + month.Table("tarif") + " where kod = ?", {tariff->text}});
  if (!kinds.rows.empty()) values.push_back({"PR_NACH", "", FieldKind::Text, kinds.rows[0][0].AsText()});
}

// A text longer than its column is refused with the width, before anything is written.
std::optional<std::string> TooLong(sql::Query& q, const std::string& table, const std::vector<EntryValue>& values) {
  const data::ColumnWidths widths(q, table);
  for (const EntryValue& v : values)
    if (v.kind != FieldKind::Decimal)
      if (auto refusal = widths.TooLong(v.column, v.label, v.text)) return refusal;
  return std::nullopt;
}

// A norm's tariff code goes into its accounts' balance rows, which the charges and the closing add: a code
// longer than the balance row's column is refused here, in the book that takes it, not by a closing.
std::optional<std::string> TooLongForBalances(sql::Query& q, const Book& book, const data::PeriodCode& month,
                                              const std::vector<EntryValue>& values) {
  const EntryValue* tariff = book.digit == '8' ? ValueOf(values, "id_tarf") : nullptr;
  if (!tariff) return std::nullopt;
  return data::ColumnWidths(q, month.Table("saldo")).TooLong("ID_TARIF", tariff->label, tariff->text);
}

long Count(sql::Query& q, const sql::Statement& statement) {
  const ResultSet rows = q.Select(statement);
  return rows.rows.empty() ? 0 : static_cast<long>(rows.rows[0][0].AsNumber().value_or(0));
}

// Where the operator picks rows by name, a name is one row's only (a street's within its settlement).
void RequireNameOfItsOwn(sql::Query& q, const Book& book, const std::string& table,
                         const std::vector<EntryValue>& values, const std::string& id) {
  if (!book.names_identify) return;
  const std::string& name = ValueOf(values, "name")->text;
  const EntryValue* punkt = book.digit == '5' ? ValueOf(values, "punkt") : nullptr;
  const ResultSet rows =
      punkt ? q.Select({"select ID, name from " + table + " where punkt = ?", {punkt->text}})
            : q.Select({"select ID, name from " + table, {}});
  for (const auto& row : rows.rows)
    if (row[0].AsText() != id && text::EqualNoCase(text::Trim(row[1].AsText()), text::Trim(name)))
      throw Refusal{punkt ? StreetNameTaken(name) : NameTaken(name)};
}

// A street belongs to a settlement of the book: the accounts' addresses are built from both.
void RequireSettlement(sql::Query& q, const std::string& punkt) {
  const std::string_view typed = text::Trim(punkt);
  const bool number = !typed.empty() && typed.size() < 10 && typed.find_first_not_of("0123456789") == std::string::npos;
  if (!number || q.Select({"select ID from np where ID = ?", {std::string(typed)}}).rows.empty())
    throw Refusal{NoSuchSettlement(punkt)};
}

// The open month's accounts find their street, norm and tariff by code; a code they use stays (a
// street's code is the exception: its accounts take the new one along).
void RequireCodeUnused(sql::Query& q, const Book& book, const data::PeriodCode& month, const std::string& kod) {
  if (kod.empty()) return;
  if (book.digit == '8') {
    const long accounts =
        Count(q, {"select count(distinct ID) from " + month.Table("kart_u") + " where kod_ud = ?", {kod}});
    if (accounts > 0) throw Refusal{NormCodeInUse(kod, accounts)};
  } else if (book.digit == '7') {
    const std::string norms = month.Table("udob");
    const long named = Count(q, {"select count(*) from " + norms + " where id_tarf = ?", {kod}});
    const long accounts = Count(q, {"select count(distinct u.ID) from " + month.Table("kart_u") + " u join " + norms +
                                        " n on n.kod = u.kod_ud where n.id_tarf = ?",
                                    {kod}});
    if (named > 0 || accounts > 0) throw Refusal{TariffCodeInUse(kod, named, accounts)};
  }
}

// A street that accounts use stays in its settlement: their settlement and address come with the street.
void RequireStreetUnusedToMove(sql::Query& q, const data::PeriodCode& month, const std::string& kod) {
  if (kod.empty()) return;
  const long accounts = Count(q, {"select count(*) from " + month.Table("kart") + " where kod_ul = ?", {kod}});
  if (accounts > 0) throw Refusal{StreetInUseMoved(kod, accounts)};
}

// A street code names one street: the accounts find their street by it.
void RequireFreeStreetCode(sql::Query& q, const std::string& kod, const std::string& id) {
  if (kod.empty()) return;
  const ResultSet other = q.Select({"select first 1 ID from ulic where kod = ? and ID <> ?", {kod, id}});
  if (!other.rows.empty()) throw Refusal{StreetCodeTaken(kod)};
}

std::string OldText(const ResultSet& row, std::string_view column) {
  const int c = row.ColumnIndex(column);
  return c < 0 || row.rows.empty() ? std::string() : row.rows[0][static_cast<size_t>(c)].AsText();
}

ResultSet StoredRow(sql::Query& q, const std::string& table, const std::string& id) {
  return q.Select({"select * from " + table + " where ID = ?", {Value(id)}});
}

// A renamed settlement or street (or a street's new code) takes the open month's accounts along.
void RewriteAccounts(sql::Query& q, const Book& book, const data::PeriodCode& month, const SavedRow& saved,
                     const std::vector<EntryValue>& values) {
  const std::string& name = ValueOf(values, "name")->text;
  if (book.digit == '2' && name != saved.old_name) RewriteSettlementAccounts(q, month, saved.id, name);
  if (book.digit != '5') return;
  const std::string& kod = ValueOf(values, "kod")->text;
  if (name != saved.old_name || kod != saved.old_kod)
    RewriteStreetAccounts(q, month, saved.old_kod, ValueOf(values, "punkt")->text, kod, name);
}

// The update of an existing row, over the row as read, with the accounts it renames; returns the row as
// stored after it.
ResultSet Update(program::Program& p, const Book& book, const std::string& table, const std::string& id,
                 const ReadRow& read, std::vector<EntryValue>& values, SavedRow& saved) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  sql::Query& q = p.db.PassTable;
  const std::vector<EntryValue> typed = values;
  ResultSet stored;
  cards::WriteTurn(p, [&] {
    values = typed;
    const ResultSet old = StoredRow(q, table, id);
    if (!StillAsRead(old, read)) throw ChangedElsewhere{old};
    saved = SavedRow{.id = id,
                     .old_name = OldText(old, "name"),
                     .old_kod = OldText(old, "kod"),
                     .old_punkt = OldText(old, "punkt")};
    if (book.digit == '8') AddChargeKindOfTariff(q, month, values);
    const EntryValue* new_kod = ValueOf(values, "kod");
    if (new_kod && new_kod->text != saved.old_kod) RequireCodeUnused(q, book, month, saved.old_kod);
    const EntryValue* punkt = ValueOf(values, "punkt");
    if (punkt && punkt->text != saved.old_punkt) {
      RequireSettlement(q, punkt->text);
      RequireStreetUnusedToMove(q, month, saved.old_kod);
    }
    if (ValueOf(values, "name")->text != saved.old_name || (punkt && punkt->text != saved.old_punkt))
      RequireNameOfItsOwn(q, book, table, values, id);
    const EntryValue* kod = book.digit == '5' ? new_kod : nullptr;
    if (kod && kod->text != saved.old_kod) RequireFreeStreetCode(q, kod->text, id);
    std::vector<Value> params = Params(values);
    params.push_back(Value(id));
    q.Execute({UpdateText(table, values), params});
    RewriteAccounts(q, book, month, saved, values);
    stored = StoredRow(q, table, id);
  });
  return stored;
}

ResultSet Insert(program::Program& p, const Book& book, const std::string& table, std::vector<EntryValue>& values,
                 SavedRow& saved) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::vector<EntryValue> typed = values;
  ResultSet stored;
  const int id = InsertWithFreeId(p.db, table, [&](sql::Query& q, int new_id) {
    cards::ConfirmOpenMonth(p, month.Text());
    values = typed;
    if (book.digit == '8') AddChargeKindOfTariff(q, month, values);
    if (book.digit == '5') {
      RequireSettlement(q, ValueOf(values, "punkt")->text);
      RequireFreeStreetCode(q, ValueOf(values, "kod")->text, std::to_string(new_id));
    }
    RequireNameOfItsOwn(q, book, table, values, std::to_string(new_id));
    std::vector<Value> params{Value(new_id)};
    for (Value& v : Params(values)) params.push_back(std::move(v));
    q.Execute({InsertText(table, values), params});
    stored = StoredRow(q, table, std::to_string(new_id));
  });
  saved = SavedRow{.inserted = true, .id = std::to_string(id)};
  return stored;
}

// The row as stored replaces the one read (leaves the book when it was deleted meanwhile).
void ShowStored(WholeBook& rows, const std::string& id, const ResultSet& stored) {
  if (!rows.Find(id)) return;
  if (stored.rows.empty()) {
    rows->Delete();
    return;
  }
  rows->Edit();
  WriteStored(*rows, stored);
  rows->Post();
}

// The entry panel opened from "ДОБАВИТЬ" (the book's code then ends in "01") holds a new row until a save
// stores it; opened from the grid it holds the row the grid showed.
bool OpenedToAdd(const std::string& focus) { return focus.size() == 5 && focus[4] == '1'; }

bool InUse(program::Program& p, const Book& book, const std::string& value) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::string text = "select first 1 1 from " + month.Table(book.usage.month_table) + " where " +
                           book.usage.column + " = ?";
  return !p.db.PassTable.Select({text, {value}}).rows.empty();
}

}  // namespace

SavedRow SaveBookRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  const SavedRow refused{.outcome = SaveOutcome::Refused};
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return refused;
  }
  const std::string id = f.Edit104.Text();
  WholeBook rows(p.tables.*book.memtable);
  const bool found = rows.Find(id);
  // Only "ДОБАВИТЬ" adds a row: a panel whose row the book no longer holds (deleted on another workstation,
  // as an earlier save or delete found) has nothing to save, nor has one opened on an empty grid row.
  if (!found && !OpenedToAdd(p.g.focus)) {
    if (id.empty()) {
      p.Refuse(kNoRowToSave);
      return refused;
    }
    p.Refuse(kRowDeletedElsewhere);
    return SavedRow{.outcome = SaveOutcome::DeletedElsewhere, .id = id};
  }
  std::vector<EntryValue> values = EntryValues(f, book);
  if (const auto bad = BadNumber(values)) {
    p.Refuse(*bad);
    return refused;
  }
  // An entry without a name is one nobody can pick from a list.
  if (const EntryValue* name = ValueOf(values, "name"); name && text::Trim(name->text).empty()) {
    p.Refuse(kEmptyName);
    return refused;
  }
  const std::string table = BookTable(book, p.tables.PERIODMemTable);
  if (const auto long_text = TooLong(p.db.PassTable, table, values)) {
    p.Refuse(*long_text);
    return refused;
  }
  if (const auto long_code =
          TooLongForBalances(p.db.PassTable, book, data::SelectedPeriod(p.tables.PERIODMemTable), values)) {
    p.Refuse(*long_code);
    return refused;
  }
  const ReadRow read = found ? RowAsRead(*rows) : ReadRow{};
  SavedRow saved;
  ResultSet stored;
  try {
    stored = found ? Update(p, book, table, id, read, values, saved) : Insert(p, book, table, values, saved);
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return refused;
  } catch (const cards::WriteRefused& r) {
    p.Refuse(r.what());
    return refused;
  } catch (const ChangedElsewhere& changed) {
    ShowStored(rows, id, changed.stored);
    const bool deleted = changed.stored.rows.empty();
    p.Refuse(deleted ? kRowDeletedElsewhere : kRowChangedElsewhere);
    return SavedRow{.outcome = deleted ? SaveOutcome::DeletedElsewhere : SaveOutcome::ChangedElsewhere, .id = id};
  }
  if (rows->Active()) {
    if (saved.inserted) {
      rows->Append();
      rows->FieldByName("id").Set(Value(saved.id));
    } else {
      rows.Find(saved.id);
      rows->Edit();
    }
    WriteStored(*rows, stored);
    rows->Post();
  }
  f.Edit104.SetText(saved.id);
  return saved;
}

DeleteOutcome DeleteBookRow(program::Program& p, const Book& book, const std::string& id) {
  WholeBook rows(p.tables.*book.memtable);
  if (!rows.Find(id)) return DeleteOutcome::Refused;
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return DeleteOutcome::Refused;
  }
  const ReadRow read = RowAsRead(*rows);
  const std::string value = rows->FieldByName(book.usage.value_field).AsString();
  const std::string table = BookTable(book, p.tables.PERIODMemTable);
  sql::Query& q = p.db.PassTable;
  try {
    cards::WriteTurn(p, [&] {
      const ResultSet stored = StoredRow(q, table, id);
      if (!StillAsRead(stored, read)) throw ChangedElsewhere{stored};
      if (InUse(p, book, value)) throw Refusal{kRowInUse};
      // A street keeps the settlement it belongs to.
      if (book.digit == '2')
        if (const long streets = Count(q, {"select count(*) from ulic where punkt = ?", {Value(id)}}))
          throw Refusal{SettlementHasStreets(streets)};
      q.Execute({"DELETE FROM " + table + " WHERE ID = ?", {Value(id)}});
    });
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return DeleteOutcome::Refused;
  } catch (const cards::WriteRefused& r) {
    p.Refuse(r.what());
    return DeleteOutcome::Refused;
  } catch (const ChangedElsewhere& changed) {
    ShowStored(rows, id, changed.stored);
    p.Refuse(changed.stored.rows.empty() ? kRowAlreadyDeleted : kRowChangedElsewhere);
    return DeleteOutcome::ChangedElsewhere;
  }
  rows->Delete();
  return DeleteOutcome::Deleted;
}

}  // namespace tv::settings

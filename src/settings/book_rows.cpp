#include "settings/book_rows.h"

#include <vector>

#include "data/column_widths.h"
#include "data/selected_month.h"
#include "platform/text/text.h"
#include "platform/sql/connection.h"
#include "settings/book_panel.h"
#include "settings/free_id.h"
#include "settings/messages.h"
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

// The update of an existing row; a street whose code changes takes the open month's accounts along.
SavedRow Update(program::Program& p, const Book& book, const std::string& table, const std::string& id,
                std::vector<EntryValue>& values) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  sql::Query& q = p.db.PassTable;
  sql::Transaction t(p.db.DataConnection);
  const ResultSet old = q.Select({"select * from " + table + " where ID = ?", {id}});
  SavedRow saved{false, id, OldText(old, "name"), OldText(old, "kod"), OldText(old, "punkt")};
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
  if (kod && kod->text != saved.old_kod && !saved.old_kod.empty())
    q.Execute({"update " + month.Table("kart") + " set kod_ul=? where kod_ul=?", {kod->text, saved.old_kod}});
  t.Commit();
  return saved;
}

SavedRow Insert(program::Program& p, const Book& book, const std::string& table, std::vector<EntryValue>& values) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::vector<EntryValue> typed = values;
  const int id = InsertWithFreeId(p.db, table, [&](sql::Query& q, int new_id) {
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
  });
  return SavedRow{true, std::to_string(id), {}, {}, {}};
}

void WriteFields(MemTable& t, const std::vector<EntryValue>& values) {
  for (const EntryValue& v : values) t.FieldByName(v.column).Set(v.Stored());
}

bool InUse(program::Program& p, const Book& book, const std::string& value) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::string text = "select first 1 1 from " + month.Table(book.usage.month_table) + " where " +
                           book.usage.column + " = ?";
  return !p.db.PassTable.Select({text, {value}}).rows.empty();
}

}  // namespace

std::optional<SavedRow> SaveBookRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return std::nullopt;
  }
  std::vector<EntryValue> values = EntryValues(f, book);
  if (const auto bad = BadNumber(values)) {
    p.Refuse(*bad);
    return std::nullopt;
  }
  // An entry without a name is one nobody can pick from a list.
  if (const EntryValue* name = ValueOf(values, "name"); name && text::Trim(name->text).empty()) {
    p.Refuse(kEmptyName);
    return std::nullopt;
  }
  const std::string table = BookTable(book, p.tables.PERIODMemTable);
  if (const auto long_text = TooLong(p.db.PassTable, table, values)) {
    p.Refuse(*long_text);
    return std::nullopt;
  }
  const std::string id = f.Edit104.Text();
  WholeBook rows(p.tables.*book.memtable);
  SavedRow saved;
  try {
    saved = rows.Find(id) ? Update(p, book, table, id, values) : Insert(p, book, table, values);
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return std::nullopt;
  }
  if (rows->Active()) {
    if (saved.inserted) {
      rows->Append();
      rows->FieldByName("id").Set(Value(saved.id));
    } else {
      rows.Find(saved.id);
      rows->Edit();
    }
    WriteFields(*rows, values);
    rows->Post();
  }
  f.Edit104.SetText(saved.id);
  return saved;
}

bool DeleteBookRow(program::Program& p, const Book& book, const std::string& id) {
  WholeBook rows(p.tables.*book.memtable);
  if (!rows.Find(id)) return false;
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return false;
  }
  if (InUse(p, book, rows->FieldByName(book.usage.value_field).AsString())) {
    p.Refuse(kRowInUse);
    return false;
  }
  // A street keeps the settlement it belongs to.
  if (book.digit == '2')
    if (const long streets = Count(p.db.PassTable, {"select count(*) from ulic where punkt = ?", {Value(id)}})) {
      p.Refuse(SettlementHasStreets(streets));
      return false;
    }
  p.runner.ExecSQL({"DELETE FROM " + BookTable(book, p.tables.PERIODMemTable) + " WHERE ID = ?", {Value(id)}});
  rows->Delete();
  return true;
}

}  // namespace tv::settings

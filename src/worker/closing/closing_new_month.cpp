/*
 * Builds the new month's tables in memory from the closed month's rows when the engine would store
 * a copy unchanged, and otherwise loads them from the database. Column definitions are read from
 * the engine's catalog and compared position by position; ChangedByTheClosing lists which tables
 * are copied and which columns the closing then alters. BuildNewMonth walks the month's tables,
 * copying plain tables, carrying meter readings in counts and rebuilding balances from
 * BalanceWrite records, mirroring what the copy and update statements leave.
 * InsertRowsInLoadedOrder and CountsCopyCarryingReadings produce statements for writing such rows.
 */
#include "worker/closing/closing_new_month.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <string_view>
#include <utility>

#include "platform/text/text.h"
#include "worker/closing/closing_write_order.h"
#include "worker/month/month_data.h"

namespace tv::worker {

namespace {

// The engine's codes of the column types the checks name.
constexpr int kVarcharType = 37;
constexpr int kDoubleType = 27;

// One catalog column; attributes the catalog leaves null read as 0 through coalesce.
struct ColumnDefinition {
  std::string name;
  int type = 0, sub_type = 0, length = 0, scale = 0, charset = 0;
};

// The columns of a table in their order, as the engine keeps them.
std::vector<ColumnDefinition> ClosingColumnDefinitions(sql::Query& q, const std::string& table) {
  // Names are uppercased to match the catalog and trimmed because the catalog pads them; a missing
  // table gives an empty list.
  const ResultSet rs = q.Select(
      {"select trim(r.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), f.rdb$field_length, "
       "coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$character_set_id, 0) from rdb$relation_fields r "
       "join rdb$fields f on r.rdb$field_source = f.rdb$field_name where r.rdb$relation_name = ? "
       "order by r.rdb$field_position",
       {text::ToUpper(table)}});
  std::vector<ColumnDefinition> out;
  for (const auto& row : rs.rows) {
    const auto number = [&row](size_t i) { return static_cast<int>(row.at(i).AsNumber().value_or(0)); };
    out.push_back({row.at(0).AsText(), number(1), number(2), number(3), number(4), number(5)});
  }
  return out;
}

// Whether INSERT INTO `to` SELECT * FROM `from` stores every value as it is read from `from`, and the
// columns the closing changes afterwards have the type its change assumes.
bool CopyKeepsValues(const std::vector<ColumnDefinition>& from, const std::vector<ColumnDefinition>& to,
                     const std::map<std::string, int, std::less<>>& changed) {
  // An empty list means a missing table, so it never counts as a copy that keeps values.
  if (from.empty() || from.size() != to.size()) return false;
  for (size_t i = 0; i < from.size(); ++i) {
    const ColumnDefinition &a = from[i], &b = to[i];
    if (!text::EqualNoCase(a.name, b.name) || a.type != b.type || a.sub_type != b.sub_type || a.scale != b.scale ||
        a.charset != b.charset)
      return false;
    // Only a VARCHAR may differ in length, and only by growing: a VARCHAR of 20 into one of 40
    // passes, while 40 into 20, or any other type with a new length, fails.
    if (a.length != b.length && !(a.type == kVarcharType && b.length > a.length)) return false;
  }
  // Each changed column must exist in the new table with the type the change assumes; when names
  // repeat, the last match decides.
  for (const auto& [name, type] : changed) {
    bool found = false;
    for (const ColumnDefinition& c : to)
      if (text::EqualNoCase(c.name, name)) found = c.type == type;
    if (!found) return false;
  }
  return true;
}

int ClosingColumnIndex(const MemTable& table, std::string_view name) {
  const std::vector<Column> columns = table.Columns();
  for (size_t c = 0; c < columns.size(); ++c)
    if (text::EqualNoCase(columns[c].name, name)) return static_cast<int>(c);
  throw MemTableError("Таблица " + table.Name() + ": нет поля " + std::string(name));
}

// The meters' previous readings: the current ones with a decimal point, as
// "set VM_POKN=replace(VM_POKK, ',', '.')" leaves every row (a null stays null).
void CarryReadingsInMemory(MemTable& counts) {
  // Either column missing throws before any row is touched.
  const int previous = ClosingColumnIndex(counts, "VM_POKN"), current = ClosingColumnIndex(counts, "VM_POKK");
  for (int rec = 1; rec <= counts.RecordCount(); ++rec) {
    const Value reading = counts.At(rec, current);
    Value carried;
    if (!reading.IsNull()) {
      // A reading "12,5" is carried as "12.5".
      std::string pointed = reading.AsText();
      std::replace(pointed.begin(), pointed.end(), ',', '.');
      carried = Value(std::move(pointed));
    }
    // Rows already holding the carried value are not edited.
    if (counts.At(rec, previous) == carried) continue;
    counts.SetRecNo(rec);
    counts.Edit();
    counts.Fields(previous).Set(std::move(carried));
    counts.Post();
  }
}

// The engine compares texts as if the shorter were padded with blanks; a null matches nothing.
std::string BalanceKey(std::string_view id, std::string_view kind) {
  return std::string(EngineText(id)) + '\x1f' + std::string(EngineText(kind));
}

// The balance updates "set kol=?, summa=? where ID=? and pr_nach=?" on the rows in memory, and the rows
// added.
void WriteBalancesInMemory(MemTable& saldo, const std::vector<BalanceWrite>& balances) {
  // Only the last update for each id and kind counts, as a later UPDATE overwrites an earlier one;
  // added rows are not updates, and keys marked replaces are deleted first.
  std::unordered_map<std::string, const BalanceWrite*> last;
  std::unordered_set<std::string> replaced;
  for (const BalanceWrite& b : balances) {
    if (!b.added) last[BalanceKey(b.id, b.pr_nach)] = &b;
    if (b.replaces) replaced.insert(BalanceKey(b.id, b.pr_nach));
  }
  const int id = ClosingColumnIndex(saldo, "ID"), kind = ClosingColumnIndex(saldo, "PR_NACH");
  const int kol = ClosingColumnIndex(saldo, "KOL"), summa = ClosingColumnIndex(saldo, "SUMMA");
  // From the last row back, so that a deletion moves no row still to be looked at.
  for (int rec = replaced.empty() ? 0 : saldo.RecordCount(); rec >= 1; --rec) {
    const Value row_id = saldo.At(rec, id), row_kind = saldo.At(rec, kind);
    // A null id or kind never matches, as in the engine.
    if (row_id.IsNull() || row_kind.IsNull() || !replaced.contains(BalanceKey(row_id.AsText(), row_kind.AsText())))
      continue;
    saldo.SetRecNo(rec);
    saldo.Delete();
  }
  // The rows added go after the copied ones, as the inserts after the copy leave them.
  const auto append_added = [&] {
    const int tariff = ClosingColumnIndex(saldo, "ID_TARIF");
    for (const BalanceWrite& b : balances) {
      if (!b.added) continue;
      saldo.Append();
      saldo.Fields(id).Set(b.id);
      saldo.Fields(kind).Set(b.pr_nach);
      saldo.Fields(tariff).Set(b.id_tarif);
      saldo.Fields(kol).Set(b.kol);
      saldo.Fields(summa).Set(b.summa);
      saldo.Post();
    }
  };
  // No updates: only the added rows remain to be written.
  if (last.empty()) return append_added();
  // Every row with a matching key takes the write, as an UPDATE's where clause would.
  for (int rec = 1; rec <= saldo.RecordCount(); ++rec) {
    const Value row_id = saldo.At(rec, id), row_kind = saldo.At(rec, kind);
    if (row_id.IsNull() || row_kind.IsNull()) continue;
    const auto write = last.find(BalanceKey(row_id.AsText(), row_kind.AsText()));
    if (write == last.end()) continue;
    saldo.SetRecNo(rec);
    saldo.Edit();
    saldo.Fields(kol).Set(write->second->kol);
    saldo.Fields(summa).Set(write->second->summa);
    saldo.Post();
  }
  append_added();
}

// The columns each copied table's changes set, with the type they assume; the tables a closing copies.
const std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>>& ChangedByTheClosing() {
  // Built once on first use; a table absent here is never copied but loaded, and an empty inner
  // map means a copy with no column changed afterwards.
  static const std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>> changed = {
      {"Kart", {{"GRAF", kVarcharType}}},
      {"counts", {{"VM_POKN", kVarcharType}, {"VM_POKK", kVarcharType}}},
      {"saldo", {{"KOL", kDoubleType}, {"SUMMA", kDoubleType}}},
      {"udob", {}},
      {"tarif", {}},
      {"kart_u", {}},
  };
  return changed;
}

std::string QuotedName(const std::string& name) {
  std::string out = "\"";
  // Embedded quotes are doubled: a"b becomes "a""b".
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::optional<std::string> CountsCopyCarryingReadings(sql::Query& q, const data::PeriodCode& closed,
                                                      const data::PeriodCode& opened) {
  const std::vector<ColumnDefinition> from = ClosingColumnDefinitions(q, closed.Table("COUNTS"));
  const std::vector<ColumnDefinition> to = ClosingColumnDefinitions(q, opened.Table("COUNTS"));
  // Columns must line up by position and name; their types are not compared here.
  if (from.empty() || from.size() != to.size()) return std::nullopt;
  bool carried = false, current = false;
  std::string into, select;
  for (size_t i = 0; i < from.size(); ++i) {
    if (!text::EqualNoCase(from[i].name, to[i].name)) return std::nullopt;
    const std::string name = QuotedName(to[i].name);
    into += (i ? ", " : "") + name;
    select += i ? ", " : "";
    // For columns ID, VM_POKN, VM_POKK the select list becomes "ID", replace(VM_POKK, ',', '.'),
    // "VM_POKK".
    if (text::EqualNoCase(to[i].name, "VM_POKN")) {
      select += "replace(VM_POKK, ',', '.')";
      carried = true;
    } else {
      select += name;
    }
    current = current || text::EqualNoCase(to[i].name, "VM_POKK");
  }
  // Without both reading columns no statement is built.
  if (!carried || !current) return std::nullopt;
  return "INSERT INTO " + opened.Table("COUNTS") + " (" + into + ") SELECT " + select + " FROM " +
         closed.Table("COUNTS");
}

std::optional<std::vector<std::string>> BalanceColumnsFromMemory(sql::Query& q, const data::PeriodCode& closed,
                                                                 const data::PeriodCode& opened) {
  const std::vector<ColumnDefinition> from = ClosingColumnDefinitions(q, closed.Table("saldo"));
  const std::vector<ColumnDefinition> to = ClosingColumnDefinitions(q, opened.Table("saldo"));
  if (!CopyKeepsValues(from, to, ChangedByTheClosing().at("saldo"))) return std::nullopt;
  std::vector<std::string> columns;
  for (const ColumnDefinition& c : from) {
    // Only VARCHAR and double columns are allowed; any other type gives no column list.
    if (c.type != kVarcharType && c.type != kDoubleType) return std::nullopt;
    columns.push_back(c.name);
  }
  return columns;
}

bool HoldsDoubles(sql::Query& q, const std::string& table, std::string_view column) {
  // The first column of that name decides; an absent column or table gives false.
  for (const ColumnDefinition& c : ClosingColumnDefinitions(q, table))
    if (text::EqualNoCase(c.name, column)) return c.type == kDoubleType;
  return false;
}

void BuildNewBalances(MemTable& closed_saldo, const std::vector<BalanceWrite>& balances, MemTable& saldo) {
  auto hold = saldo.Hold();
  // The target is unfiltered so the copy and the writes reach every row.
  saldo.SetFiltered(false);
  saldo.CopyFrom(closed_saldo);
  WriteBalancesInMemory(saldo, balances);
}

void InsertRowsInLoadedOrder(MemTable& rows, const std::string& table, const std::vector<std::string>& columns,
                             const std::function<void(const sql::Statement&)>& run) {
  std::string names, marks;
  std::vector<int> from;
  for (const std::string& column : columns) {
    names += (names.empty() ? "" : ", ") + QuotedName(column);
    marks += marks.empty() ? "?" : ", ?";
    // Column indexes are found before any insert, so a missing column throws before the first row
    // is run.
    from.push_back(ClosingColumnIndex(rows, column));
  }
  // One statement object for every row: its text is built once and its parameters' room is reused.
  sql::Statement insert{"INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", {}};
  auto hold = rows.Hold();
  rows.SetFiltered(false);
  InLoadedOrder(rows, [&] {
    for (int rec = 1; rec <= rows.RecordCount(); ++rec) {
      // Parameters are rebuilt for each row, in the order of the columns named.
      insert.params.clear();
      for (int column : from) insert.params.push_back(rows.At(rec, column));
      run(insert);
    }
  });
}

std::vector<std::string> BuildNewMonth(sql::Query& q, const data::PeriodCode& closed, const data::PeriodCode& opened,
                                       data::Tables& closed_rows, const std::vector<BalanceWrite>& balances,
                                       data::Tables& month, bool balances_built) {
  std::vector<std::string> read_back;
  const auto& changed = ChangedByTheClosing();
  for (const char* base : kMonthBases) {
    MemTable& table = MonthTable(month, base);
    // A saldo the caller has already built is left as it is.
    if (balances_built && &table == &month.saldoMemTable) continue;
    auto hold = table.Hold();
    table.SetFiltered(false);
    const auto copied = changed.find(std::string_view(base));
    if (copied == changed.end() ||
        !CopyKeepsValues(ClosingColumnDefinitions(q, closed.Table(base)), ClosingColumnDefinitions(q, opened.Table(base)),
                         copied->second)) {
      // Not copied (charges and payments start empty), or copied with a conversion.
      if (copied != changed.end()) read_back.push_back(opened.Table(base));
      LoadMonthTables(q, opened, month, std::vector<const char*>{base});
      continue;
    }
    if (&table == &month.saldoMemTable) {
      BuildNewBalances(MonthTable(closed_rows, base), balances, table);
      continue;
    }
    table.CopyFrom(MonthTable(closed_rows, base));
    // The readings are carried after the copy, as the engine's update follows its insert.
    if (&table == &month.countsMemTable) CarryReadingsInMemory(table);
  }
  return read_back;
}

}  // namespace tv::worker

#include "worker/month/month_data.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/text/text.h"

namespace tv::worker {

MemTable& MonthTable(data::Tables& t, std::string_view base) {
  if (text::EqualNoCase(base, "udob")) return t.udobMemTable;
  if (text::EqualNoCase(base, "tarif")) return t.tarifMemTable;
  if (text::EqualNoCase(base, "kart_u")) return t.kart_uMemTable;
  if (text::EqualNoCase(base, "kart")) return t.KartMemTable;
  if (text::EqualNoCase(base, "saldo")) return t.saldoMemTable;
  if (text::EqualNoCase(base, "nach")) return t.nachMemTable;
  if (text::EqualNoCase(base, "plat")) return t.PlatMemTable;
  if (text::EqualNoCase(base, "counts")) return t.countsMemTable;
  throw std::invalid_argument("no month table " + std::string(base));
}

data::PeriodCode LoadPeriods(sql::Query& q, data::Tables& t) {
  auto cursor = q.Open({"select * from period order by id", {}});
  t.PERIODMemTable.LoadFrom(*cursor);
  cursor.reset();
  t.PERIODMemTable.Last();
  if (t.PERIODMemTable.RecordCount() == 0) throw std::runtime_error("В базе нет ни одного периода");
  return data::PeriodCode::Require(std::string(text::Trim(t.PERIODMemTable.FieldByName("per").AsString())));
}

namespace {

void LoadMonthTable(sql::Query& q, const data::PeriodCode& month, data::Tables& t, const char* base,
                    const char* columns = "*") {
  MemTable& table = MonthTable(t, base);
  table.SetFiltered(false);
  auto cursor = q.Open({std::string("SELECT ") + columns + " FROM " + month.Table(base), {}});
  table.LoadFrom(*cursor);
}

}  // namespace

data::PeriodCode LoadOpenMonthAccounts(sql::Query& q, data::Tables& t) {
  const data::PeriodCode open = LoadPeriods(q, t);
  for (const char* base : {"Kart", "counts"}) LoadMonthTable(q, open, t, base);
  return open;
}

namespace {

// Whether a load sorts the table's rows into an index order.
bool KeptInIndexOrder(const MemTable& table) { return table.IndexesActive() && !table.IndexFieldNames().empty(); }

}  // namespace

std::vector<const char*> MonthReadOrder(data::Tables& t) {
  std::vector<const char*> order(std::begin(kMonthBases), std::end(kMonthBases));
  std::stable_partition(order.begin(), order.end(),
                        [&t](const char* base) { return KeptInIndexOrder(MonthTable(t, base)); });
  return order;
}

void LoadMonthTables(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  LoadMonthTables(q, month, t, MonthReadOrder(t));
}

void LoadMonthTables(sql::Query& q, const data::PeriodCode& month, data::Tables& t, std::span<const char* const> bases) {
  // A table with an index has its rows sorted and packed into that order on a thread of their own while
  // the next table is fetched; one table is laid out at a time, so that at most one fetched table waits
  // for its layout. A table without an index, and the last table (a caller may hold its lock), takes its
  // rows on this thread without waiting for the layout in flight. A failed fetch waits for the layout in
  // flight (the future's end does) and is the error told. The fetched runs' blocks and pages are kept for
  // the next fetch and given back once all are laid out.
  struct GiveBack {
    ~GiveBack() { MemTable::GiveBackFreedMemory(); }
  } give_back;
  const MemTable::FetchedBlocksKept kept;
  std::future<void> laying;
  for (size_t i = 0; i < bases.size(); ++i) {
    MemTable& table = MonthTable(t, bases[i]);
    table.SetFiltered(false);
    MemTable::FetchedRows rows;
    {
      auto cursor = q.Open({"SELECT * FROM " + month.Table(bases[i]), {}});
      rows = MemTable::Fetch(*cursor);
    }
    if (!KeptInIndexOrder(table) || i + 1 == bases.size()) {
      table.Take(std::move(rows), MemTable::FreedMemory::Keep);
      continue;
    }
    if (laying.valid()) laying.get();
    laying = std::async(std::launch::async, [&table, fetched = std::move(rows)]() mutable {
      table.Take(std::move(fetched), MemTable::FreedMemory::Keep);
    });
  }
  if (laying.valid()) laying.get();
}

void LoadMonthColumns(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                      std::span<const MonthColumns> tables) {
  for (const MonthColumns& m : tables) {
    MemTable& table = MonthTable(t, m.base);
    table.SetFiltered(false);
    // The order may name columns left out.
    table.SetIndexFieldNames("");
    auto cursor = q.Open({"SELECT " + m.columns + " FROM " + month.Table(m.base), {}});
    table.LoadFrom(*cursor);
  }
}

void LoadMonthColumnsInOrder(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                             std::span<const MonthColumns> tables) {
  for (const MonthColumns& m : tables) {
    MemTable& table = MonthTable(t, m.base);
    const std::string order = table.IndexFieldNames();
    LoadMonthColumns(q, month, t, std::span(&m, 1));
    table.SetIndexFieldNames(order);
  }
}

void ShowMonth(data::Tables& from, data::Tables& screen) { ShowMonth(from, screen, kMonthBases); }

void ShowMonth(data::Tables& from, data::Tables& screen, std::span<const char* const> bases) {
  {
    auto hold = screen.PERIODMemTable.Hold();
    screen.PERIODMemTable.CopyFrom(from.PERIODMemTable);
    screen.PERIODMemTable.Last();
  }
  for (const char* base : bases) {
    MemTable& table = MonthTable(screen, base);
    auto hold = table.Hold();
    table.SetFiltered(false);
    table.CopyFrom(MonthTable(from, base));
    table.First();
  }
}

}  // namespace tv::worker

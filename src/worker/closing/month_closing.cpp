#include "worker/closing/month_closing.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "billing/account_pass.h"
#include "billing/row_reader.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/batch_writer.h"
#include "platform/sql/connection.h"
#include "platform/sql/row_blocks.h"
#include "platform/sql/table_reservation.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "worker/closing/carry_proof.h"
#include "worker/closing/closed_board_hold.h"
#include "worker/closing/closing_new_month.h"
#include "worker/closing/closing_room.h"
#include "worker/closing/closing_sum.h"
#include "worker/closing/closing_value_check.h"
#include "worker/closing/closing_write_order.h"
#include "worker/month/import_values.h"
#include "worker/month/month_data.h"
#include "worker/month/month_tables.h"
#include "worker/month/pass_beside.h"
#include "worker/month/side_by_side_load.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {

std::string ShiftHistory(std::string_view graf, double quantity) {
  const size_t comma = graf.find(',');
  std::string out(comma == std::string_view::npos ? graf : graf.substr(comma + 1));
  return out + std::to_string(static_cast<long long>(os::Round(quantity, 0))) + ",";
}

namespace {

// An amount in whole kopecks as an integer, so that sums of kopecks are exact.
long long KopecksOf(double amount) { return std::llround(os::Round(amount, 2) * 100); }

}  // namespace

std::vector<double> SpreadPayments(const std::vector<double>& balances, double payments) {
  ClosingSum total;
  for (double s : balances) total.Add(s);
  total.Subtract(payments);
  return SpreadPayments(balances, payments, total.Kopecks());
}

std::vector<double> SpreadPayments(const std::vector<double>& balances, double payments, long long total) {
  double s_total = 0;
  for (double s : balances) s_total += s;
  // Each row is rounded on its own and the last takes what is left of the total, so the rows never drift
  // from it by a kopeck, whatever fractions older rows held.
  const double n = static_cast<double>(balances.size());
  double p = payments;
  long long given = 0;
  std::vector<double> out;
  out.reserve(balances.size());
  for (size_t i = 0; i < balances.size(); ++i) {
    const double s = balances[i];
    if (i + 1 == balances.size()) {
      out.push_back(static_cast<double>(total - given) / 100);
      break;
    }
    double share = 0;
    if (s_total != 0) {
      share = p * s / s_total;
      s_total -= s;
    } else {
      share = p / n;
    }
    p -= share;
    const long long row = KopecksOf(s - share);
    given += row;
    out.push_back(static_cast<double>(row) / 100);
  }
  return out;
}

std::string ChartMonth(const data::PeriodCode& month) {
  return std::string(os::LongMonthName(month.Month())) + " " + std::to_string(month.Year());
}

namespace {

constexpr const char* kClosedException = kMonthClosedException;
constexpr const char* kClosedMessage =
    "Месяц закрыт на другом рабочем месте: в нём редактирование запрещено. Войдите в программу заново";
constexpr const char* kClosingContext = "TV_MONTH_CLOSING";
// Set on the closing lock's own attachment, so that a closing refused by the held period row can tell
// another closing from a write into the month.
constexpr const char* kClosingMark = "TV_CLOSING_LOCK";
constexpr const char* kWritersBusy =
    "в таблицы месяца всё ещё пишут на другом рабочем месте. Повторите закрытие, когда запись закончится";

// The closed month's eight tables as the engine names them.
std::vector<std::string> ClosedTables(const data::PeriodCode& closed) {
  std::vector<std::string> out;
  for (const char* base : kMonthBases) out.push_back(text::ToUpper(closed.Table(base)));
  return out;
}

// The trigger that keeps every writer but the closing out of one of the closed month's tables.
std::string GuardTrigger(const data::PeriodCode& closed, const char* base) {
  return "TV_CLOSED_" + text::ToUpper(closed.Table(base));
}

// The new month's tables that the closing only fills (the copies, the charges' inserts, the balances when
// they are inserted) and never looks a row up in by key. Their indexes are made in the closing's
// transaction once the rows are in: the engine builds them at the commit in one sorted pass, where an
// index made beforehand takes an insert per row.
bool IndexedAfterFilling(const std::string& table, bool balances_inserted) {
  return table == "KART_U" || table == "COUNTS" || table == "NACH" || (balances_inserted && table == "SALDO");
}

// Balance inserts run one after another before the new month's pass gets the connection again.
constexpr size_t kBalancesBetweenPassStatements = 1024;

std::string Whole(double value) { return std::to_string(static_cast<long long>(os::Round(value, 0))); }

// Hashes an (account, kind) pair of texts for the closing's lookups by both.
struct ClosingTextPairHash {
  size_t operator()(const std::pair<std::string, std::string>& key) const {
    const size_t first = std::hash<std::string>{}(key.first);
    return first ^ (std::hash<std::string>{}(key.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
  }
};

struct Balance {
  std::string id, pr_nach, id_tarif;
  double kol = 0, summa = 0;
  bool changed = false, added = false, replaces = false;
};

// What a closing needs of the closed month's books to give money a kind row of its own: the first norm's
// tariff of each kind, and the company's first charge kind.
struct KindBooks {
  std::unordered_map<std::string, std::string> tariff_of_kind;
  std::string first_kind;
};

// Charges into the balances and the payments spread over them, computed from the closed month's rows
// as its recomputation left them. Every account opens the new month at its closing balance, its opening
// rows, all its charges less all its payments: a charge of a kind the account has no row of opens a row of
// that kind, and an account with money but no row at all gets one of the company's first kind. Returns each
// changed or added row's write, by account and charge kind, the accounts in the order their rows were read.
std::vector<BalanceWrite> CarryBalances(data::Tables& old, const KindBooks& books, ClosingFigures& f) {
  for (MemTable* t : {&old.saldoMemTable, &old.nachMemTable, &old.PlatMemTable}) t->SetFiltered(false);

  // Each account's money, its rows in the order they were read; keyed as the engine compares ids.
  struct Account {
    std::vector<Balance> rows;
    ClosingSum closing;
    std::optional<double> paid;
    std::string id;  // as the payments name it, for a row opened for them
  };
  std::unordered_map<std::string, Account> accounts;
  MemTable& saldo = old.saldoMemTable;
  const LoadedOrder order(saldo, "id");
  billing::RowReader s(saldo, {"id", "pr_nach", "id_tarif", "kol", "summa"});
  for (int rec = 1; rec <= s.Count(); ++rec) {
    Account& a = accounts[std::string(EngineText(s.Text(rec, 0)))];
    Balance b{s.Text(rec, 0), s.Text(rec, 1), s.Text(rec, 2), s.Number(rec, 3), s.Number(rec, 4)};
    a.closing.Add(b.summa);
    // Rows of one kind are one row to the writes, which find a row by its account and kind: the first takes
    // the others' money and replaces them all.
    const auto same = std::find_if(a.rows.begin(), a.rows.end(), [&](const Balance& r) { return r.pr_nach == b.pr_nach; });
    if (same == a.rows.end()) {
      a.rows.push_back(std::move(b));
      continue;
    }
    same->kol += b.kol;
    same->summa += b.summa;
    same->changed = same->added = same->replaces = true;
  }

  // Every charge row goes into its kind's first row, or into a row of its kind opened for it.
  billing::RowReader n(old.nachMemTable, {"id", "pr_nach", "kol", "summa"});
  for (int rec = 1; rec <= n.Count(); ++rec) {
    const std::string id = n.Text(rec, 0), kind = n.Text(rec, 1);
    const double kol = n.Number(rec, 2), summa = n.Number(rec, 3);
    Account& a = accounts[std::string(EngineText(id))];
    a.closing.Add(summa);
    f.nachmes += summa;
    auto row = std::find_if(a.rows.begin(), a.rows.end(), [&](const Balance& b) { return b.pr_nach == kind; });
    if (row == a.rows.end()) {
      const auto tariff = books.tariff_of_kind.find(kind);
      a.rows.push_back({id, kind, tariff == books.tariff_of_kind.end() ? std::string() : tariff->second});
      a.rows.back().added = true;
      row = std::prev(a.rows.end());
    }
    row->kol = os::Round(row->kol + kol, 2);
    row->summa += summa;
    row->changed = true;
  }

  std::unordered_map<std::string, double> prices;
  billing::RowReader t(old.tarifMemTable, {"kod", "tarif"});
  for (int rec = 1; rec <= t.Count(); ++rec) prices.try_emplace(t.Text(rec, 0), t.Number(rec, 1));

  billing::RowReader p(old.PlatMemTable, {"id", "summa"});
  for (int rec = 1; rec <= p.Count(); ++rec) {
    const std::string id = p.Text(rec, 0);
    Account& a = accounts[std::string(EngineText(id))];
    const double amount = p.Number(rec, 1);
    a.closing.Subtract(amount);
    a.paid = a.paid.value_or(0) + amount;
    if (amount > 0) f.oplmes += amount;
    if (a.id.empty()) a.id = id;
  }

  // Every account's rows are carried in whole kopecks adding up to its closing balance, paid or not: rows
  // with fractions of a kopeck (left by older closings) are put right on the way.
  std::set<std::string> missing;
  for (auto& [account, a] : accounts) {
    // Money on an account without a row of any kind (paid, its services gone or never there) opens a row
    // of the company's first kind; without a kinds book it stays unwritten and the proof names it.
    if (a.rows.empty()) {
      if (a.closing.Kopecks() == 0 || books.first_kind.empty()) continue;
      const auto tariff = books.tariff_of_kind.find(books.first_kind);
      a.rows.push_back({a.id, books.first_kind, tariff == books.tariff_of_kind.end() ? std::string() : tariff->second});
      a.rows.back().added = true;
    }
    std::vector<double> sums;
    for (const Balance& b : a.rows) sums.push_back(b.summa);
    const std::vector<double> spread = SpreadPayments(sums, a.paid.value_or(0), a.closing.Kopecks());
    for (size_t i = 0; i < spread.size(); ++i) {
      Balance& b = a.rows[i];
      if (!a.paid) {
        if (b.added || spread[i] != b.summa) {
          b.summa = spread[i];
          b.changed = true;
        }
        continue;
      }
      auto price = prices.find(b.id_tarif);
      if (price == prices.end()) missing.insert(b.id_tarif);
      // Without a price the quantity of a balance is unknown: 0, and the operator is told. The quantity is
      // the one of the amount in kopecks, so both say the same.
      const double tariff = price == prices.end() ? 0 : price->second;
      b.kol = tariff != 0 ? os::Round(spread[i] / tariff, 3) : 0;
      b.summa = spread[i];
      b.changed = true;
    }
  }
  for (const std::string& code : missing)
    f.problems.push_back("Нет тарифа " + code + ": количество в сальдо нового месяца записано 0");

  // Each account's place is looked up once, not at every comparison of the sort.
  std::vector<std::pair<size_t, const std::vector<Balance>*>> places;
  places.reserve(accounts.size());
  for (const auto& [id, a] : accounts) places.emplace_back(order.Of(id), &a.rows);
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<BalanceWrite> writes;
  writes.reserve(static_cast<size_t>(s.Count()));
  for (const auto& account : places)
    for (const Balance& b : *account.second)
      if (b.changed) writes.push_back({b.id, b.pr_nach, b.kol, b.summa, b.id_tarif, b.added, b.replaces});
  return writes;
}

// The books a carry reads beside the month's rows, from the closed month's norms and the charge kinds.
KindBooks ReadKindBooks(sql::Query& q, data::Tables& old, const data::PeriodCode& closed) {
  KindBooks books;
  billing::RowReader u(old.udobMemTable, {"pr_nach", "id_tarf"});
  for (int rec = 1; rec <= u.Count(); ++rec) books.tariff_of_kind.try_emplace(u.Text(rec, 0), u.Text(rec, 1));
  // Without a charge kinds book, the lowest kind the month's norms, else its balance rows, name.
  for (const std::string& statement :
       {std::string("select first 1 id from vid_nachis where id is not null order by id"),
        "select first 1 pr_nach from " + closed.Table("udob") + " where pr_nach > '' order by pr_nach",
        "select first 1 pr_nach from " + closed.Table("saldo") + " where pr_nach > '' order by pr_nach"}) {
    const ResultSet first = q.Select({statement, {}});
    if (first.rows.empty()) continue;
    books.first_kind = first.rows.front().at(0).AsText();
    break;
  }
  return books;
}

// The balances written into a copy of the closed month's rows, account by account in the order the rows
// were read; the rows the closed month lacks inserted.
void UpdateCopiedBalances(const std::vector<BalanceWrite>& writes, const data::PeriodCode& opened,
                          sql::BatchWriter& batch) {
  // One statement object for every row: its text is built once and its parameters' room is reused.
  sql::Statement row_update{"update " + opened.Table("SALDO") + " set kol=?, summa=? where ID=? and pr_nach=?", {}};
  sql::Statement row_insert{
      "insert into " + opened.Table("SALDO") + " (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values (?, ?, ?, ?, ?)", {}};
  sql::Statement rows_delete{"delete from " + opened.Table("SALDO") + " where ID=? and pr_nach=?", {}};
  for (const BalanceWrite& b : writes) {
    if (b.replaces) {
      rows_delete.params.assign({b.id, b.pr_nach});
      batch.Run(rows_delete);
    }
    if (b.added) {
      row_insert.params.assign({b.id, b.kol, b.summa, b.pr_nach, b.id_tarif});
      batch.Run(row_insert);
      continue;
    }
    row_update.params.assign({b.kol, b.summa, b.id, b.pr_nach});
    batch.Run(row_update);
  }
}

// An account whose stored rows cannot be computed (a value that is no number, set before the screens and
// the loads checked it; a tariff code its balance row cannot hold) stops the closing, named with the field
// to correct, before anything is committed.
[[noreturn]] void RefuseAccount(const billing::PassAccount& a, const std::runtime_error& e) {
  throw std::runtime_error("Лицевой счет " + a.rows.kod + " не пересчитан: " + e.what() +
                           ". Исправьте это значение и повторите закрытие");
}

// Every account of the new month recomputed. The accounts' own rows there are a copy of the closed
// month's: their updates go out after the pass, in the order those rows were read, not account by
// account in address order. The other statements of the pass go out as it makes them. Returns the
// number of accounts.
int RecomputeNewMonth(data::Tables& month, const data::PeriodCode& opened, const billing::StatementSink& out,
                      ClosingFigures& f) {
  const LoadedOrder kart_order = [&month] {
    auto hold = month.KartMemTable.Hold();
    return LoadedOrder(month.KartMemTable, "id");
  }();
  const std::string account_update = "UPDATE " + opened.Table("kart") + " ";
  std::vector<std::pair<size_t, sql::Statement>> account_updates;
  size_t place = 0;
  billing::PassHooks hooks;
  hooks.before = [&](const billing::PassAccount& a) { place = kart_order.Of(a.rows.id); };
  hooks.refused = RefuseAccount;
  hooks.after = [&f](const billing::PassAccount&, const billing::ChargeOutcome& o) {
    f.problems.insert(f.problems.end(), o.problems.begin(), o.problems.end());
  };
  std::vector<sql::Statement> others;
  const billing::StatementSink sink = [&](const std::vector<sql::Statement>& statements) {
    others.clear();
    for (const sql::Statement& s : statements) {
      if (s.text.starts_with(account_update))
        account_updates.emplace_back(place, s);
      else
        others.push_back(s);
    }
    if (!others.empty()) out(others);
  };
  const int accounts = billing::RecomputeAllAccounts(month, sink, billing::MonthBounds::Of(opened), hooks);
  std::stable_sort(account_updates.begin(), account_updates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<sql::Statement> updates;
  updates.reserve(account_updates.size());
  for (auto& update : account_updates) updates.push_back(std::move(update.second));
  out(updates);
  return accounts;
}

// The period list with the new month appended, as the database has it once the period row is in.
void AppendPeriod(data::Tables& from, data::Tables& to, int id, const data::PeriodCode& month) {
  to.PERIODMemTable.CopyFrom(from.PERIODMemTable);
  to.PERIODMemTable.Append();
  to.PERIODMemTable.FieldByName("id").Set(id);
  to.PERIODMemTable.FieldByName("per").Set(month.Text());
  to.PERIODMemTable.Post();
  to.PERIODMemTable.Last();
}

// balance_columns: the new month's balances are inserted from memory with these columns (see
// BalanceColumnsFromMemory); without them they are copied and updated.
ClosingFigures Fill(data::Connections& db, data::Tables& old, data::Tables& month, const data::PeriodCode& closed,
                    const data::PeriodCode& opened, const std::optional<std::vector<std::string>>& balance_columns,
                    const StepHook& after_step, int writers_wait_seconds) {
  const auto step = [&after_step](std::string_view name) {
    if (after_step) after_step(name);
  };
  ClosingFigures f{closed, opened};
  sql::Query& q = db.PassTable;
  // Every transaction that wrote the closed month's tables before the guard was in place (a payment added
  // without touching its account's row, too) has ended before the month is read: a reservation of the
  // tables is granted only then, and let go at once, since the guard keeps every later writer out.
  try {
    sql::Connection barrier_connection("MonthClosingBarrier");
    barrier_connection.ConfigureLike(db.DataConnection);
    sql::Transaction barrier(barrier_connection);
    sql::ReserveTables(barrier_connection, ClosedTables(closed), writers_wait_seconds);
    barrier.Commit();
  } catch (const sql::DbError& e) {
    if (e.Failure() != sql::DbFailure::Conflict) throw;
    throw std::runtime_error(kWritersBusy);
  }
  sql::Transaction transaction(db.DataConnection);
  // The mark that lets this transaction past the closed month's guard triggers.
  q.Select({std::string("select rdb$set_context('USER_TRANSACTION', '") + kClosingContext + "', '1') from rdb$database", {}});
  // Read after the guard is in place: no payment can reach the month between this read and the commit.
  // The second reader's attachment reads in a transaction of its own, which sees what this one does:
  // every writer of these tables has ended and the guard keeps new ones out.
  LoadMonthTablesSideBySide(q, closed, old);
  RefuseValuesThatAreNoNumbers(old, closed);
  // Through a server, runs of one write go in blocks of rows, a round trip a block instead of a row; the
  // batch is flushed before each read of the connection, so every read sees what was written before it.
  sql::BatchWriter::Pace pace = sql::BatchWriter::Once();
  if (sql::RowBlocksPay(db.DataConnection)) pace = pace.InBlocks();
  sql::BatchWriter batch(db.DataConnection, pace);

  // The closed month recomputed, each account's quantity appended to its history, on a thread of its
  // own: meanwhile the connection copies the four tables the pass never writes (it writes the accounts,
  // their charges and balances only), then runs the pass's statements as they come. The pass walks the
  // accounts in the order they were read, which is the order the engine keeps them in, so that each
  // history update finds its page at hand: by address, a month larger than the engine's page cache would
  // read a page again for almost every row. The operator is still told the accounts' problems by address.
  MemTable& kart = old.KartMemTable;
  const std::optional<std::string> counts_copy = CountsCopyCarryingReadings(q, closed, opened);
  {
    PassBeside pass([&](const billing::StatementSink& out) {
      auto hold = kart.Hold();
      std::unordered_map<std::string, std::vector<std::string>> problems;  // by account
      InLoadedOrder(kart, [&] {
        Field graf = kart.FieldByName("graf"), id = kart.FieldByName("id");
        std::vector<sql::Statement> history{{"update " + closed.Table("KART") + " set graf=? where ID=?", {}}};
        billing::PassHooks hooks;
        hooks.refused = RefuseAccount;
        hooks.after = [&](const billing::PassAccount& a, const billing::ChargeOutcome& o) {
          kart.SetRecNo(a.rec);
          if (!o.problems.empty()) {
            std::vector<std::string>& told = problems[id.AsString()];
            told.insert(told.end(), o.problems.begin(), o.problems.end());
          }
          // The rows in memory stay what the closed month holds: the new month is built from them.
          std::string shifted = ShiftHistory(graf.AsString(), o.nsals.value_or(0));
          history.front().params.assign({shifted, id.AsValue()});
          kart.Edit();
          graf.Set(std::move(shifted));
          kart.Post();
          out(history);
        };
        billing::RecomputeAllAccounts(old, out, billing::MonthBounds::Of(closed), hooks);
      });
      if (problems.empty()) return;
      const Field id = kart.FieldByName("id");
      for (kart.First(); !kart.Eof(); kart.Next())
        if (auto told = problems.find(id.AsString()); told != problems.end()) {
          f.problems.insert(f.problems.end(), told->second.begin(), told->second.end());
          problems.erase(told);
        }
    });
    // Each meter row of the new month is its own copy: its current reading becomes the previous one, in
    // the copy itself where the tables allow it, which spares updating every row of it again.
    for (const char* base : {"KART_U", "TARIF", "UDOB", "COUNTS"})
      batch.Run({std::string_view(base) == "COUNTS" && counts_copy
                     ? *counts_copy
                     : "INSERT INTO " + opened.Table(base) + " SELECT * FROM " + closed.Table(base),
                 {}});
    if (!counts_copy) batch.Run({"update " + opened.Table("COUNTS") + " set VM_POKN=replace(VM_POKK, ',', '.')", {}});
    pass.RunAll(batch);
  }
  batch.Flush();
  step("history");

  // The balances carried on a thread of their own while the connection copies the accounts and, unless
  // the balances go from memory, the balances: the closed month's rows as the pass and the histories left
  // them. The balances going from memory are rows of their own, which the new month's pass never
  // touches; the new month's balances share them (an edit on either side writes its own row).
  MemTable carried("carried");
  const KindBooks books = ReadKindBooks(q, old, closed);
  std::future<std::vector<BalanceWrite>> carrying = std::async(std::launch::async, [&] {
    std::vector<BalanceWrite> writes = CarryBalances(old, books, f);
    if (balance_columns) BuildNewBalances(old.saldoMemTable, writes, carried);
    return writes;
  });
  batch.Run({"INSERT INTO " + opened.Table("KART") + " SELECT * FROM " + closed.Table("KART"), {}});
  if (!balance_columns)
    batch.Run({"INSERT INTO " + opened.Table("SALDO") + " SELECT * FROM " + closed.Table("SALDO"), {}});
  step("copies");
  step("readings");
  const std::vector<BalanceWrite> balance_writes = carrying.get();

  if (balance_columns) {
    auto hold = month.saldoMemTable.Hold();
    month.saldoMemTable.SetFiltered(false);
    month.saldoMemTable.CopyFrom(carried);
  } else {
    UpdateCopiedBalances(balance_writes, opened, batch);
    step("balances");
  }
  batch.Flush();

  const ResultSet count = q.Select({"select count(*) from period", {}});
  const int period_id = static_cast<int>(count.rows.at(0).at(0).AsNumber().value_or(0)) + 1;
  AppendPeriod(old, month, period_id, opened);
  BuildNewMonth(q, closed, opened, old, balance_writes, month, balance_columns.has_value());
  {
    // The new month recomputed on a thread of its own while the connection inserts the balances: its
    // statements run between theirs, a run of balances at a time (through a server each run goes in
    // blocks of rows), and after them.
    PassBeside pass([&](const billing::StatementSink& out) { f.accounts = RecomputeNewMonth(month, opened, out, f); });
    if (balance_columns) {
      size_t inserted = 0;
      InsertRowsInLoadedOrder(carried, opened.Table("SALDO"), *balance_columns, [&](const sql::Statement& s) {
        batch.Run(s);
        if (++inserted % kBalancesBetweenPassStatements == 0) pass.RunReady(batch);
      });
      step("balances");
    }
    pass.RunAll(batch);
  }
  batch.Flush();
  step("recompute");
  ProveCarry(q, closed, opened);

  for (const MonthIndex& index : MonthIndexes(opened))
    if (IndexedAfterFilling(index.table, balance_columns.has_value())) batch.Run({index.create, {}});
  batch.Run({"insert into graf(mes, nach, opl) VALUES (?, ?, ?)", {ChartMonth(closed), Whole(f.nachmes), Whole(f.oplmes)}});
  step("chart");
  batch.Run(PeriodRowStatement(period_id, opened));
  batch.Commit();
  std::optional<ClosedBoardHold> board;
  try {
    board.emplace(db.SMSCON, closed, writers_wait_seconds);
  } catch (const sql::DbError& e) {
    if (e.Failure() != sql::DbFailure::Conflict) throw;
    throw std::runtime_error(kWritersBusy);
  }
  transaction.Commit();
  return f;
}

}  // namespace

namespace {

bool Exists(sql::Query& q, const std::string& count, const std::string& name) {
  const ResultSet rs = q.Select({count, {name}});
  return rs.rows.at(0).at(0).AsNumber().value_or(0) > 0;
}

bool TableExists(sql::Query& q, const std::string& name) {
  return Exists(q, "select count(*) from rdb$relations where rdb$relation_name=?", name);
}

// One closing at a time: the last period row locked without waiting, on an attachment of its own that
// holds it until the closing has ended either way. The engine lets go of it with the attachment, so a
// closing cut off by a crash holds nothing.
class ClosingLock {
 public:
  explicit ClosingLock(data::Connections& db) : connection_("MonthClosingLock") {
    connection_.ConfigureLike(db.DataConnection);
  }
  enum class Holder { None, Closing, Writer };
  // Holder::None when taken; else who holds the row: a closing (its attachment is marked) or a write into
  // the month (a file's load, a card's write), which holds the same row until its commit.
  Holder Take() {
    query_.emplace("MonthClosingLock", connection_);
    transaction_.emplace(connection_, sql::Transaction::Wait::No);
    query_->Select({"select rdb$set_context('USER_SESSION', ?, '1') from rdb$database", {Value(kClosingMark)}});
    try {
      query_->Select({"select id from period where id = (select max(id) from period) with lock", {}});
    } catch (const sql::DbError& e) {
      if (e.Failure() != sql::DbFailure::Conflict) throw;
      const ResultSet closings = query_->Select(
          {"select count(*) from mon$context_variables where mon$variable_name = ? and mon$attachment_id <> "
           "current_connection",
           {Value(kClosingMark)}});
      return closings.rows.at(0).at(0).AsNumber().value_or(0) > 0 ? Holder::Closing : Holder::Writer;
    }
    return Holder::None;
  }

  // Once the closing has committed, the held row is let go as changed: a card's write that began before
  // and waits for the row is then refused as a conflict and starts again from a snapshot that holds the new
  // month, where a rollback would let it on with the closed month in its snapshot. Throws nothing: the
  // closing is done either way, and a lock not committed ends with the attachment.
  void LetGoChanged() noexcept {
    try {
      transaction_->Commit();
    } catch (const std::exception& e) {
      std::cerr << "closing lock not committed: " << e.what() << '\n';
    }
  }

 private:
  sql::Connection connection_;
  std::optional<sql::Query> query_;
  std::optional<sql::Transaction> transaction_;
};

// Leftovers the engine cannot drop: pages a full disk or a crash broke. Only a rebuild of the database or
// its copy clears them.
class LeftoversNotDropped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// With the closing lock held: the guard of the open month and the next month's tables can only be what a
// closing cut off before its commit left. They are dropped, the guard first, so that the month takes
// payments again even if a table stays; the note for the operator, or nothing when there was none.
std::string ClearLeftovers(data::Connections& db, const data::PeriodCode& open) {
  sql::Query& q = db.PassTable;
  std::vector<std::pair<sql::Query*, std::string>> drops;
  for (const char* base : kMonthBases) {
    const std::string trigger = GuardTrigger(open, base);
    if (Exists(q, "select count(*) from rdb$triggers where rdb$trigger_name=?", trigger))
      drops.emplace_back(&q, "DROP TRIGGER " + trigger);
  }
  const data::PeriodCode next = open.Next();
  for (const MonthTableStatement& s : MonthTableStatements(next, DogWidth::MonthClosing)) {
    sql::Query& runner = s.message_database ? db.smstab : q;
    const std::string table = text::ToUpper(next.Table(s.table));
    if (TableExists(runner, table)) drops.emplace_back(&runner, "DROP TABLE " + table);
  }
  if (drops.empty()) return {};
  // A closing makes the guard before the new month's tables and drops it after them; the first load makes
  // the tables alone.
  const bool closing = drops.front().second.starts_with("DROP TRIGGER");
  // The run that left them took its copy first; once they are gone only this note tells so.
  NoteStructureCopiesCurrent(db);
  try {
    for (const auto& [runner, statement] : drops) runner->Execute({statement, {}});
  } catch (const std::exception& e) {
    // The engine's words for the broken pages go to the log; the operator is told what it means.
    std::cerr << "leftovers not dropped: " << e.what() << '\n';
    throw LeftoversNotDropped(closing ? "Закрытие месяца " + ChartMonth(open) +
                                            " было прервано, и оставленные таблицы не убираются"
                                      : "Загрузка шаблонов в новый месяц " + ChartMonth(next) +
                                            " была прервана, и оставленные таблицы не убираются");
  }
  if (!closing)
    return "Загрузка шаблонов в новый месяц " + ChartMonth(next) +
           " была прервана: таблицы этого месяца убраны, загрузку можно повторить";
  return "Закрытие месяца " + ChartMonth(open) +
         " было прервано: его запрет записи и таблицы нового месяца убраны, месяц открыт для работы";
}

}  // namespace

std::optional<std::string> ClearInterruptedClosing(data::Connections& db, const std::filesystem::path& notes_folder) {
  std::optional<std::string> lock_left;
  std::string told;
  bool damaged = false, broken = false;
  {
    // The engine's lists are read with the lock held: a closing under way on another workstation has
    // rows there that its uncommitted tables own, and its copy may be under the engine's backup lock.
    ClosingLock lock(db);
    if (lock.Take() != ClosingLock::Holder::None) return std::nullopt;
    // A copy cut off within a closing or a first load, before either changed anything, left at most the
    // engine's backup lock, ended here without a word unless it stays.
    lock_left = EndCutOffCopies(db);
    data::Tables periods;
    const data::PeriodCode open = LoadPeriods(db.PassTable, periods);
    try {
      told = ClearLeftovers(db, open);
      damaged = StructureDamaged(db);
      // Cleared whole: the copy is of no more use than any other until the next change takes its own.
      if (!damaged) DropStructureCopyNotes(db);
    } catch (const LeftoversNotDropped& e) {
      told = e.what();
      damaged = broken = true;
    }
  }
  // Leftovers of a closing mean its copy of the databases was complete before it changed anything.
  if (damaged)
    if (const std::optional<std::string> repaired = RepairStructureDamage(db, !told.empty(), notes_folder, broken))
      told += (told.empty() ? "" : ". ") + *repaired;
  if (lock_left) told += (told.empty() ? "" : ". ") + *lock_left;
  if (told.empty()) return std::nullopt;
  return told;
}

ClosingFigures CloseMonth(data::Connections& db, const data::PeriodCode& held_open, data::Tables& month,
                          const StepHook& after_step, int writers_wait_seconds) {
  const auto step = [&after_step](std::string_view name) {
    if (after_step) after_step(name);
  };
  // A second workstation is refused here at once, before it makes or drops anything; once this one has
  // committed, it is refused below by the month.
  ClosingLock lock(db);
  switch (lock.Take()) {
    case ClosingLock::Holder::None: break;
    case ClosingLock::Holder::Closing:
      throw std::runtime_error("Месяц " + held_open.Text() + " сейчас закрывается на другом рабочем месте");
    case ClosingLock::Holder::Writer:
      throw std::runtime_error("Месяц " + held_open.Text() + " не закрыт: на другом рабочем месте в него сейчас "
                               "записываются данные (загрузка файла или карточка). Повторите закрытие, когда запись "
                               "закончится");
  }

  sql::Query& q = db.PassTable;
  data::Tables periods;
  const data::PeriodCode closed = LoadPeriods(q, periods);
  const data::PeriodCode opened = closed.Next();
  if (!(closed == held_open))
    throw std::runtime_error("Месяц " + held_open.Text() + " уже закрыт на другом рабочем месте, открыт " +
                             closed.Text() + ". Войдите в программу заново");
  // Nobody else holds the lock: the guard or the new month's tables are what an interrupted closing left.
  std::string cleared;
  try {
    cleared = ClearLeftovers(db, closed);
  } catch (const LeftoversNotDropped& e) {
    throw std::runtime_error(e.what() + std::string(". ") + kStructureDamaged);
  }
  // What a crash within a structure change left would break one of the tables made below.
  if (StructureDamaged(db)) throw std::runtime_error(kStructureDamaged);
  if (const std::optional<std::string> short_of_room = ClosingRoomShortfall(db))
    throw std::runtime_error(*short_of_room);
  step("room");
  // The copy to put back should this run be cut off within a structure change and the database not
  // rebuild; taken after the leftovers went, so it holds none.
  TakeStructureCopies(db);
  step("copy");

  std::vector<std::string> undo_main, undo_message;  // DROP statements of what this run made, in order
  try {
    // From here on the closed month's tables take writes from the closing's transaction only: a
    // workstation still showing the month gets the engine's refusal instead of a payment that the new
    // balances would never see.
    if (!Exists(q, "select count(*) from rdb$exceptions where rdb$exception_name=?", kClosedException)) {
      q.Execute({std::string("CREATE EXCEPTION ") + kClosedException + " '" + kClosedMessage + "'", {}});
      undo_main.push_back(std::string("DROP EXCEPTION ") + kClosedException);
    }
    for (const char* base : kMonthBases) {
      const std::string table = text::ToUpper(closed.Table(base)), trigger = GuardTrigger(closed, base);
      q.Execute({"CREATE TRIGGER " + trigger + " FOR " + table +
                     " ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0 AS BEGIN IF (RDB$GET_CONTEXT("
                     "'USER_TRANSACTION', '" + kClosingContext + "') IS NULL) THEN EXCEPTION " + kClosedException +
                     "; END",
                 {}});
      undo_main.insert(undo_main.begin(), "DROP TRIGGER " + trigger);
    }
    step("guard");
    for (const MonthTableStatement& s : MonthTableStatements(opened, DogWidth::MonthClosing)) {
      (s.message_database ? db.smstab : q).Execute({s.create, {}});
      (s.message_database ? undo_message : undo_main).insert(
          (s.message_database ? undo_message : undo_main).begin(), "DROP TABLE " + opened.Table(s.table));
    }
    const std::optional<std::vector<std::string>> balance_columns = BalanceColumnsFromMemory(q, closed, opened);
    for (const MonthIndex& index : MonthIndexes(opened))
      if (!IndexedAfterFilling(index.table, balance_columns.has_value())) q.Execute({index.create, {}});
    step("tables");
    ClosingFigures figures =
        Fill(db, periods, month, closed, opened, balance_columns, after_step, writers_wait_seconds);
    figures.cleared = cleared;
    lock.LetGoChanged();
    return figures;
  } catch (...) {
    // The statements prepared on the new tables keep them in use: the attachment goes first.
    db.DataConnection.Close();
    for (auto& [runner, statements] : {std::pair{&q, &undo_main}, {&db.smstab, &undo_message}})
      for (const std::string& statement : *statements) {
        try {
          runner->Execute({statement, {}});
        } catch (...) {
          // The original failure is what the operator must see; what stays behind is cleared at the
          // next login or closing.
        }
      }
    throw;
  }
}

}  // namespace tv::worker

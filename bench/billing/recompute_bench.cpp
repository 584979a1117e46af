// Recomputing every account of the demo month as re-indexing does (a worker run over the whole month):
// the computation alone, and with its statements written to a copy of the demo database one account per
// transaction. The second write case is the recompute that follows a month closing, where the month's
// charge table starts empty and every charge row is inserted. That pass is also written in one
// transaction through the batch writer, side by side with the bare Firebird client replaying the same
// statements in one transaction, at 5 000, 50 000 and 200 000 accounts for the growth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "billing/account_pass.h"
#include "billing/month_bounds.h"
#include "billing/statement_sink.h"
#include "data/connections.h"
#include "data/statement_runner.h"
#include "data/tables.h"
#include "demo_database.h"
#include "platform/sql/batch_thread.h"
#include "platform/text/text.h"
#include "raw_client.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"
#include "worker/closing/month_closing.h"
#include "worker/closing/reindexing.h"
#include "worker/month/month_data.h"
#include "worker/month/side_by_side_load.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

const char* const kMonthTables[] = {"udob", "tarif", "kart", "kart_u", "counts", "saldo", "nach", "plat"};

MemTable& TableFor(data::Tables& t, const std::string& base) {
  if (base == "udob") return t.udobMemTable;
  if (base == "tarif") return t.tarifMemTable;
  if (base == "kart") return t.KartMemTable;
  if (base == "kart_u") return t.kart_uMemTable;
  if (base == "counts") return t.countsMemTable;
  if (base == "saldo") return t.saldoMemTable;
  if (base == "nach") return t.nachMemTable;
  return t.PlatMemTable;
}

// The demo month as the worker's reload leaves it, read once per demo.
data::Tables& DemoMonth(int accounts = kBigDemoAccounts) {
  static std::map<int, data::Tables*> months;
  data::Tables*& tables = months[accounts];
  if (!tables) {
    DemoDatabase& d = Demo(accounts);
    auto* t = new data::Tables;
    auto periods = d.query.Open({"select * from period order by id", {}});
    t->PERIODMemTable.LoadFrom(*periods);
    periods.reset();
    t->PERIODMemTable.Last();
    for (const char* base : kMonthTables) {
      auto cursor = d.query.Open({std::string("SELECT * FROM ") + base + d.suffix, {}});
      TableFor(*t, base).LoadFrom(*cursor);
    }
    tables = t;
  }
  return *tables;
}

void CopyMonth(data::Tables& into, int accounts = kBigDemoAccounts) {
  data::Tables& from = DemoMonth(accounts);
  into.PERIODMemTable.CopyFrom(from.PERIODMemTable);
  into.PERIODMemTable.Last();
  for (const char* base : kMonthTables) TableFor(into, base).CopyFrom(TableFor(from, base));
}

billing::MonthBounds Bounds(int accounts = kBigDemoAccounts) {
  return billing::MonthBounds::Of(data::PeriodCode::Require("k" + Demo(accounts).suffix));
}

void Report(benchmark::State& state, long accounts, long statements) {
  state.counters["accounts_per_s"] = benchmark::Counter(static_cast<double>(accounts), benchmark::Counter::kIsRate);
  state.counters["statements"] =
      benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kAvgIterations);
}

void BM_RecomputeMonthWithoutWrites(benchmark::State& state) {
  data::Tables t;
  long accounts = 0, statements = 0;
  const billing::StatementSink count = [&](const std::vector<sql::Statement>& s) {
    statements += static_cast<long>(s.size());
  };
  for (auto _ : state) {
    state.PauseTiming();
    CopyMonth(t);
    state.ResumeTiming();
    accounts += billing::RecomputeAllAccounts(t, count, Bounds());
  }
  Report(state, accounts, statements);
}
BENCHMARK(BM_RecomputeMonthWithoutWrites)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// A copy of the demo's databases in a scratch folder, so that the cached demo keeps its figures.
struct DemoCopy {
  explicit DemoCopy(const std::string& name, int accounts = kBigDemoAccounts) {
    DemoDatabase& demo = Demo(accounts);
    demo.connection.Close();  // the file is copied whole
    dir = ScratchFolder(name);
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      CopyToDisk(demo.folder / file, dir / file);
    db.Configure((dir / dbsetup::kMainDatabaseFile).string(), (dir / dbsetup::kMessageDatabaseFile).string(), {});
  }
  ~DemoCopy() {
    db.CloseAll();
    fs::remove_all(dir);
  }
  fs::path dir;
  data::Connections db;
};

// One pass per run (each needs a fresh copy of the database, made before the clock starts).
void RecomputeWithWrites(benchmark::State& state, bool after_closing) {
  DemoCopy copy("billing-writes");
  data::Tables t;
  CopyMonth(t);
  if (after_closing) {
    copy.db.PassTable.Execute({"DELETE FROM nach" + BigDemo().suffix, {}});
    t.nachMemTable.EmptyDataSet();
  }
  data::StatementRunner runner(copy.db, t.PERIODMemTable);
  long accounts = 0, statements = 0;
  const billing::StatementSink write = billing::TransactionalSink(runner, copy.db.DataConnection);
  const billing::StatementSink sink = [&](const std::vector<sql::Statement>& s) {
    statements += static_cast<long>(s.size());
    write(s);
  };
  for (auto _ : state) accounts += billing::RecomputeAllAccounts(t, sink, Bounds());
  Report(state, accounts, statements);
}

void BM_RecomputeMonthWithWrites(benchmark::State& state) { RecomputeWithWrites(state, false); }
BENCHMARK(BM_RecomputeMonthWithWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RecomputeAfterClosingWithWrites(benchmark::State& state) { RecomputeWithWrites(state, true); }
BENCHMARK(BM_RecomputeAfterClosingWithWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The charge table emptied, as the new month's is before the closing computes it: the deleted rows are
// read once more so that the database collects them (and their index entries) before the clock starts.
void EmptyCharges(DemoCopy& copy, const std::string& charges) {
  copy.db.PassTable.Execute({"DELETE FROM " + charges, {}});
  copy.db.PassTable.Select({"SELECT COUNT(*) FROM " + charges, {}});
}

// The demo month as the closing holds it before it computes the new month: the charge table empty.
void MonthAfterClosing(data::Tables& t, int accounts) {
  CopyMonth(t, accounts);
  t.nachMemTable.EmptyDataSet();
}

// Our own share of the pass after a closing: the same pass with its statements dropped, at the same
// sizes as the comparison with the bare client below, to show how it grows with the accounts.
void BM_PassAfterClosingWithoutWrites(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  data::Tables t;
  long done = 0, statements = 0;
  const billing::StatementSink count = [&](const std::vector<sql::Statement>& s) {
    statements += static_cast<long>(s.size());
  };
  for (auto _ : state) {
    state.PauseTiming();
    MonthAfterClosing(t, accounts);
    state.ResumeTiming();
    done += billing::RecomputeAllAccounts(t, count, Bounds(accounts));
  }
  Report(state, done, statements);
}
BENCHMARK(BM_PassAfterClosingWithoutWrites)
    ->ArgName("accounts")
    ->Arg(5000)
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

// Wall and CPU time of one side (the embedded engine works in this process, so its CPU time counts too).
struct Stopwatch {
  using Clock = std::chrono::steady_clock;
  static double Cpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  Clock::time_point wall = Clock::now();
  double cpu = Cpu();
  void AddTo(double& wall_s, double& cpu_s) const {
    wall_s += std::chrono::duration<double>(Clock::now() - wall).count();
    cpu_s += Cpu() - cpu;
  }
};

// The bare client's replay of the statements in one transaction on a fresh copy of the demo database
// whose charge table is emptied; the replay's time (not the copy's nor the attachment's) added to the sums.
void ReplayInOneTransaction(int accounts, const std::vector<sql::Statement>& statements, double& wall_s,
                            double& cpu_s) {
  DemoCopy copy("billing-raw", accounts);
  EmptyCharges(copy, "nach" + Demo(accounts).suffix);
  copy.db.CloseAll();
  RawClient raw((copy.dir / dbsetup::kMainDatabaseFile).string());
  const Stopwatch clock;
  raw.Begin();
  for (const sql::Statement& s : statements) raw.Run(s);
  raw.Commit();
  clock.AddTo(wall_s, cpu_s);
}

// The pass after a closing written in one transaction by a batch on a thread of its own (the engine runs
// the statements while the pass computes the next accounts), against the bare client replaying the
// statements that pass writes, in one transaction on a fresh copy of the same database. The statements
// are taken from the same pass run once before without writes (it computes the same statements from the
// same month), so that keeping them costs neither side's clock. The pass binds its numbers as numbers,
// and so does the replay; the replay with every number sent as text, as the statements carried them
// once, is shown beside it (raw_text_ms).
void BM_PassAfterClosingInOneTransactionVersusRaw(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const std::string charges = "nach" + Demo(accounts).suffix;
  double pass_s = 0, raw_s = 0, pass_cpu = 0, raw_cpu = 0, raw_text_s = 0, raw_text_cpu = 0;
  size_t statements = 0;
  // The sides take turns at going first, round by round, so that neither always meets the disk as the
  // other left it.
  static std::map<int, int> rounds;
  for (auto _ : state) {
    std::vector<sql::Statement> written;
    {
      data::Tables t;
      MonthAfterClosing(t, accounts);
      billing::RecomputeAllAccounts(
          t, [&](const std::vector<sql::Statement>& s) { written.insert(written.end(), s.begin(), s.end()); },
          Bounds(accounts));
    }
    size_t passed = 0;
    const auto pass = [&] {
      DemoCopy copy("billing-batch", accounts);
      EmptyCharges(copy, charges);
      // Attached anew as the bare client is below: the attachment that emptied the table would otherwise
      // leave the engine's background collection of the deleted rows running into the pass.
      data::Tables t;
      MonthAfterClosing(t, accounts);
      data::StatementRunner runner(copy.db, t.PERIODMemTable);
      sql::BatchThread batch(copy.db.DataConnection);
      const billing::StatementSink write = billing::ThreadedSink(runner, batch);
      const billing::StatementSink sink = [&](const std::vector<sql::Statement>& s) {
        passed += s.size();
        write(s);
      };
      const Stopwatch clock;
      billing::RecomputeAllAccounts(t, sink, Bounds(accounts));
      batch.Commit();
      clock.AddTo(pass_s, pass_cpu);
    };
    const auto replays = [&] {
      ReplayInOneTransaction(accounts, written, raw_s, raw_cpu);
      std::vector<sql::Statement> as_text = written;
      for (sql::Statement& s : as_text)
        for (Value& p : s.params)
          if (p.IsNumber()) p = p.AsText();
      ReplayInOneTransaction(accounts, as_text, raw_text_s, raw_text_cpu);
    };
    if (rounds[accounts]++ % 2 == 0) {
      pass();
      replays();
    } else {
      replays();
      pass();
    }
    if (passed != written.size()) {
      state.SkipWithError("the pass wrote other statements than it computed without writes");
      return;
    }
    statements += written.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_ms"] = pass_s / n * 1000;
  state.counters["raw_ms"] = raw_s / n * 1000;
  state.counters["pass_vs_raw"] = pass_s / raw_s;
  state.counters["pass_cpu_ms"] = pass_cpu / n * 1000;
  state.counters["raw_cpu_ms"] = raw_cpu / n * 1000;
  state.counters["pass_vs_raw_cpu"] = pass_cpu / raw_cpu;
  state.counters["raw_text_ms"] = raw_text_s / n * 1000;
  state.counters["pass_vs_raw_text"] = pass_s / raw_text_s;
  state.counters["raw_text_cpu_ms"] = raw_text_cpu / n * 1000;
  state.counters["statements"] = static_cast<double>(statements) / n;
}
BENCHMARK(BM_PassAfterClosingInOneTransactionVersusRaw)
    ->ArgName("accounts")
    ->Arg(5000)
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The kind of a statement re-indexing wrote, for its counters: the verb, the month table without its
// month and, for an update, the column it sets ("update_kart_saldo", "insert_nach").
std::string StatementKind(const std::string& statement) {
  size_t at = 0;
  const auto word = [&] {
    const size_t start = std::min(statement.find_first_not_of(' ', at), statement.size());
    at = std::min(statement.find_first_of(" (=", start), statement.size());
    return text::ToLower(statement.substr(start, at - start));
  };
  const std::string verb = word();
  if (verb == "insert" || verb == "delete") word();  // into, from
  std::string table = word();
  while (!table.empty() && std::isdigit(static_cast<unsigned char>(table.back()))) table.pop_back();
  std::string kind = verb + "_" + table;
  if (verb == "update") {
    word();  // set
    kind += "_" + word();
  }
  return kind;
}

// Re-indexing as its job runs it, from the read of the open month to the commit, on the databases as
// they stand. Adds each step's time and the process's CPU time (the embedded engine's threads included);
// counts the statements it wrote by kind (its reads are not counted).
struct ReindexClock {
  long accounts = 0, strings = 0;
  double cpu_s = 0, load_s = 0, pass_s = 0, commit_s = 0;
  std::map<std::string, double> written;

  void Run(data::Connections& db) {
    double unused_s = 0;
    // Inside the clock only each text's count is kept; the kinds are told apart after it.
    std::unordered_map<std::string, double> texts;
    db.DataConnection.SetStatementObserver([&texts](const sql::Statement& s, bool) { texts[s.text] += 1; });
    const Stopwatch whole;
    Stopwatch step;
    data::Tables t;
    const data::PeriodCode code = worker::LoadPeriods(db.PassTable, t);
    worker::LoadMonthTablesSideBySide(db.PassTable, code, t);
    step.AddTo(load_s, unused_s);
    step = Stopwatch();
    sql::BatchThread batch(db.DataConnection);
    const worker::ReindexFigures f = worker::ReindexMonth(t, code, batch);
    step.AddTo(pass_s, unused_s);
    step = Stopwatch();
    batch.Commit();
    step.AddTo(commit_s, unused_s);
    whole.AddTo(unused_s, cpu_s);
    db.DataConnection.SetStatementObserver({});
    for (const auto& [text, count] : texts)
      if (const std::string kind = StatementKind(text); !kind.starts_with("select")) written[kind] += count;
    accounts += f.accounts;
    strings += f.token_strings;
  }

  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["accounts_per_s"] = benchmark::Counter(static_cast<double>(accounts), benchmark::Counter::kIsRate);
    state.counters["token_strings"] =
        benchmark::Counter(static_cast<double>(strings), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = cpu_s / n * 1000;
    state.counters["load_ms"] = load_s / n * 1000;
    state.counters["pass_ms"] = pass_s / n * 1000;
    state.counters["commit_ms"] = commit_s / n * 1000;
    for (const auto& [kind, count] : written) state.counters[kind] = count / n;
  }
};

// The whole-month jobs run once at each size of the demo: 50 000 accounts, and 200 000 for their growth.
void OnceAtBothDemoSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("accounts")->Arg(kBigDemoAccounts)->Arg(200000);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

// Re-indexing of the demo as it stands: every statement of the pass finds its values already there.
void BM_ReindexNothingToChange(benchmark::State& state) {
  DemoCopy copy("billing-reindex", static_cast<int>(state.range(0)));
  ReindexClock clock;
  for (auto _ : state) clock.Run(copy.db);
  clock.Report(state);
}
BENCHMARK(BM_ReindexNothingToChange)->Apply(OnceAtBothDemoSizes);

// Re-indexing right after the demo's open month was closed: the closing (outside the clock) has made
// the new month and computed it, so re-indexing reads the new month and finds what the closing wrote.
void BM_ReindexAfterClosing(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  ReindexClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    DemoCopy copy("billing-reindex-closed", accounts);
    {
      data::Tables month;
      worker::CloseMonth(copy.db, data::PeriodCode::Require("k" + Demo(accounts).suffix), month);
    }
    state.ResumeTiming();
    clock.Run(copy.db);
  }
  clock.Report(state);
}
BENCHMARK(BM_ReindexAfterClosing)->Apply(OnceAtBothDemoSizes);

// The statements a closing runs on its main attachment, kept for a replay by the bare client: each
// distinct text once and a statement as the number of its text, its parameters' place in one list of all
// parameters, and its transaction, in room reserved and touched beforehand, so that keeping them costs
// the closing's clock little; the statements are made from these after the clock.
class ClosingRecorder {
 public:
  ClosingRecorder(sql::Connection& connection, int accounts) : connection_(connection) {
    seen_.resize(static_cast<size_t>(accounts) * 8);
    seen_.clear();
    params_.resize(static_cast<size_t>(accounts) * 24);
    params_.clear();
    connection_.SetStatementObserver([this](const sql::Statement& s, bool in_transaction) {
      const auto observed = std::chrono::steady_clock::now();
      size_t number = texts_.size();
      if (!texts_.empty() && texts_.back() == s.text)
        number = texts_.size() - 1;
      else if (auto known = text_numbers_.find(s.text); known != text_numbers_.end())
        number = known->second;
      else {
        texts_.push_back(s.text);
        text_numbers_.emplace(s.text, number);
      }
      seen_.push_back({number, params_.size(), s.params.size(), in_transaction});
      params_.insert(params_.end(), s.params.begin(), s.params.end());
      observer_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - observed).count();
    });
  }
  ~ClosingRecorder() { connection_.SetStatementObserver({}); }
  double ObserverMs() const { return observer_ms_; }
  std::vector<std::pair<sql::Statement, bool>> Statements() const {
    std::vector<std::pair<sql::Statement, bool>> ran;
    ran.reserve(seen_.size());
    for (const Seen& one : seen_) {
      const auto first = params_.begin() + static_cast<std::ptrdiff_t>(one.first_param);
      ran.push_back({sql::Statement{texts_[one.text], {first, first + static_cast<std::ptrdiff_t>(one.params)}},
                     one.in_transaction});
    }
    return ran;
  }

 private:
  struct Seen {
    size_t text, first_param, params;
    bool in_transaction;
  };
  sql::Connection& connection_;
  std::vector<Seen> seen_;
  std::vector<Value> params_;
  std::vector<std::string> texts_;
  std::unordered_map<std::string, size_t> text_numbers_;
  double observer_ms_ = 0;
};

// The statements run by the bare client on the database in the same transactions as they were run; the
// replay's time (not the attachment's) added to the sums.
void ReplayClosing(const std::string& database, const std::vector<std::pair<sql::Statement, bool>>& ran,
                   double& wall_s, double& cpu_s) {
  RawClient raw(database);
  const Stopwatch clock;
  bool open_transaction = false;
  for (const auto& [s, in_transaction] : ran) {
    if (!in_transaction && open_transaction) raw.Commit();
    if (!in_transaction || !open_transaction) raw.Begin();
    open_transaction = in_transaction;
    // A whole table is read row by row, as the closing reads it; other selects only run.
    const bool read = s.params.empty() && s.text.size() > 6 && text::EqualNoCase(s.text.substr(0, 6), "select");
    if (read)
      raw.FetchAll(s.text);
    else
      raw.Run(s);
    if (!in_transaction) raw.Commit();
  }
  if (open_transaction) raw.Commit();
  clock.AddTo(wall_s, cpu_s);
}

// Re-indexing of the demo with its charge table emptied: every charge row of the month is inserted.
void BM_ReindexWithEveryChargeMissing(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  DemoCopy copy("billing-reindex", accounts);
  EmptyCharges(copy, "nach" + Demo(accounts).suffix);
  ReindexClock clock;
  for (auto _ : state) clock.Run(copy.db);
  clock.Report(state);
}
BENCHMARK(BM_ReindexWithEveryChargeMissing)->Apply(OnceAtBothDemoSizes);

// Month closing of the demo as its job runs it, from the read of the open month to the new month in
// memory: the tables made, every data step in one transaction, one commit. Beside it, the bare client
// replays on a fresh copy of the same database every statement the closing ran on its main attachment,
// in the same transactions: the engine's own time for the same work, at 50 000 and 200 000 accounts for
// the growth. Each step's time up to its hook shows where the closing spends it; the closing without the
// copy of the databases it takes first stands beside the whole.
void BM_CloseMonth(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const data::PeriodCode open = data::PeriodCode::Require("k" + Demo(accounts).suffix);
  double close_s = 0, raw_s = 0, close_cpu = 0, raw_cpu = 0;
  size_t statements = 0;
  std::map<std::string, double> step_ms, page_io;
  // The bench's own share of the closing's clock: keeping the statements for the replay.
  double observer_ms = 0;
  for (auto _ : state) {
    std::vector<std::pair<sql::Statement, bool>> ran;
    {
      DemoCopy copy("billing-closing", accounts);
      ClosingRecorder recorder(copy.db.DataConnection, accounts);
      data::Tables month;
      auto last = std::chrono::steady_clock::now();
      const worker::StepHook step = [&](std::string_view name) {
        const auto now = std::chrono::steady_clock::now();
        step_ms[std::string(name)] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
      };
      const Stopwatch clock;
      worker::CloseMonth(copy.db, open, month, step);
      clock.AddTo(close_s, close_cpu);
      step_ms["commit"] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
      observer_ms += recorder.ObserverMs();
      ran = recorder.Statements();
      // The engine's page traffic since the copy was opened: the closing's alone, and unlike the clock not
      // moved by what else the machine runs.
      const ResultSet io = copy.db.PassTable.Select(
          {"select s.mon$page_fetches, s.mon$page_marks, s.mon$page_reads, s.mon$page_writes from mon$io_stats s "
           "join mon$database d on d.mon$stat_id = s.mon$stat_id",
           {}});
      const char* const io_names[] = {"page_fetches", "page_marks", "page_reads", "page_writes"};
      for (size_t i = 0; i < std::size(io_names); ++i) page_io[io_names[i]] += io.rows.at(0).at(i).AsNumber().value_or(0);
    }
    {
      DemoCopy copy("billing-closing-raw", accounts);
      copy.db.CloseAll();
      ReplayClosing((copy.dir / dbsetup::kMainDatabaseFile).string(), ran, raw_s, raw_cpu);
    }
    statements += ran.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["close_ms"] = close_s / n * 1000;
  state.counters["raw_ms"] = raw_s / n * 1000;
  state.counters["close_vs_raw"] = close_s / raw_s;
  state.counters["close_cpu_ms"] = close_cpu / n * 1000;
  state.counters["raw_cpu_ms"] = raw_cpu / n * 1000;
  state.counters["statements"] = static_cast<double>(statements) / n;
  state.counters["observer_ms"] = observer_ms / n;
  for (const auto& [name, ms] : step_ms) state.counters[name + "_ms"] = ms / n;
  state.counters["close_without_copy_ms"] = (close_s * 1000 - step_ms["copy"]) / n;
  for (const auto& [name, pages] : page_io) state.counters[name] = pages / n;
}
BENCHMARK(BM_CloseMonth)->Apply(OnceAtBothDemoSizes);

// The month closing through a Firebird server on this machine, as workstations sharing one database
// close it, each statement a round trip: the program's closing (runs of one write in blocks of rows)
// beside the bare client's replay, through the same server, of the single-row statements the same
// closing runs on the embedded engine.
void BM_CloseMonthThroughServer(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const data::PeriodCode open = data::PeriodCode::Require("k" + Demo(accounts).suffix);
  test::FirebirdServer server("bench-closing");
  // The bare client logs in as SYSDBA with the password the client library takes from the environment.
  setenv("ISC_PASSWORD", server.Password().c_str(), 1);
  const auto to_server = [&](const char* file, const std::string& as) {
    DemoDatabase& demo = Demo(accounts);
    demo.connection.Close();  // the file is copied whole
    fs::remove(server.Dir().Path() / as);
    fs::copy_file(demo.folder / file, server.Dir().Path() / as);
    return server.DatabaseString(as);
  };
  double close_s = 0, close_cpu = 0, raw_s = 0, raw_cpu = 0;
  size_t statements = 0, single_statements = 0;
  for (auto _ : state) {
    {
      data::Connections db;
      db.Configure(to_server(dbsetup::kMainDatabaseFile, dbsetup::kMainDatabaseFile),
                   to_server(dbsetup::kMessageDatabaseFile, dbsetup::kMessageDatabaseFile),
                   {"SYSDBA", server.Password()});
      ClosingRecorder recorder(db.DataConnection, accounts);
      data::Tables month;
      const Stopwatch clock;
      worker::CloseMonth(db, open, month);
      clock.AddTo(close_s, close_cpu);
      statements += recorder.Statements().size();
      db.CloseAll();
    }
    std::vector<std::pair<sql::Statement, bool>> single;
    {
      DemoCopy copy("billing-closing-single", accounts);
      ClosingRecorder recorder(copy.db.DataConnection, accounts);
      data::Tables month;
      worker::CloseMonth(copy.db, open, month);
      single = recorder.Statements();
    }
    ReplayClosing(to_server(dbsetup::kMainDatabaseFile, "RAW.FDB"), single, raw_s, raw_cpu);
    single_statements += single.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["close_ms"] = close_s / n * 1000;
  state.counters["close_cpu_ms"] = close_cpu / n * 1000;
  state.counters["raw_single_ms"] = raw_s / n * 1000;
  state.counters["statements"] = static_cast<double>(statements) / n;
  state.counters["single_statements"] = static_cast<double>(single_statements) / n;
}
BENCHMARK(BM_CloseMonthThroughServer)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();

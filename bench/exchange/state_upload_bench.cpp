// The state housing system's import templates filled over the 50 000-account demo month, each kind from
// the job's start (the month's columns, the identity table and the reference books read) to the filled
// workbook saved, beside the month read alone as the baseline. The demo's copy gives every account an
// identity row with its unified number, house code and premises id, and every meter a state number, so
// that every account qualifies: the largest template the month can give. Each kind runs three times, one
// run each: the first pays for the memory the process takes from the system, as the job does once a
// session; the counters split the time into the read, the filling and the save.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/connections.h"
#include "demo_database.h"
#include "platform/office/workbook.h"
#include "worker/month/month_data.h"
#include "worker/state/state_upload.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

struct UploadDemo {
  data::Connections db;
  fs::path folder;
};

// A copy of the demo whose every account and meter qualifies, made once.
UploadDemo& StateUploadDemo() {
  static UploadDemo* made = [] {
    DemoDatabase& demo = BigDemo();
    auto* u = new UploadDemo;
    u->folder = ScratchFolder("state_upload");
    const fs::path copy = u->folder / "DATA.FDB";
    fs::copy_file(demo.file, copy, fs::copy_options::overwrite_existing);
    u->db.Configure(copy.string(), copy.string(), {});
    sql::Query& q = u->db.PassTable;
    q.Execute({"delete from fias", {}});
    q.Execute(
        {"insert into fias (ID, els, fias, UN1) select kod, '12АБ' || id, 'house-' || coalesce(kod_ul, '') || "
         "'-' || coalesce(dom, ''), 'premises-' || id from kart" +
             demo.suffix,
         {}});
    q.Execute(
        {"update counts" + demo.suffix + " set vm_am_plom = '7700' || id where coalesce(vm_am_plom, '') = ''", {}});
    return u;
  }();
  return *made;
}

void WriteUploadTemplate(const fs::path& file) {
  lxw_workbook* book = workbook_new(file.c_str());
  for (int s = 1; s <= 9; ++s) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, ("Лист " + std::to_string(s)).c_str());
    for (lxw_row_t r = 0; r < 3; ++r)
      for (lxw_col_t c = 0; c < 40; ++c) worksheet_write_string(sheet, r, c, "Заголовок", nullptr);
  }
  workbook_close(book);
}

data::PeriodCode ReadUploadMonth(sql::Query& q, data::Tables& month) {
  const data::PeriodCode open = worker::LoadPeriods(q, month);
  worker::LoadMonthColumns(q, open, month, worker::kStateUploadMonth);
  auto cursor = q.Open({"SELECT * FROM fias", {}});
  month.FiasMemTable.LoadFrom(*cursor);
  return open;
}

void BM_StateUploadMonthRead(benchmark::State& state) {
  UploadDemo& demo = StateUploadDemo();
  for (auto _ : state) {
    data::Tables month;
    ReadUploadMonth(demo.db.PassTable, month);
    state.counters["identities"] = month.FiasMemTable.RecordCount();
  }
}
BENCHMARK(BM_StateUploadMonthRead)->Unit(benchmark::kMillisecond);

void BM_StateUpload(benchmark::State& state) {
  UploadDemo& demo = StateUploadDemo();
  const auto kind = static_cast<worker::UploadKind>(state.range(0));
  const fs::path file = demo.folder / (std::string(worker::UploadPhrase(kind)) + ".xlsx");
  const fs::path blank = demo.folder / "blank.xlsx";
  WriteUploadTemplate(blank);
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : state) {
    // The operator's empty template, as the state system issued it.
    fs::copy_file(blank, file, fs::copy_options::overwrite_existing);
    const auto start = Clock::now();
    {
      sql::Query& q = demo.db.PassTable;
      data::Tables month;
      const data::PeriodCode open = ReadUploadMonth(q, month);
      const worker::UploadReferences refs = worker::ReadUploadReferences(q);
      const auto read = Clock::now();
      const auto book = office::Workbook::Open(file);
      const worker::UploadResult table = worker::FillUpload(*book, kind, month, open, month.FiasMemTable, refs);
      const auto filled = Clock::now();
      book->Save(file);
      const auto saved = Clock::now();
      state.counters["read_ms"] = ms(read - start);
      state.counters["fill_ms"] = ms(filled - read);
      state.counters["save_ms"] = ms(saved - filled);
      state.counters["rows"] = table.written;
      state.counters["rss_mb"] = ResidentMegabytes();
    }
    state.counters["with_freeing_ms"] = ms(Clock::now() - start);
  }
}
BENCHMARK(BM_StateUpload)
    ->Arg(static_cast<int>(worker::UploadKind::kReadings))
    ->Arg(static_cast<int>(worker::UploadKind::kMeters))
    ->Arg(static_cast<int>(worker::UploadKind::kAccounts))
    ->Arg(static_cast<int>(worker::UploadKind::kPaymentDocuments))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace tv::bench

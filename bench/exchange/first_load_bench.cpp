// The first load's two large workbooks, each from the file opened to the rows committed and the month's
// table read back: 50 000 accounts into the empty month of a new installation, and 50 000 payments into
// the 50 000-account demo (posted with their accounts recomputed). Each round loads into a copy of its
// database made off the clock. Beside them, the baseline: the sheet alone read cell by cell (and the
// accounts sheet a row at a time, as the load reads it).

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/connections.h"
#include "data/loaded_files.h"
#include "demo_database.h"
#include "platform/os/workstation_format.h"
#include "setup/program_folder.h"
#include "worker/exchange/first_load.h"
#include "worker/exchange/input_workbook.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

constexpr int kFirstLoadRows = 50000;

data::PeriodCode ClockMonth() {
  const auto today = os::Today();
  return data::PeriodCode::FromMonth(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())));
}

// 50 000 accounts of 20 settlements and 400 streets, every tenth a legal entity, every column filled
// as a company's card index has it.
const std::filesystem::path& AccountsWorkbook() {
  // The lambda runs on the first call only. Each benchmark calls this before its timing loop, so
  // writing the workbook never counts, and later benchmarks reuse the same file.
  static const std::filesystem::path file = [] {
    const std::filesystem::path f = ScratchFolder("first_load_accounts") / "ls.xlsx";
    lxw_workbook* book = workbook_new(f.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    const char* headers[] = {"Лицевой счет", "ФИО", "Пункт", "Улица", "Дом", "Корпус", "Квартира", "Проживает",
                             "Телефон", "Участок", "Контролер", "Организация", "Юр. адрес", "ИНН", "КПП", "Р/с",
                             "Резерв", "Дата рождения", "Договор", "Ошибки", "Резерв 2", "Дата начала"};
    // The header takes the sheet's first row, so data begins on the row the readers below start
    // from, row 2.
    for (lxw_col_t c = 0; c < 22; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    for (int i = 0; i < kFirstLoadRows; ++i) {
      const auto r = static_cast<lxw_row_t>(i + 1);
      const std::string n = std::to_string(i);
      // Account numbers run from 100000 to 149999. That makes them unique and six digits long for
      // every i below 50 000. They are written as text, not as numbers.
      worksheet_write_string(sheet, r, 0, std::to_string(100000 + i).c_str(), nullptr);
      worksheet_write_string(sheet, r, 1, ("Житель Номер " + n + " Петрович").c_str(), nullptr);
      worksheet_write_string(sheet, r, 2, ("Посёлок " + std::to_string(i % 20)).c_str(), nullptr);
      worksheet_write_string(sheet, r, 3, ("Улица " + std::to_string(i % 400)).c_str(), nullptr);
      // House numbers cycle 1..150 and flats 0..89, while column 5 is left blank. For example, i =
      // 151 gives house 2 and flat 61.
      worksheet_write_number(sheet, r, 4, 1 + i % 150, nullptr);
      worksheet_write_number(sheet, r, 6, i % 90, nullptr);
      worksheet_write_number(sheet, r, 7, 1 + i % 5, nullptr);
      worksheet_write_string(sheet, r, 8, ("8900" + std::to_string(1000000 + i)).c_str(), nullptr);
      worksheet_write_string(sheet, r, 9, ("Участок " + std::to_string(i % 12)).c_str(), nullptr);
      worksheet_write_string(sheet, r, 10, ("Контролер " + std::to_string(i % 8)).c_str(), nullptr);
      // Only rows with i divisible by 10 (0, 10, 20, ...) get the organisation, legal address, tax
      // number and contract. The other rows leave those cells empty.
      if (i % 10 == 0) {
        worksheet_write_string(sheet, r, 11, ("ООО Предприятие " + n).c_str(), nullptr);
        worksheet_write_string(sheet, r, 12, "Посёлок 1, Улица 1, 1", nullptr);
        worksheet_write_string(sheet, r, 13, "7701234567", nullptr);
        worksheet_write_string(sheet, r, 18, ("Д-" + n).c_str(), nullptr);
      }
      // The day is capped at 28, so every month gives a real date. For example, i = 13 gives year
      // 1963, month 2, day 14.
      lxw_datetime born{1950 + i % 50, 1 + i % 12, 1 + i % 28, 0, 0, 0};
      worksheet_write_datetime(sheet, r, 17, &born, date);
    }
    // workbook_close is what writes the file to disk. The path must not be handed out before it.
    workbook_close(book);
    return f;
  }();
  return file;
}

// A new installation's empty program folder, its open month the clock's: each round loads into a copy.
const std::filesystem::path& EmptyInstallation() {
  // The installation is built once, for the clock's month. Only its main database path is kept.
  // Rounds copy it and never write to it, so it stays empty.
  static const std::filesystem::path file = [] {
    dbsetup::NewProgramFolder folder(ScratchFolder("first_load_empty"));
    folder.CreateDatabases(ClockMonth());
    folder.Finish();
    return folder.MainDatabase();
  }();
  return file;
}

// 50 000 payments, one to each account of the demo.
const std::filesystem::path& PaymentsWorkbook(DemoDatabase& demo) {
  // The static keeps whichever demo the first call passes. Later calls return that same file
  // whatever demo they give.
  static const std::filesystem::path file = [&demo] {
    const std::filesystem::path f = ScratchFolder("first_load_payments") / "plat.xlsx";
    // Codes come in id order, so data row i pays the i-th account once.
    const ResultSet rows = demo.query.Select({"select kod from kart" + demo.suffix + " order by id", {}});
    lxw_workbook* book = workbook_new(f.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    const char* headers[] = {"Лицевой счет", "Сумма", "Дата", "Документ", "Комментарий"};
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    // The loop stops at whichever is smaller, the demo's account count or 50 000.
    for (size_t i = 0; i < rows.rows.size() && i < kFirstLoadRows; ++i) {
      const auto r = static_cast<lxw_row_t>(i + 1);
      worksheet_write_string(sheet, r, 0, rows.rows[i][0].AsText().c_str(), nullptr);
      // Amounts cycle from 100.5 to 999.5. For example, i = 905 gives 100 + 5 + 0.5 = 105.5.
      worksheet_write_number(sheet, r, 1, 100 + static_cast<double>(i % 900) + 0.5, nullptr);
      // Every payment falls in one fixed month, on days 1..28.
      lxw_datetime paid{2026, 12, 1 + static_cast<int>(i % 28), 0, 0, 0};
      worksheet_write_datetime(sheet, r, 2, &paid, date);
      // Document numbers start at 1 and are unique per row.
      worksheet_write_string(sheet, r, 3, std::to_string(i + 1).c_str(), nullptr);
      worksheet_write_string(sheet, r, 4, "Перенос оплат", nullptr);
    }
    workbook_close(book);
    return f;
  }();
  return file;
}

// Rows are read from row 2 until the first empty cell in column 1. Every cell up to `columns` is
// fetched one call at a time. The character total feeds DoNotOptimize so the reads are not
// dropped. With 50 000 rows the loop stops at row 50002, and the counter shows 50000.
void ReadWholeSheet(const std::filesystem::path& file, int columns, benchmark::State& state) {
  worker::InputWorkbook book(file);
  size_t chars = 0;
  int row = 2;
  for (; !book.Text(row, 1).empty(); ++row)
    for (int c = 1; c <= columns; ++c) chars += book.Text(row, c).size();
  state.counters["rows"] = row - 2;
  benchmark::DoNotOptimize(chars);
}

void BM_FirstLoadAccountsSheetRead(benchmark::State& state) {
  const std::filesystem::path& file = AccountsWorkbook();
  // 22 is the accounts sheet's full header width.
  for (auto _ : state) ReadWholeSheet(file, 22, state);
}
BENCHMARK(BM_FirstLoadAccountsSheetRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same sheet read a row at a time, as the accounts load reads it.
void BM_FirstLoadAccountsSheetRowsRead(benchmark::State& state) {
  const std::filesystem::path& file = AccountsWorkbook();
  for (auto _ : state) {
    worker::InputWorkbook book(file);
    size_t chars = 0;
    int row = 2;
    for (;; ++row) {
      // There is one call per row for all 22 cells. The loop ends at the first row whose element
      // at index 1 is empty. In this sheet the first two columns are filled on every data row.
      const std::vector<std::string> texts = book.Texts(row, 22);
      if (texts[1].empty()) break;
      for (const std::string& t : texts) chars += t.size();
    }
    state.counters["rows"] = row - 2;
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_FirstLoadAccountsSheetRowsRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fresh copy of `from` opened as the program opens its databases.
void FreshCopy(data::Connections& db, const std::filesystem::path& from, const std::string& name) {
  // Connections are closed first, so the previous round's database is not open while its file is
  // overwritten.
  db.CloseAll();
  const std::filesystem::path copy = ScratchFolder(name) / "DATA.FDB";
  // Each round uses the same scratch path, hence overwrite_existing.
  std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing);
  db.Configure(copy.string(), copy.string(), {});
}

void BM_FirstLoadAccounts(benchmark::State& state) {
  const std::filesystem::path& file = AccountsWorkbook();
  data::Connections db;
  for (auto _ : state) {
    // Copying the database is kept off the clock. The workbook open below is timed, as the load
    // opens it itself.
    state.PauseTiming();
    FreshCopy(db, EmptyInstallation(), "first_load_accounts_db");
    state.ResumeTiming();
    worker::InputWorkbook book(file);
    // This must match the month EmptyInstallation created, or the load would target a month the
    // database does not have.
    const data::PeriodCode open = ClockMonth();
    const worker::FirstLoadOutcome out = worker::LoadFirstAccounts(db, open, book);
    data::Tables month;
    static constexpr const char* kAccounts[] = {"Kart"};
    // Only the accounts table is read back. Comparing "reloaded" with "loaded" shows how many
    // committed rows the month's table returns.
    worker::LoadMonthTables(db.PassTable, open, month, kAccounts);
    state.counters["loaded"] = out.loaded;
    state.counters["skipped"] = static_cast<double>(out.skipped.size());
    state.counters["reloaded"] = month.KartMemTable.RecordCount();
  }
  // Closing after the loop releases the last round's copy.
  db.CloseAll();
}
BENCHMARK(BM_FirstLoadAccounts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstLoadPaymentsSheetRead(benchmark::State& state) {
  // The sheet is built from the big demo here, outside the loop.
  const std::filesystem::path& file = PaymentsWorkbook(BigDemo());
  for (auto _ : state) ReadWholeSheet(file, 5, state);
}
BENCHMARK(BM_FirstLoadPaymentsSheetRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstLoadPayments(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  const std::filesystem::path& file = PaymentsWorkbook(demo);
  data::Connections db;
  for (auto _ : state) {
    state.PauseTiming();
    // Each round restarts from the demo's own database file, so earlier rounds' payments are gone.
    FreshCopy(db, demo.file, "first_load_payments_db");
    state.ResumeTiming();
    // This runs on every fresh copy inside the timed part, because each copy starts from the
    // demo's file as it was.
    data::EnsureLoadedFilesTable(db.PassTable);
    worker::InputWorkbook book(file);
    // The period comes from the demo's table suffix with "k" in front. This is the month whose
    // tables the payments go into.
    const data::PeriodCode open = data::PeriodCode::Require("k" + demo.suffix);
    const worker::FirstLoadOutcome out = worker::LoadFirstPayments(db, open, book, "bench", {});
    data::Tables month;
    static constexpr const char* kPayments[] = {"Plat"};
    worker::LoadMonthTables(db.PassTable, open, month, kPayments);
    state.counters["loaded"] = out.loaded;
    state.counters["reloaded"] = month.PlatMemTable.RecordCount();
  }
  db.CloseAll();
}
BENCHMARK(BM_FirstLoadPayments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tv::bench

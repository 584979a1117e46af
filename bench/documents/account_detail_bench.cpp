// The account detail and the act and invoice set over 12 months of the 50 000-account demo (its one month
// read twelve times: the reads are the account's indexed rows of each month table, the same work on any
// month). The detail runs from the read to the work file saved as .xlsx; its baseline is the same
// statements fetched by the engine alone. The set runs from the read to four documents converted and
// handed to a printer that keeps nothing (two copies each), with LibreOffice started beforehand.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/account_months.h"
#include "demo_database.h"
#include "panels/act_set.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "worker/documents/account_detail.h"

namespace tv::bench {
namespace {

constexpr int kMonths = 12;

struct DetailData {
  data::Tables books;
  std::vector<std::string> accounts;
  std::vector<data::PeriodCode> months;
};

DetailData& Data() {
  static DetailData* d = [] {
    auto* data = new DetailData;
    DemoDatabase& demo = BigDemo();
    LoadLoginTables(demo, data->books);
    LoadDemoTable(demo, data->books.korrMemTable, "korr");
    LoadDemoTable(demo, data->books.vid_nachisMemTable, "vid_nachis");
    LoadDemoTable(demo, data->books.pribuchMemTable, "pribuch");
    for (const auto& row : demo.query.Select({"select ID from kart" + demo.suffix + " order by ID", {}}).rows)
      data->accounts.push_back(row[0].AsText());
    data->months.assign(kMonths, data::PeriodCode::Require("k" + demo.suffix));
    return data;
  }();
  return *d;
}

// The accounts in turn, a stride apart, so every read comes from another place of the file.
const std::string& NextAccount(DetailData& d, size_t& i) {
  i = (i + 7919) % d.accounts.size();
  return d.accounts[i];
}

void BM_AccountDetail(benchmark::State& state) {
  DetailData& d = Data();
  const auto work_file = ScratchFolder("account_detail") / "buf.xlsx";
  size_t i = 0;
  for (auto _ : state) {
    const auto rows = data::ReadAccountMonths(BigDemo().query, NextAccount(d, i), d.months, worker::kDetailParts);
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kAccountDetailTemplate);
    worker::WriteAccountDetail(book->ActiveSheet(), rows, d.books.vid_nachisMemTable, d.books.korrMemTable,
                               {"Иванов И.И.", "ул. Садовая, 5", "101", "3", "Бухгалтер: ________________ Смирнова",
                                "МУП Водоканал"});
    book->Save(work_file);
  }
}
BENCHMARK(BM_AccountDetail)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same statements, their rows fetched and dropped.
void BM_AccountDetailRawReads(benchmark::State& state) {
  DetailData& d = Data();
  size_t i = 0;
  const char* bases[] = {"kart", "saldo", "nach", "Plat", "counts"};
  for (auto _ : state) {
    const std::string& id = NextAccount(d, i);
    for (const auto& month : d.months) {
      for (const char* base : bases)
        benchmark::DoNotOptimize(BigDemo().query.Select({"SELECT * FROM " + month.Table(base) + " where ID = ?", {id}}));
      benchmark::DoNotOptimize(BigDemo().query.Select({"SELECT * FROM " + month.Table("tarif"), {}}));
    }
  }
}
BENCHMARK(BM_AccountDetailRawReads)->Unit(benchmark::kMillisecond)->UseRealTime();

class NoPrinter final : public office::Printer {
 public:
  void PrintPdf(const std::filesystem::path&, const std::string&) override { ++jobs; }
  int jobs = 0;
};

void BM_ActSet(benchmark::State& state) {
  DetailData& d = Data();
  office::LibreOffice::Shared().Start();
  NoPrinter printer;
  const office::OfficeServices office{office::LibreOffice::Shared(), printer};
  size_t i = 0;
  for (auto _ : state) {
    const auto rows = data::ReadAccountMonths(BigDemo().query, NextAccount(d, i), d.months, panels::kActParts);
    panels::ActSet set;
    try {
      set.months = panels::ActMonths(rows, d.books.vid_nachisMemTable, d.books.pribuchMemTable);
    } catch (const panels::ActRefusal&) {
      continue;  // an account with a charge the demo cannot price: its set is refused before printing
    }
    set.number = 42;
    set.date = panels::ActDocumentDate(d.months.back(), os::Now());
    const std::pair<const char*, void (*)(office::Worksheet&, const panels::ActSet&)> documents[] = {
        {panels::kActTemplate, panels::WriteAct},
        {panels::kBillTemplate, panels::WriteBill},
        {panels::kInvoiceTemplate, panels::WriteInvoice},
        {panels::kMeterActTemplate, panels::WriteMeterAct}};
    for (const auto& [name, write] : documents) {
      auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / name);
      write(book->ActiveSheet(), set);
      office::PrintOut(*book, office, panels::kActCopies);
    }
  }
  state.counters["printed"] = printer.jobs;
}
BENCHMARK(BM_ActSet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace
}  // namespace tv::bench

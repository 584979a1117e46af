// The card's three documents on the 50 000-account demo, from the print item's Enter until the work file
// is written (the template filled and saved as .xlsx, before LibreOffice turns it into buf.xls and the
// preview or the printer takes it over). The accounts are taken in turn over the whole month, each card
// opened first, untimed.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "cards/card_documents.h"
#include "cards/card_open.h"
#include "cards/chronology_reader.h"
#include "demo_card.h"

namespace tv::bench {
namespace {

enum class Document { Chronology, Statement, Certificate };

void BM_CardDocument(benchmark::State& state, Document document) {
  DemoCard demo("card-documents");
  program::Program& p = demo.P();
  for (const char* name : {cards::kCardTemplate, cards::kCertificateTemplate})
    std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, p.Folder() / name);
  data::Tables& t = p.tables;
  {
    auto requisites = p.db.PassTable.Open({"SELECT * FROM last", {}});
    t.lastMemTable.LoadFrom(*requisites);
  }
  p.g.polzovatel = "Смирнова";
  p.g.polzovateld = "Бухгалтер";
  const std::filesystem::path work = p.documents.WorkFile("buf.xlsx");
  for (auto _ : state) {
    state.PauseTiming();
    demo.NextAccount();
    cards::OpenCard(p);
    state.ResumeTiming();
    const cards::CardDocumentContext c = cards::CardContext(p);
    switch (document) {
      case Document::Chronology:
        cards::ReloadChronology(p);
        cards::WriteChronology(p.documents.OpenTemplate(cards::kCardTemplate).ActiveSheet(), t, c);
        break;
      case Document::Statement:
        cards::WriteAccountStatement(p.documents.OpenTemplate(cards::kCardTemplate).ActiveSheet(), t, c);
        break;
      case Document::Certificate:
        cards::WriteDebtCertificate(p.documents.OpenTemplate(cards::kCertificateTemplate).ActiveSheet(), t, c);
        break;
    }
    p.documents.Ap()->Save(work);
    p.documents.CloseSpreadsheet();
    state.PauseTiming();
    cards::CloseCard(p);
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CardDocument, chronology, Document::Chronology)
    ->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_CardDocument, statement, Document::Statement)
    ->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_CardDocument, certificate, Document::Certificate)
    ->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
}  // namespace tv::bench

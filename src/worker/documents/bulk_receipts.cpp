#include "worker/documents/bulk_receipts.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "billing/row_reader.h"
#include "platform/print/print_pipeline.h"
#include "worker/month/month_groups.h"

namespace tv::worker {

struct ReceiptComposer::Impl {
  Impl(data::Tables& m, const BulkReceiptSetup& s)
      : month(m),
        setup(s),
        groups(m, {"kart_u", "saldo", "nach", "counts", "Plat"}),
        kart(m.KartMemTable, {"kod", "name", "adr", "k_chel", "saldo"}) {}
  data::Tables& month;
  const BulkReceiptSetup& setup;
  MonthGroups groups;
  billing::RowReader kart;
};

ReceiptComposer::ReceiptComposer(data::Tables& month, const BulkReceiptSetup& setup)
    : impl_(std::make_unique<Impl>(month, setup)) {}
ReceiptComposer::~ReceiptComposer() = default;

size_t ReceiptComposer::AccountCount() const { return impl_->groups.AccountCount(); }

std::string ReceiptComposer::AccountNumber(size_t account) const {
  return impl_->kart.Text(static_cast<int>(account) + 1, 0);
}

cards::ReceiptData ReceiptComposer::Receipt(size_t account) const {
  data::Tables& m = impl_->month;
  const MonthGroups& g = impl_->groups;
  const int rec = static_cast<int>(account) + 1;
  cards::ReceiptData d;
  d.number = kBlankReceiptNumber;
  d.work_date = impl_->setup.work_date;
  d.month = impl_->setup.month;
  d.org = impl_->setup.org;
  d.kod = impl_->kart.Text(rec, 0);
  d.name = impl_->kart.Text(rec, 1);
  d.adr = impl_->kart.Text(rec, 2);
  d.k_chel = impl_->kart.Text(rec, 3);
  d.closing = impl_->kart.Number(rec, 4);
  cards::FillReceiptRows(d, {m.udobMemTable, m.tarifMemTable, m.vid_nachisMemTable, m.pribuchMemTable},
                         {m.kart_uMemTable, g.Rows("kart_u", account), m.saldoMemTable, g.Rows("saldo", account),
                          m.nachMemTable, g.Rows("nach", account), m.countsMemTable, g.Rows("counts", account),
                          m.PlatMemTable, g.Rows("Plat", account)},
                         cards::ReceiptCaller::InBulk);
  d.signature = cards::ReceiptSignature(impl_->setup.position, impl_->setup.user, cards::ReceiptCaller::InBulk);
  return d;
}

namespace {

// The pages a text takes on the receipts' page format (an empty text takes one).
int PagesOf(const std::string& text, const print::TextPageFormat& format) {
  const int lines = static_cast<int>(print::WrapText(text, format.columns).size());
  return lines == 0 ? 1 : (lines + format.lines_per_page - 1) / format.lines_per_page;
}

}  // namespace

BulkReceiptOutcome PrintBulkReceipts(data::Tables& month, const BulkReceiptSetup& setup, print::TextPrinter& printer,
                                     const std::function<void(int)>& progress) {
  BulkReceiptOutcome out;
  auto h1 = month.KartMemTable.Hold(), h2 = month.kart_uMemTable.Hold(), h3 = month.saldoMemTable.Hold(),
       h4 = month.nachMemTable.Hold(), h5 = month.countsMemTable.Hold(), h6 = month.PlatMemTable.Hold();
  const ReceiptComposer composer(month, setup);
  // Each chunk's first account and its receipts, by chunk number: the pipeline's thread counts what the
  // printer accepted while the next chunks are composed here.
  struct Chunk {
    size_t first;
    int receipts;
  };
  std::vector<Chunk> chunks;
  std::mutex chunks_lock;
  int handed = 0;  // receipts handed over, for the jobs' titles
  print::PrintPipeline pipeline(printer, print::PrintPipeline::Ahead(), [&](size_t n) {
    std::lock_guard lock(chunks_lock);
    out.printed += chunks[n].receipts;
    ++out.jobs;
    if (progress) progress(out.printed);
  });
  std::optional<print::TextJob> job;
  size_t first = 0;  // the chunk's first account
  int in_job = 0;
  // Hands the chunk being made over; false once the run has stopped at an earlier chunk.
  auto send = [&] {
    if (!job || in_job == 0) return true;
    {
      std::lock_guard lock(chunks_lock);
      chunks.push_back({first, in_job});
    }
    const std::string title = "Квитанции " + std::to_string(handed + 1) + "-" + std::to_string(handed + in_job);
    handed += in_job;
    const bool going = pipeline.Add(std::move(*job), title);
    job.reset();
    in_job = 0;
    return going;
  };
  for (size_t a = 0; a < composer.AccountCount(); ++a) {
    std::string text;
    try {
      text = cards::TextReceipt(composer.Receipt(a));
    } catch (const std::exception& e) {
      // The receipts composed before the failing account still go to the printer.
      out.error = e.what();
      out.failed_account = composer.AccountNumber(a);
      break;
    }
    if (!job) job.emplace();
    const int pages = PagesOf(text, job->Format());
    if (in_job > 0 && static_cast<int>(job->Pages().size()) + pages > setup.chunk_pages) {
      if (!send()) break;
      job.emplace();
    }
    if (in_job == 0) first = a;
    job->AddText(text);
    ++in_job;
  }
  send();
  // A refused chunk stops the run where that chunk began, ahead of anything composed after it.
  const auto failed = pipeline.Finish();
  std::lock_guard lock(chunks_lock);
  if (failed) {
    out.error = failed->error;
    out.failed_account = composer.AccountNumber(chunks[failed->job].first);
  }
  return out;
}

}  // namespace tv::worker

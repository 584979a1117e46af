// Receipts in bulk and receipt blanks.
//
// The bulk receipts read the individuals' panel once, read the selected month into tables of the job's own
// (the screen's keep their rows and filters), select the accounts there and print each one's text receipt
// on the receipt printer, a few hundred pages to a print job. A run that stops says where and why.

#include <string>

#include <any>
#include <cstdint>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "dispatch/receipt_blanks.h"
#include "program/connection_settings.h"
#include "program/document_output.h"
#include "worker/documents/court_documents.h"
#include "worker/documents/receipt_blanks.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/os/date_serial.h"
#include "platform/os/ini_file.h"
#include "worker/documents/bulk_receipts.h"
#include "worker/documents/debtor_lists.h"
#include "worker/jobs/job_status.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

void CopyBook(MemTable& to, const MemTable& from) {
  auto hold = from.Hold();
  to.CopyFrom(from);
}

}  // namespace

void BulkReceipts(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  worker::BulkReceiptSetup setup;
  setup.work_date = os::SerialDate(p.g.myDate);
  setup.month = std::chrono::year(panel.month.Year()) / std::chrono::month(static_cast<unsigned>(panel.month.Month()));
  setup.org = cards::ReceiptOrganisation(p.tables.lastMemTable);
  setup.position = p.g.polzovateld;
  setup.user = p.g.polzovatel;
  const std::string filter = panels::IndividualFilter(p.tables, panel.fields);

  // The receipts of the month the panel selects, as the database holds it: an older month's receipts show
  // that month's balances, charges and payments, not the open month's.
  data::Tables month;
  worker::LoadMonthColumns(p.db.PassTable, panel.month, month, worker::kReceiptMonth);
  CopyBook(month.vid_nachisMemTable, p.tables.vid_nachisMemTable);
  CopyBook(month.pribuchMemTable, p.tables.pribuchMemTable);
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);

  print::CupsTextPrinter printer(print::PrinterName(os::IniFile::Load(p.Folder() / data::kIniFileName)));
  const worker::BulkReceiptOutcome done = worker::PrintBulkReceipts(
      month, setup, printer, [&p](int printed) { worker::ShowStatus(p, "Квитанций: " + std::to_string(printed)); });
  if (!done.error.empty())
    worker::Tell(p, "Печать квитанций остановлена на лицевом счете " + done.failed_account + ", напечатано " +
                std::to_string(done.printed),
         done.error);
}

// Receipt blanks: the range handed over with the panel's print command, all pages in one workbook and one
// print job; then the panel and conn.txt hold the first number not printed, so the next batch offered
// starts there and no number is printed twice.
void ReceiptBlanks(program::Program& p) {
  const std::any parameters = p.jobs.TakeParameters(dispatch::kBlanksJob);
  const auto* range = std::any_cast<dispatch::BlankRange>(&parameters);
  if (range == nullptr) return;
  const std::string organisation = worker::ReadClaimRequisites(p.tables.lastMemTable).pred;
  const std::int64_t pages = worker::BlankPages(range->first, range->last);
  {
    program::ReleaseDocument release{p.documents};
    worker::FillBlanks(p.documents.OpenTemplate(worker::kBlankTemplate).ActiveSheet(), organisation, range->first,
                       pages);
    if (pages > 0) p.documents.PrintCopies(1);
  }
  const std::int64_t next = range->first + 2 * pages;
  p.loop.Post([&p, first = range->first, last = range->last, next] {
    p.form.Edit146.SetText(std::to_string(next));
    p.form.Edit147.SetText(std::to_string(last));
    data::ConnFile lines = p.parconn;
    lines.SetLine(data::ConnFile::kFirstBlank, std::to_string(first));
    lines.SetLine(data::ConnFile::kLastBlank, std::to_string(next));
    try {
      lines.Save(program::ConnFilePath(p));
      p.parconn = std::move(lines);
    } catch (const std::exception& e) {
      p.Refuse("Номер следующего бланка не сохранен в conn.txt", e.what());
    }
  });
}

}  // namespace tv::jobs

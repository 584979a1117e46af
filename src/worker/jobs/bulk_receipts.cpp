// Receipts in bulk and receipt blanks.
//
// The bulk receipts read the individuals' panel once, read the open month into tables of the job's own
// (the screen's keep their rows and filters), select the accounts there and print each one's text receipt
// on the receipt printer, a few hundred pages to a print job. A run that stops says where and why.

#include <string>

#include "data/db_settings.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/os/date_serial.h"
#include "platform/os/ini_file.h"
#include "worker/bulk_receipts.h"
#include "worker/debtor_lists.h"
#include "worker/job_status.h"
#include "worker/jobs/job_list.h"
#include "worker/month_data.h"

namespace tv::jobs {
namespace {

void CopyBook(MemTable& to, const MemTable& from) {
  auto hold = from.Hold();
  to.CopyFrom(from);
}

// Shown, spoken and posted in mes as every refusal is.
void Tell(program::Program& p, std::string text, std::string detail) {
  p.loop.Post([&p, text = std::move(text), detail = std::move(detail)] { p.Refuse(text, detail); });
}

}  // namespace

void BulkReceipts(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  worker::BulkReceiptSetup setup;
  setup.work_date = os::SerialDate(p.g.myDate);
  setup.org = cards::ReceiptOrganisation(p.tables.lastMemTable);
  setup.position = p.g.polzovateld;
  setup.user = p.g.polzovatel;
  const std::string filter = panels::IndividualFilter(p.tables, panel.fields);

  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadMonthTables(p.db.PassTable, open, month, worker::kReceiptTables);
  CopyBook(month.vid_nachisMemTable, p.tables.vid_nachisMemTable);
  CopyBook(month.pribuchMemTable, p.tables.pribuchMemTable);
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);

  print::CupsTextPrinter printer(print::PrinterName(os::IniFile::Load(p.Folder() / data::kIniFileName)));
  const worker::BulkReceiptOutcome done = worker::PrintBulkReceipts(
      month, setup, printer, [&p](int printed) { worker::ShowStatus(p, "Квитанций: " + std::to_string(printed)); });
  if (!done.error.empty())
    Tell(p, "Печать квитанций остановлена на лицевом счете " + done.failed_account + ", напечатано " +
                std::to_string(done.printed),
         done.error);
}

void ReceiptBlanks(program::Program&) {}

}  // namespace tv::jobs

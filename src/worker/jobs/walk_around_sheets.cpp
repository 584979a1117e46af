// Walk-around sheets of the controllers. Both read the open month's own copy from the database, whatever
// month the screen shows or a card has narrowed its tables to, and leave the screen's tables as they were.

#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_frame.h"
#include "worker/documents/document_job.h"
#include "worker/documents/list_columns.h"
#include "worker/documents/supplier_name.h"
#include "worker/documents/walk_around_sheets.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"

namespace tv::jobs {

// Three refusals come in order before the template opens: no selected accounts, a panel that names
// no round, and too many rows for one sheet. Each sets p.g.mes and returns.
void IndividualWalkAroundSheet(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const std::string filter = panels::IndividualFilter(p.tables, panel.fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadMonthColumns(p.db.PassTable, open, month, worker::kIndividualWalkAroundMonth);
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
  if (month.KartMemTable.RecordCount() == 0) {
    p.g.mes = worker::kNoAccountsFound;
    return;
  }
  // This runs after the count check, so an empty selection is reported as no accounts found even
  // when the round is missing too.
  if (!worker::NamesARound(panel.fields)) {
    p.g.mes = worker::kFilterMissing;
    return;
  }
  // n is the filtered count left by Select. The sheet's fixed frame rows are added to it before
  // comparing with the sheet's row limit.
  if (const int n = month.KartMemTable.RecordCount(); n + worker::kIndividualWalkAroundFrameRows > worker::kXlsRows) {
    p.g.mes = worker::TooManyForOneSheet(n);
    return;
  }
  const worker::IndividualWalkAroundSetup setup{open, worker::RoundLine(panel.fields)};
  worker::MakeDocument(p, worker::kIndividualWalkAroundTemplate,
                       [&](office::Worksheet& sheet) { worker::FillIndividualWalkAround(sheet, month, setup); });
}

// The legal sheet has none of these checks: an empty selection still opens and fills the template.
// The supplier name is read from the screen's last table.
void LegalWalkAroundSheet(program::Program& p) {
  const auto panel = panels::ReadLegalPanel(p);
  const std::string filter = panels::LegalFilter(p.tables, panel.fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadMonthColumns(p.db.PassTable, open, month, worker::kLegalWalkAroundMonth);
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
  const std::string supplier = worker::SupplierName(p.tables.lastMemTable);
  worker::MakeDocument(p, worker::kLegalWalkAroundTemplate, [&](office::Worksheet& sheet) {
    worker::FillLegalWalkAround(sheet, month, supplier, open);
  });
}

}  // namespace tv::jobs

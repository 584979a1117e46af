// Analysis of violations and the controllers' tasks. Both jobs read the individuals' panel once, read the
// open month's accounts, services, meters and norms into tables of their own (whatever the screen shows or
// a card has filtered), select on that copy and print; a document too long for a sheet is refused before
// the template is opened.

#include <string>

#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/documents/sheet_limit.h"
#include "worker/documents/supplier_name.h"
#include "worker/documents/violation_analysis.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

enum class Document { Violations, Tasks };

void NeighbourDocument(program::Program& p, Document document) {
  const auto panel = panels::ReadIndividualPanel(p);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadNeighbourMonth(p.db.PassTable, open, month);
  worker::Select(month.KartMemTable, panels::IndividualFilter(p.tables, panel.fields), worker::kAddressOrder);
  if (month.KartMemTable.RecordCount() == 0) {
    p.g.mes = worker::kNoAccountsFound;
    return;
  }
  const worker::ViolationRows rows = worker::ReadViolationRows(
      month.KartMemTable, month.kart_uMemTable, month.countsMemTable, p.tables.vid_nachisMemTable, month.udobMemTable);
  const worker::NeighbourTokens expected(rows);
  const worker::ViolationSetup setup{open, worker::SupplierName(p.tables.lastMemTable)};
  const bool tasks = document == Document::Tasks;
  const int last = tasks ? worker::LastTaskRow(rows, expected) : worker::LastViolationRow(rows, expected);
  if (const auto too_long = worker::SheetOverflow(last, "Сузьте выборку (участок, улица, дом).")) {
    p.g.mes = *too_long;
    return;
  }
  worker::MakeDocument(p, tasks ? worker::kTasksTemplate : worker::kViolationTemplate, [&](office::Worksheet& sheet) {
    if (tasks)
      worker::FillControllerTasks(sheet, rows, expected, setup);
    else
      worker::FillViolationAnalysis(sheet, rows, expected, setup);
  });
}

}  // namespace

void ViolationAnalysis(program::Program& p) { NeighbourDocument(p, Document::Violations); }
void ControllerTasks(program::Program& p) { NeighbourDocument(p, Document::Tasks); }

}  // namespace tv::jobs

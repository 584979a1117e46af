// Ledger 62.01 of the legal entities. The job reads the legal entities' panel and the selected month once
// at its start and loads that month's accounts, balance rows, charges and payments into tables of its own,
// so the screen's tables keep their month and whatever a card left in them.

#include "data/tables.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/documents/ledger_6201.h"
#include "worker/documents/supplier_name.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

void Ledger6201(program::Program& p) {
  const auto panel = panels::ReadLegalPanel(p);
  const worker::LedgerSetup setup{worker::SupplierName(p.tables.lastMemTable), panel.month,
                                  worker::LedgerKinds(p.tables.vid_nachisMemTable)};
  data::Tables month;
  worker::LoadLedgerMonth(p.db.PassTable, panel.month, month);
  // The legal entities in the account table's index order, as every document walks a selection.
  worker::Select(month.KartMemTable, panels::LegalFilter(p.tables, panel.fields), worker::kAddressOrder);
  worker::MakeDocument(p, worker::kLedgerTemplate,
                       [&](office::Worksheet& sheet) { worker::FillLedger(sheet, month, setup); });
}

}  // namespace tv::jobs

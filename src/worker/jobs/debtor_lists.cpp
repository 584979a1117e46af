// Debtor lists above a threshold and the disconnection list. Each job reads its panel once, makes its
// selection on its own copy of the accounts (the screen's tables keep their filters and order), fills its
// template and ends with the output step. A debtor list reads the accounts of the month it is titled with
// from the database, so that a list of an older month shows that month's balances, not the screen's.

#include <string>
#include <vector>

#include "data/tables.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/documents/document_names.h"
#include "worker/documents/list_columns.h"
#include "worker/documents/supplier_name.h"
#include "worker/jobs/job_list.h"
#include "worker/month/account_selection.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

// What a debtor list takes from its panel: the selection, the threshold and the selected month.
struct DebtorPanel {
  std::string filter, threshold;
  data::PeriodCode month;
};

DebtorPanel ReadDebtorPanel(program::Program& p, worker::DebtorKind kind) {
  if (kind == worker::DebtorKind::Individuals) {
    auto panel = panels::ReadIndividualPanel(p);
    return {panels::IndividualFilter(p.tables, panel.fields), panel.fields.threshold, panel.month};
  }
  auto panel = panels::ReadLegalPanel(p);
  return {panels::LegalFilter(p.tables, panel.fields), panel.fields.threshold, panel.month};
}

void DebtorList(program::Program& p, worker::DebtorKind kind) {
  const DebtorPanel panel = ReadDebtorPanel(p, kind);
  const worker::DebtorListSetup setup{kind, worker::ParseThreshold(panel.threshold), worker::SupplierName(p.tables.lastMemTable),
                                      panel.month};
  data::Tables month;
  worker::LoadMonthColumns(p.db.PassTable, panel.month, month, worker::kDebtorListMonth);
  // The individuals are listed by address; the legal entities in the table's own order.
  MemTable& accounts = month.KartMemTable;
  worker::Select(accounts, panel.filter, kind == worker::DebtorKind::Individuals ? worker::kAddressOrder : "");
  worker::MakeDocument(p, worker::kDebtorListTemplate,
                       [&](office::Worksheet& sheet) { worker::FillDebtorList(sheet, accounts, setup); });
}

}  // namespace

void IndividualDebtorList(program::Program& p) { DebtorList(p, worker::DebtorKind::Individuals); }
void LegalDebtorList(program::Program& p) { DebtorList(p, worker::DebtorKind::LegalEntities); }

void DisconnectionList(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  // The open month's own accounts and meters, whatever month the screen shows or a card has filtered.
  data::Tables month;
  const data::PeriodCode open = worker::LoadOpenMonthAccounts(p.db.PassTable, month);
  MemTable& accounts = month.KartMemTable;
  worker::Select(accounts, panels::IndividualFilter(p.tables, panel.fields), worker::kAddressOrder);
  if (accounts.RecordCount() == 0) {
    p.g.mes = worker::kNoAccountsFound;
    return;
  }
  std::vector<std::string> notes;
  worker::MakeDocument(p, worker::kDisconnectionTemplate, [&](office::Worksheet& sheet) {
    notes = worker::FillDisconnectionList(sheet, accounts, month.countsMemTable, open);
  });
  if (!notes.empty())
    p.loop.Post([&f = p.form, notes = std::move(notes)] {
      for (const std::string& note : notes) f.Memo1.AddLine(note);
    });
}

}  // namespace tv::jobs

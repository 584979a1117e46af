// Selection of the accounts whose current readings are posted in bulk. The job reads the open month anew
// (accounts, meters and charges included: the readings are written to that month, so the screen shows its
// rows whatever month the panel had selected), narrows the accounts to the panel's selection and opens the
// readings screen on the first of them. It writes nothing to the database.

#include <string>

#include "cards/bulk_readings.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/debtor_lists.h"
#include "worker/jobs/job_list.h"
#include "worker/month_data.h"

namespace tv::jobs {

void BulkReadingsSelection(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const std::string selection = panels::IndividualFilter(p.tables, panel.fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadMonthTables(p.db.PassTable, open, month);
  worker::ShowMonth(month, p.tables);
  const bool empty = p.loop.Invoke([&p, &selection] {
    MemTable& accounts = p.tables.KartMemTable;
    {
      auto hold = accounts.Hold();
      accounts.SetFilter(selection);
      accounts.SetFiltered(true);
    }
    cards::ShowReadingsAccounts(p);
    auto hold = accounts.Hold();
    return accounts.RecordCount() == 0;
  });
  // The worker takes its busy mark off afterwards: the screen's state is then "2171".
  p.g.focus.Update([](std::string& code) { code += "1"; });
  if (empty) p.g.mes = worker::kNoAccountsFound;
}

}  // namespace tv::jobs

// Selection of the accounts whose current readings are posted in bulk. The job reads the open month's
// services, balances, charges, payments and meters anew into the screen's tables and their twins (with the
// accounts and norms too when the panel had an older month selected: the readings are written to the open
// month, so the screen shows its rows), narrows the accounts to the panel's selection and opens the readings
// screen on the first of them. It writes nothing to the database.

#include <string>
#include <utility>
#include <vector>

#include "cards/bulk_readings.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"

namespace tv::jobs {

void BulkReadingsSelection(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const std::string selection = panels::IndividualFilter(p.tables, panel.fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  std::vector<const char*> bases = {"tarif", "kart_u", "saldo", "nach", "Plat", "counts"};
  if (!(panel.month == open)) bases.insert(bases.end(), {"Kart", "udob"});
  worker::LoadMonthTables(p.db.PassTable, open, month, bases);
  worker::ShowMonth(month, p.tables, bases);
  data::Tables& t = p.tables;
  for (auto [from, twin] : {std::pair{&month.kart_uMemTable, &t.kart_utMemTable}, {&month.saldoMemTable, &t.saldotMemTable},
                            {&month.nachMemTable, &t.nachtMemTable}, {&month.PlatMemTable, &t.plattMemTable},
                            {&month.countsMemTable, &t.countstMemTable}}) {
    auto hold = twin->Hold();
    twin->SetFiltered(false);
    twin->CopyFrom(*from);
  }
  const bool empty = p.loop.Invoke([&p, &selection] {
    MemTable& accounts = p.tables.KartMemTable;
    {
      auto hold = accounts.Hold();
      accounts.SetFiltered(false);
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

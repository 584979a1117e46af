// Bulk reassignment of accounts. The panel resolved its values when it handed the job over; the job reads
// the open month's accounts into a table of its own, selects them, writes the new values with the rebuilt
// addresses in one transaction and only then gives the screen's accounts the same values, with the
// screen's filter kept.

#include <any>
#include <functional>
#include <string>

#include "data/selected_month.h"
#include "program/open_month_write.h"
#include "worker/documents/debtor_lists.h"
#include "worker/edits/reassignment.h"
#include "worker/jobs/job_list.h"
#include "worker/jobs/job_status.h"

namespace tv::jobs {
namespace {

void Post(program::Program& p, std::function<void(program::TForm1&)> change) {
  program::TForm1& f = p.form;
  p.loop.Post([&f, change = std::move(change)] { change(f); });
}

// Once the accounts are written, the screen's copy of the month takes the same values, when the screen
// still shows that month.
void ShowAccounts(program::Program& p, const panels::Reassignment& order, const worker::ReassignOutcome& done) {
  auto periods = p.tables.PERIODMemTable.Hold();
  if (!(data::SelectedPeriod(p.tables.PERIODMemTable) == data::PeriodCode::Require(order.month))) return;
  worker::MirrorReassignment(p.tables.KartMemTable, order.values, done.written);
}

}  // namespace

void BulkReassignment(program::Program& p) {
  const std::any parameters = p.jobs.TakeParameters(panels::kReassignmentJob);
  const auto* order = std::any_cast<panels::Reassignment>(&parameters);
  // A code handed over without the panel's values has nothing to assign.
  if (order == nullptr) return;
  Post(p, [](program::TForm1& f) { f.lstop.SetText(worker::kWaitStatus); });

  worker::ReassignOutcome done;
  try {
    done = worker::ReassignMonth(p.db.PassTable, *order, [&p](int selected) {
      Post(p, [selected](program::TForm1& f) { f.Memo1.AddLine("Выбрано лицевых счетов: " + std::to_string(selected)); });
    });
  } catch (const std::exception& e) {
    p.g.mes = std::string("1Значения не присвоены, лицевые счета остались прежними: ") + e.what();
    return;
  }
  if (!done.month_open) {
    p.g.mes = "1" + std::string(program::kOlderMonthLocked);
  } else if (done.selected == 0) {
    p.g.mes = worker::kNoAccountsFound;
  } else {
    ShowAccounts(p, *order, done);
    p.g.mes = "1Присвоено значение лицевым счетам: " + std::to_string(done.written.size());
  }
}

}  // namespace tv::jobs

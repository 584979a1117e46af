/*
 * Reloads KartMemTable from the Kart table whose name ends with the last period's suffix.
 */
#include "dispatch/open_month.h"

#include <string>

#include "data/period_code.h"

namespace tv::dispatch {

void ReturnToOpenMonth(program::Program& p) {
  MemTable& periods = p.tables.PERIODMemTable;
  std::string per;
  {
    auto hold = periods.Hold();
    if (periods.RecNo() == periods.RecordCount()) return;  // the open month is selected (or there is none)
    periods.Last();
    per = periods.FieldByName("per").AsString();
  }
  // Require runs before Close, so a bad code throws with the old accounts still loaded.
  const data::PeriodCode month = data::PeriodCode::Require(per);
  p.tables.KartMemTable.Close();
  auto accounts = p.db.PassTable.Open({"SELECT * FROM Kart" + month.Suffix(), {}});
  p.tables.KartMemTable.LoadFrom(*accounts);
}

}  // namespace tv::dispatch

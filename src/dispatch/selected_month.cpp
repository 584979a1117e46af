/*
 * Reads the current period code under a hold and reformats its first day as month and year.
 */
#include "dispatch/selected_month.h"

#include "data/period_code.h"

namespace tv::dispatch {

std::string SelectedMonthText(data::Tables& tables) {
  std::string per;
  {
    auto hold = tables.PERIODMemTable.Hold();
    per = tables.PERIODMemTable.FieldByName("per").AsString();
  }
  // "01.mm.20yy" without its day.
  return data::PeriodCode::Require(per).FirstDay().substr(3);
}

}  // namespace tv::dispatch

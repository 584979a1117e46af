/*
 * Reads the period code from PERIODMemTable's "per" field, either at the current row or after
 * moving to the last row.
 */
#include "data/selected_month.h"

namespace tv::data {

PeriodCode SelectedPeriod(MemTable& periods) {
  auto hold = periods.Hold();
  return PeriodCode::Require(periods.FieldByName("per").AsString());
}

PeriodCode SelectOpenPeriod(MemTable& periods) {
  auto hold = periods.Hold();
  periods.Last();
  return PeriodCode::Require(periods.FieldByName("per").AsString());
}

}  // namespace tv::data

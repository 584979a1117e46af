#pragma once
// The meters whose verification falls due in the month after the open one, one line per selected
// account that has such a meter, from the job's own copy of the open month (accounts filtered and
// ordered by the job, meters whole).

#include <string>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kVerificationTemplate = "srok.xlsx";

// Whether a meter's verification date ("dd.mm.yyyy") falls in the month.
bool DueIn(std::string_view verified_until, const data::PeriodCode& month);
// Whether any meter of the table falls due in the month, whichever account it belongs to.
bool AnyMeterDue(MemTable& meters, const data::PeriodCode& month);
// "1Сроки поверок истекших за <month> не найдены!"
std::string NoneDueMessage(const data::PeriodCode& due);

// From row 6: holder and address, and the account's first due meter (seal, date, reading).
void FillVerificationDeadlines(office::Worksheet& sheet, data::Tables& month, const std::string& supplier,
                               const data::PeriodCode& due);

}  // namespace tv::worker

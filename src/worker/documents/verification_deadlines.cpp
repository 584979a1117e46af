/*
 * Lists the meters whose verification date falls in a given month, writing one sheet line per
 * account with its first such meter. DueIn compares the end of the trimmed date text with the
 * month written as mm.yyyy. AnyMeterDue lets a caller check this before filling the sheet.
 * NoneDueMessage gives the text to show when no meter is due.
 */
#include "worker/documents/verification_deadlines.h"

#include "billing/row_reader.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/document_frame.h"
#include "worker/documents/document_names.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

// Formats the month's first day as month name and year for the headings.
std::string MonthYear(const data::PeriodCode& month) { return os::FormatDateTime("mmmm yyyy", FirstDayOf(month)); }

}  // namespace

bool DueIn(std::string_view verified_until, const data::PeriodCode& month) {
  // The date text ends with the month and year: "15.04.2025" is due in April 2025.
  return text::Trim(verified_until).ends_with(os::FormatDateTime("mm.yyyy", FirstDayOf(month)));
}

// Stops at the first meter due in the month, and gives false for an empty table.
bool AnyMeterDue(MemTable& meters, const data::PeriodCode& month) {
  auto hold = meters.Hold();
  const billing::RowReader rows(meters, {"vm_dk"});
  for (int rec = 1; rec <= rows.Count(); ++rec)
    if (DueIn(rows.Text(rec, 0), month)) return true;
  return false;
}

std::string NoneDueMessage(const data::PeriodCode& due) {
  return "1Сроки поверок истекших за " + MonthYear(due) + " не найдены!";
}

void FillVerificationDeadlines(office::Worksheet& sheet, data::Tables& month, const std::string& supplier,
                               const data::PeriodCode& due) {
  // Both tables stay held while the grouping and readers below use them.
  auto hold_k = month.KartMemTable.Hold();
  auto hold_c = month.countsMemTable.Hold();
  const MonthGroups groups(month, {"counts"});

  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = supplier;
  sheet.Cells(3, 2) = "Сроки поверок истекших за " + MonthYear(due);

  enum { kUname, kUnameall, kName, kAdr };
  const billing::RowReader acc(month.KartMemTable, {"Uname", "Unameall", "name", "adr"});
  enum { kDue, kSeal, kReading };
  const billing::RowReader meters(month.countsMemTable, {"VM_DK", "VM_PLOMBA", "VM_POKK"});
  // Because r is raised before each write, the first line lands on row 6. If no meter is due, r
  // stays 5.
  int r = 5;
  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    for (int m : groups.Rows("counts", a)) {
      if (!DueIn(meters.Text(m, kDue), due)) continue;
      // Account a is record a + 1 of the account reader.
      const int rec = static_cast<int>(a) + 1;
      ++r;
      sheet.Cells(r, 2) = HolderName(acc.Text(rec, kUname), acc.Text(rec, kUnameall), acc.Text(rec, kName)) + "\n" +
                          acc.Text(rec, kAdr);
      sheet.Cells(r, 3).HorizontalAlignment(kLeft).SetText(meters.Text(m, kSeal));
      sheet.Cells(r, 4).HorizontalAlignment(kCentre) = meters.Text(m, kDue);
      sheet.Cells(r, 5).HorizontalAlignment(kRight) = meters.Text(m, kReading);
      break;  // one line per account, with its first due meter
    }
  }
  FitRows(sheet, 6, r);
  FrameRows(sheet, r, 2, 8);
}

}  // namespace tv::worker

#pragma once
// The first load of a month from the company's workbooks, one kind per workbook. Each load reads the
// rows of its workbook and writes them into the open month in one transaction of the main connection:
// a row that cannot be taken is skipped with its reason written into column 20 of the workbook, the
// others are written. Accounts are matched by their number against the month's accounts and the ones
// this load adds, so that a workbook loaded again adds nobody twice; new ids and keys are taken from
// the database inside the transaction. The rows are written as the workbooks give them: the charges and
// balances they lead to are computed by the re-indexing of the month.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/connections.h"
#include "data/period_code.h"
#include "worker/exchange/first_load_month.h"
#include "worker/exchange/input_workbook.h"

namespace tv::worker {

// The column of a workbook that takes each skipped row's reason.
inline constexpr int kFirstLoadNoteColumn = 20;

struct FirstLoadSkip {
  int row = 0;  // sheet row
  std::string text;
};

struct FirstLoadOutcome {
  int loaded = 0;    // rows written
  std::vector<int> written;  // the sheet rows written
  int posted_before = 0;     // rows left out as posted before
  int existing = 0;  // accounts already in the month (their start date taken from the workbook)
  std::vector<FirstLoadSkip> skipped;
  // Rows that corrected a stored row in its place, with the old and the new values.
  std::vector<FirstLoadSkip> corrected;
  int changed = 0;  // rows skipped because a value differs from the stored one, both named
  // Rows written whose tariff or norm differs from the one the month holds, which they keep.
  std::vector<FirstLoadSkip> notes;
  // The marks of the meters and services the load added (kept with its rows, see FirstLoadGuard).
  std::vector<std::string> brought;
};

// The data rows of a payments, balances, meters or charges workbook as read, one line each in row order
// from row 2, normalised for the file's digest and each row's by their values, whatever way the sheet shows
// them: the account, amounts in kopecks, quantities in thousandths, other numbers by their value, dates as
// dd.mm.yyyy (a date cell in any format or a date typed as text), names in lower case, texts trimmed.
std::vector<std::string> FirstLoadRecords(const InputWorkbook& book, FirstLoadKind kind);

// The kind a workbook's rows are remembered under (posted_rows): a row of one kind of workbook is no row of
// another.
const char* FirstLoadRowKind(FirstLoadKind kind);

// What a load is told of the rows posted before from a workbook of its kind, and tells of those it wrote.
struct FirstLoadGuard {
  // The reason a sheet row is left out as posted before; nothing for a row to write.
  std::function<std::optional<std::string>(int row)> posted_before;
  // Runs inside the transaction when any row was written, with the sheet rows written and the marks of the
  // meters and services added, to be kept beside the workbook's rows: a later workbook corrects only rows
  // that one marks (its payments are known by their rows themselves, which do not change after the load).
  std::function<void(const std::vector<int>& rows, const std::vector<std::string>& marks)> remember;
};

// The data rows a load reads: from row 2 up to the first without an account number.
int FirstLoadRowCount(const InputWorkbook& book);

// Where a workbook's data end: the first row without an account number (for accounts, the first whose
// number, holder, settlement, street, house and residents are all empty), which no load reads past; and
// the rows from there on that hold anything (the column of notes aside), so that they are named.
struct FirstLoadEnd {
  int row = 0;
  std::vector<int> unread;
  std::string text;  // "строки 9-12 после пустой строки 8 не загружены"; empty when none is left
};
FirstLoadEnd FirstLoadEndOf(const InputWorkbook& book, FirstLoadKind kind);

// "Строка 5: ..." for the board.
std::string SkipLine(const FirstLoadSkip& skip);

// guard: the rows posted before are skipped with its reason; its remember writes the file's row of loaded
// files and the rows' own; empty for none.
// A row naming a row the month holds (a payment by account and document, a balance by account, kind and
// norm, a service by account, kind and dates, a meter by account and link or kind, place and installation
// date) with its values is left out as loaded before; with other values it corrects that row in place, or
// is skipped where the stored row takes no correction (a meter or service the card added, a meter's
// readings, an opening a closing carried); both named with the old and the new values. A payment is named
// only among those a payments workbook posted: the card's, the bank's and the cash centre's are other
// payments, whatever their numbers. A statement the database refuses skips its row, but a full disk (a
// file the engine could not write), a lost connection or a conflict ends the load with nothing written.
// All of them throw what the database throws once the transaction is rolled back, and
// cards::MonthNotOpen when `open` is no longer the open month.
FirstLoadOutcome LoadFirstAccounts(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book);
FirstLoadOutcome LoadFirstPayments(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const std::string& oper, const FirstLoadGuard& guard);
FirstLoadOutcome LoadFirstMeters(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                 const FirstLoadGuard& guard);
FirstLoadOutcome LoadFirstCharges(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                  const FirstLoadGuard& guard);
FirstLoadOutcome LoadFirstBalances(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const FirstLoadGuard& guard);

}  // namespace tv::worker

#pragma once
// The first load of a month from the company's workbooks, one kind per workbook. Each load reads the
// rows of its workbook and writes them into the open month in one transaction of the main connection:
// a row that cannot be taken is skipped with its reason written into column 20 of the workbook, the
// others are written. Accounts are matched by their number against the month's accounts and the ones
// this load adds, so that a workbook loaded again adds nobody twice; new ids and keys are taken from
// the database inside the transaction. The rows are written as the workbooks give them: the charges and
// balances they lead to are computed by the re-indexing of the month.

#include <functional>
#include <string>
#include <vector>

#include "data/connections.h"
#include "data/period_code.h"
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
  int existing = 0;  // accounts already in the month (their start date taken from the workbook)
  std::vector<FirstLoadSkip> skipped;
};

// The rows of a payments (plat.xlsx) or balances (saldo.xlsx) workbook as read, normalised for the file's
// digest: the account, the amounts in kopecks, the date, the document or the kind and norm.
std::vector<std::string> FirstLoadRecords(const InputWorkbook& book, bool balances);

// "Строка 5: ..." for the board.
std::string SkipLine(const FirstLoadSkip& skip);

// remember: runs inside the transaction once the rows are written, when any row was (the file's row of
// loaded files); empty for none.
// All of them throw what the database throws once the transaction is rolled back, and
// cards::MonthNotOpen when `open` is no longer the open month.
FirstLoadOutcome LoadFirstAccounts(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book);
FirstLoadOutcome LoadFirstPayments(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const std::string& oper, const std::function<void()>& remember);
FirstLoadOutcome LoadFirstMeters(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                 const std::function<void()>& remember);
FirstLoadOutcome LoadFirstCharges(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                  const std::function<void()>& remember);
FirstLoadOutcome LoadFirstBalances(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const std::function<void()>& remember);

}  // namespace tv::worker

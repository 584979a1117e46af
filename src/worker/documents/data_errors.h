#pragma once
// The lists of suspicious data that operators correct by hand: accounts without owner or house, accounts
// sharing an address, identity and meter numbers held by more than one account, repeated payments and
// charges above 3000. The findings are computed here from rows the job has read for itself (nothing on the
// screen is touched) and written into the template's first sheet as blocks: a title line counting the
// block's lines, then one line per account.
//
//   const MonthErrorRows rows = ReadErrorRows(p.db.PassTable, month, ErrorList::Data);  // the job's own rows
//   const std::vector<ErrorBlock> blocks = DataErrorBlocks(rows);
//   if (!TooLongForSheet(blocks)) FillErrorList(sheet, blocks);

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "platform/office/worksheet.h"
#include "platform/sql/query.h"
#include "worker/documents/sheet_limit.h"

namespace tv::worker {

inline constexpr const char* kErrorListTemplate = "odan.xlsx";
inline constexpr const char* kNoRepeatedPayments = "1Одинаковых сумм оплат не найдено.";
inline constexpr const char* kNoChargesAbove3000 = "1Начислений выше 3000 не найдено.";

// One line of a list: the account and, for the checks of a value, the value as printed.
struct Finding {
  std::string kod, adr, value;
};

struct ErrorBlock {
  std::string what;       // the title's text after the count
  bool has_value = false; // a value column (columns 3-4 merged) or none (columns 3-5 merged)
  std::vector<Finding> lines;
};

// What the lists read of one month, each in the table's own order.
struct MonthErrorRows {
  struct Account {
    std::string id, kod, name, dom, adr;
  };
  struct Identity {
    std::string id, inn, pasp, snils;  // id: the account number (KOD)
  };
  struct Meter {
    std::string id, number;
  };
  struct Money {
    std::string id, nom_doc, pr_sub;
    double summa = 0;
  };
  std::vector<Account> accounts;
  std::vector<Identity> identities;
  std::vector<Meter> meters;
  std::vector<Money> payments, charges;
};

// Reads what the list of `job` needs of `month`: the accounts always; the identity rows and meters for
// the data errors, the payments or the charges for the other two.
enum class ErrorList { Data, Payments, Charges };
MonthErrorRows ReadErrorRows(sql::Query& q, const data::PeriodCode& month, ErrorList list);

// The seven blocks of the data errors: empty owner, empty house, shared address, shared taxpayer,
// passport and pension insurance numbers, shared meter numbers.
std::vector<ErrorBlock> DataErrorBlocks(const MonthErrorRows& rows);
// Payments of an account repeated with the same amount under another document number; corrections and
// bank and card payments ("ф", "б", "к") are not listed themselves but count for the others.
ErrorBlock RepeatedPayments(const MonthErrorRows& rows);
// Charges above 3000.
ErrorBlock ChargesAbove3000(const MonthErrorRows& rows);

// Nothing found in any block.
bool NothingFound(std::span<const ErrorBlock> blocks);
// The operator's message when the blocks do not fit an .xls sheet; nothing when they do.
std::optional<std::string> TooLongForSheet(std::span<const ErrorBlock> blocks);

// Writes the blocks from row 3 down (a block without lines writes nothing) and frames the used range.
void FillErrorList(office::Worksheet& sheet, std::span<const ErrorBlock> blocks);

}  // namespace tv::worker

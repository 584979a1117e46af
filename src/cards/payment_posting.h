#pragma once
// Payments posted into a month, one or many, the one way: for each payment its row of the month's
// payments, the account's last payment and the chronology row; then the charges of every paying account
// recomputed with the new payments, so its balance, the debtor lists and the notices see them at once. All
// of it is one transaction: a statement refused takes everything back. The month is checked to be still
// the open one, and its row of `period` is held until the commit, so that payment numbers chosen in the
// database are never chosen twice by two workstations.
//
// The bulk loads (the bank's file, the cash centre's files) post through it; the card's own posting can
// move onto it with its receipt number given in `number` and its counter moved in `before`.

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/connections.h"
#include "data/period_code.h"
#include "data/tables.h"

namespace tv::cards {

struct Payment {
  std::string account_id;  // ID of kart
  // ID_PLAT and NOM_DOC. Empty: the number of the month's payment rows in the database + 1 + sequence.
  std::string number;
  int sequence = 0;
  double amount = 0;
  std::string date;    // DAT, "dd.mm.yyyy"
  std::string kind;    // PR_SUB, a code of korr
  std::string remark;  // PS_TXT
  std::string oper;    // RAB_M
  // The chronology row (free text, value, action); none when the action is empty.
  std::string chronology_tx, chronology_znach, chronology_action;
  // NOM_DOC when it is not the payment's number (the cash centre's files number their documents apart).
  std::string document = {};
};

struct PostedPayments {
  std::vector<std::string> numbers;  // each payment's number, in order
  int accounts = 0;                  // accounts recomputed
  // Kinds priced at 0 for a missing norm or tariff, one line each, for the operator.
  std::vector<std::string> problems;
};

// Thrown before anything is written when the month is no longer the open one.
class MonthNotOpen : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The number `count` new payments of the month are numbered after (number + 1 to number + count): the count
// of the month's payments, or, when any of those numbers is taken (a file whose lines were partly posted
// before leaves gaps and takes numbers past the count; a bank file numbers its payments by their lines),
// the month's largest number. The files and the workbooks number their payments by this one rule, so that
// none takes a number the month's payments hold. Run inside the posting's transaction, under its hold of
// the month.
long long FreePaymentNumbersAfter(sql::Query& q, const data::PeriodCode& month, long long count);

// Inside the caller's transaction on q's connection: checks that `month` is still the open month and locks its
// period row until the commit, so that a closing cannot start under the write. Otherwise throws MonthNotOpen
// "Месяц <month> уже закрыт: <refusal>".
void HoldOpenMonth(sql::Query& q, const data::PeriodCode& month, std::string_view refusal);

// Reads again, inside the posting's transaction, the copy's rows of the accounts given (the services,
// meters, balances, charges and payments the charges are computed from).
using RowsReader = std::function<void(const std::vector<std::string>& ids)>;

// Posts `payments` into `month` on the main connection. copy: the job's copy of that month, from which the
// paying accounts are recomputed (it is left as it was read): the accounts, norms and tariffs, and of the
// services, meters, balances, charges and payments at least every paying account's rows. before: runs first inside the transaction (a receipt counter). Throws what the database
// throws, after the rollback.
// The paying accounts are held first, then `reread` takes their rows as the transaction sees them, so a
// cashier's payment committed meanwhile is in the balance; a conflict with another workstation runs the
// whole transaction again a few times before it is thrown.
PostedPayments PostPayments(data::Connections& db, const data::PeriodCode& month, data::Tables& copy,
                            std::span<const Payment> payments, const std::function<void()>& before = {},
                            const RowsReader& reread = {});

// A meter's current reading taken from outside (the cash centre's readings file).
struct Reading {
  std::string account_id;  // ID of kart
  std::string meter_key;   // IND_COU of the meter
  std::string value;       // with a decimal point
  std::string date;        // DATA_POKK, "dd.mm.yyyy"
  std::string oper;
  std::string chronology_action;  // the chronology row's action; none when empty
};

// Writes the readings into the meters of `month` with their chronology rows and recomputes every account
// that took one, as PostPayments does and in one transaction. The copy's meter rows take the readings
// (they stay so) before the charges are computed from them.
PostedPayments PostReadings(data::Connections& db, const data::PeriodCode& month, data::Tables& copy,
                            std::span<const Reading> readings, const std::function<void()>& before = {},
                            const RowsReader& reread = {});

}  // namespace tv::cards

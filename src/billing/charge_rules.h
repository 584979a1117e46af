#pragma once
// The charge computation of one account, on copies of its rows: opening-balance rows for services
// that lack one, the removal of rows of kinds the account no longer has (display runs only), per kind
// the norm and metered quantities and the sum at the norm's tariff, the closing balance, the account's
// balance, mark and meter flag. It reads nothing but its arguments and writes nothing: it returns the
// statements to run (in order) and the changes for the in-memory tables, so that a run which cannot
// read a date or a number stops before anything is written.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "billing/account_rows.h"
#include "billing/charge_books.h"
#include "billing/month_bounds.h"
#include "data/period_code.h"
#include "platform/sql/query.h"

namespace tv::billing {

// The width of a balance row's tariff code (saldo.ID_TARIF), which a norm's tariff code is copied into.
inline constexpr std::size_t kBalanceTariffWidth = 5;

// How one charge kind was priced, for the card's tariff label.
struct KindPrice {
  std::string pr_nach;
  double tarif = 0;
  bool found = false;  // the kind's norm named a tariff of the month
};

struct ChargeWrite {
  std::string pr_nach;
  double kol = 0, summa = 0;
  int rec = 0;  // the charge row updated; 0: a new row
};

struct ChargeOutcome {
  std::vector<sql::Statement> statements;

  // Changes of the in-memory tables, made after the statements ran.
  std::vector<BalanceRow> added_balances;
  // Kinds whose services are gone (display runs): every charge row of dropped_kinds goes, and the balance
  // rows of dropped_balance_kinds that hold nothing.
  std::vector<std::string> dropped_kinds, dropped_balance_kinds;
  std::vector<ChargeWrite> charge_writes;
  std::optional<std::string> vm_pri;  // the account's new meter flag
  std::optional<double> saldo;        // the account's new balance
  bool clear_sood = false;

  double kopkart = 0;
  std::optional<double> nsals;  // the quantity of the last kind; none without balance rows
  std::string m2;               // the verification note
  std::vector<KindPrice> prices;
  double tarifall = 0;
  // Kinds priced at 0 because their norm or tariff is missing: one line each, for the operator.
  std::vector<std::string> problems;
};

struct ChargeRun {
  data::PeriodCode month;  // the selected month, whose tables the statements name
  MonthBounds bounds;
  bool display = true;  // false for the worker's runs: orphan rows stay
};

// Leaves `rows` as the tables will show the account afterwards: balances and charges with the rows
// added, updated and dropped (what the balance block lists).
ChargeOutcome ComputeCharges(AccountRows& rows, const ChargeBooks& books, const ChargeRun& run);

// Amounts compared as their formatted kopecks, as the screen shows them.
double Kopecks(double amount);

// The quantity a meter's readings give: the current less the previous, at the thousandths the readings
// are kept in. The binary subtraction leaves 885.418 - 864.748 a hair below 20.67; taken at its
// thousandths, one quantity always gives one charge and shows alike wherever it is printed.
inline constexpr int kQuantityPlaces = 3;
double ReadingsQuantity(double previous, double current);

// An account's balance as its row in kart keeps it, the one rounding of every writer of it (the card, the
// re-indexing, the closing's recomputations): its opening rows and charges less its payments, added in
// exact millionths and rounded once to three places, halves away from zero. The card has the engine
// compute the same from the payments stored (see CloseBalance).
inline constexpr int kStoredBalancePlaces = 3;
double StoredBalance(double charged, const std::vector<double>& payments);
// An amount to six places with a decimal point, as a statement binds it for exact arithmetic: "-12.004500".
std::string ExactText(double amount);

}  // namespace tv::billing

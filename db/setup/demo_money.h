#pragma once
// The money side of the demo accounts: the month's charges computed from services, norms, residents,
// meters and tariffs by the rule of the charge computation (so that opening a card recomputes the same
// figures), opening balances, payments of the month, the closing balance, the account marks and the
// twelve-month history; then the receipt numbers and the company's monthly chart.

#include "billing/charge_books.h"
#include "setup/demo_model.h"
#include "setup/demo_random.h"

namespace tv::dbsetup {

// The demo's norms and tariffs as the charge computation reads them.
billing::ChargeBooks DemoChargeBooks(const ReferenceBooks& books);

// Charges of each charge kind of the account's services and the valid-meter flag, computed by the
// charge computation itself (a display-less run, as the worker's re-indexing makes).
void ComputeCharges(Account& account, const billing::ChargeBooks& books, const DemoMonth& month);

// Opening balances (one per charge kind), payments of the month, the closing balance, the last payment,
// the mark, the history and the chronology rows.
void SettleAccount(Account& account, const ReferenceBooks& books, const DemoMonth& month, DemoRandom& random);

// Numbers the payments in date order: receipt numbers of the operator's payments, register numbers of the
// bank's and the cash centre's loads; company.receipts becomes the operator's receipt counter.
void NumberPayments(DemoCompany& company);

// Twelve closed months for the main chart, with totals near this month's.
void MakeChart(DemoCompany& company, DemoRandom& random);

std::string Amount(double x);  // "1234.50"

}  // namespace tv::dbsetup

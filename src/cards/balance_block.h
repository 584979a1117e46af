#pragma once
// The card's balance block after a run for the screen: the tariff label, the balance grid (opening
// balances, charges and payments per kind with their totals and the closing row), the amount to pay with
// "К оплате" or "Переплата" and its colour. Event thread.

#include <string>

#include "billing/charge_books.h"
#include "billing/charge_run.h"
#include "program/main_form.h"

namespace tv::cards {

// books must hold the kind names (ChargeBooks::ReadWithNames). Returns the operator notes: the
// verification note of the run followed by the payments' remarks.
std::string ShowBalanceBlock(program::TForm1& form, const billing::AccountCharges& charges,
                             const billing::ChargeBooks& books, const data::PeriodCode& month,
                             const billing::MonthBounds& bounds);

inline constexpr double kAttentionBalance = 1000;  // from this amount the amount to pay shows in coral

}  // namespace tv::cards

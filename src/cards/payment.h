#pragma once
// Taking a payment on the open card: the payments panel opened with the amount due, the date, the number
// the payment will take and the operator; the kind and the amount checked; and the posting, which writes
// the payment row, the account's last payment, the chronology row and the operator's receipt counter in
// one transaction, so a failure leaves nothing of it behind. The receipt number is taken from the
// counter in the database within that transaction, so two workstations never print one number.

#include <optional>
#include <string>
#include <string_view>

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kNoServicesRefusal = "Необходимо указать удобства! ";
inline constexpr const char* kUnknownKind = "Выберите вид оплаты из списка!";
inline constexpr const char* kBadAmount = "Сумма оплаты указана неверно!";
// A payment of nothing (0,00 or -0,00) is none, as the files' loads refuse it too.
inline constexpr const char* kZeroAmount = "Оплата не проведена! Сумма равна нулю: оплата без суммы не вносится.";
inline constexpr const char* kPostingFailed = "Оплата не проведена!";
// The payment row's remark holds this many characters.
inline constexpr size_t kLongestRemark = 100;
inline constexpr const char* kRemarkTooLong = "Оплата не проведена! Комментарий длиннее 100 символов.";
inline constexpr const char* kRecomputeFailed = "Оплата проведена, но баланс лицевого счёта не пересчитан: откройте карточку заново.";
inline constexpr const char* kReceiptMark = "*";
// The operator whose payments leave no chronology row: the bulk loads of payments post under this name.
inline constexpr const char* kBulkOperator = "Vned";

// "12,5" and "12.5" read as 12.5; a sign only in front; nothing for an empty text or any other, for more than
// two decimals, or for an amount beyond the one bound of amounts (platform/value/money.h).
std::optional<double> ParseAmount(std::string_view text);
// The amount as it is stored in texts: a comma turned into a point.
std::string AmountText(std::string_view typed);
// A receipt number as the panel and the receipt show it: eight digits with leading zeros.
std::string ReceiptNumberText(long long number);

// The kind field's code when it names a row of korrMemTable (the code alone, or the code, a blank and
// anything after it); nothing otherwise.
std::optional<std::string> PaymentKindCode(data::Tables& t, std::string_view field);
// Whether the kind of that code is marked for the receipt offer.
bool KindOffersReceipt(data::Tables& t, const std::string& code);

// What a posting writes, read from the panel once when Enter posts.
struct PaymentEntry {
  std::string account_id;
  std::string kind;       // the code
  std::string kind_text;  // the kind field as shown
  double amount = 0;
  std::string amount_text;  // with a point
  std::string date;         // "dd.mm.yyyy"
  std::string remark;
  std::string oper;
  std::string oper_id;  // the user's row of pass; empty for a login without one
};

// Event thread, card item 2: the refusals (no services, an older month) or the panel opened.
void OpenPaymentPanel(program::Program& p);

// The next receipt number of the logged-in user as the database holds it now.
long long NextReceiptNumber(program::Program& p);

// Writes the payment in one transaction and returns the receipt number it took. Throws UserGone, with nothing
// written, when the user's row (oper_id) is gone from the users' list, MonthClosedMeanwhile when the month
// is no longer the open one. Throws what the database
// throws, after everything was rolled back. The caller recomputes the balance.
long long PostPayment(program::Program& p, const PaymentEntry& e);

// Event thread, Enter on "ОПЛАТА": reads and checks the panel, posts, adds the payment to the card's rows,
// recomputes the balance and offers the receipt or closes the panel. A refusal or a failure says why and
// leaves the panel open.
void PostFromPanel(program::Program& p);

}  // namespace tv::cards

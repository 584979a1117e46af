#pragma once
// The message that tells an account holder that the documents for the court are ready, sent when the
// account is marked "В суде." (the card's key, the court application job), if the court notices are
// switched on and the gateway holds enough money. Nothing records the sending.

#include <string>
#include <string_view>

#include "notify/sms_gateway.h"
#include "notify/sms_settings.h"

namespace tv::program {
class Program;
}

namespace tv::notify {

inline constexpr const char* kCourtNoticeText = "Завершена подготовка документов для передачи в суд на сумму ";
// The money that must be left on the gateway account, strictly more, for a notice to go out.
inline constexpr double kLeastGatewayBalance = 10;
inline constexpr const char* kCourtNoticeFailed = "1СМС о подготовке документов в суд не отправлено: ";

enum class CourtNoticeOutcome {
  Off,         // no gateway login, or the court notices switched off
  NoPhone,     // the account has no phone
  LowBalance,  // the gateway holds 10 or less
  ShortPhone,  // the phone has fewer than ten characters
  Sent,
};

struct CourtNoticeAccount {
  std::string n_tel;
  double saldo = 0;
};

// The text: the account's balance with two decimals ("1234,50"), then the sender's position and name.
std::string CourtNoticeText(double saldo, std::string_view position, std::string_view user);

// Checks in this order: the login and the court switch, the phone, the gateway's balance (asked here),
// the recipient number; then sends. Throws net::HttpError when the gateway cannot be asked or refuses
// the message, BalanceUnreadable when its balance answer is no amount.
CourtNoticeOutcome SendCourtNotice(const std::string& gateway, const SmsSettings& settings,
                                   const CourtNoticeAccount& account, std::string_view position, std::string_view user,
                                   tv::net::HttpTimeouts timeouts = kGatewayTimeouts);

// The notice for the card's account (the current row of KartMemTable), from the logged-in user, sent in the
// background so that a slow gateway never holds the keyboard; a notice that could not go out is told on
// the message line. Event thread.
void SendCourtNoticeForCard(program::Program& p);
// The same for an account the caller read before (the court application's job). Event thread.
void SendCourtNoticeFor(program::Program& p, const CourtNoticeAccount& account);

}  // namespace tv::notify

/*
 * Builds the gateway's balance and send requests and reads their answers. It also turns an
 * account's phone into the number a message goes to. AskBalanceAmount calls AskReadableBalance,
 * which calls AskBalance and then ParseBalance, so a reply that is not an amount throws before
 * anything is dereferenced.
 */
#include "notify/sms_gateway.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text/text.h"

namespace tv::notify {
namespace {

constexpr size_t kPhoneDigits = 10;
constexpr size_t kQuotedAnswer = 80;  // enough of an unreadable answer to tell the operator what it said

}  // namespace

std::string AskBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                       tv::net::HttpTimeouts timeouts) {
  const std::string url = tv::net::BuildUrl(gateway + "/sys/balance.php", {{"login", log}, {"psw", pas}});
  return std::string(tv::text::Trim(tv::net::HttpClient(timeouts).Get(url).body));
}

std::optional<double> ParseBalance(std::string_view reply) {
  std::string text(tv::text::Trim(reply));
  // A comma becomes a point, so "123,45" reads as 123.45; the fixed format takes no exponent.
  std::replace(text.begin(), text.end(), ',', '.');
  double amount = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, amount, std::chars_format::fixed);
  // The whole trimmed text must be the number: in "12.5 руб" parsing stops before the end, so the
  // result is nothing. A spelled-out infinity or NaN is refused by isfinite.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(amount)) return std::nullopt;
  return amount;
}

std::string AskReadableBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                               tv::net::HttpTimeouts timeouts) {
  const std::string reply = AskBalance(gateway, log, pas, timeouts);
  // Returns the trimmed reply as the gateway wrote it, comma kept, not the parsed number.
  if (ParseBalance(reply)) return reply;
  if (reply.empty()) throw BalanceUnreadable("шлюз СМС не сообщил баланс");
  throw BalanceUnreadable("шлюз СМС вместо баланса ответил: " + tv::text::Substr(reply, 0, kQuotedAnswer));
}

double AskBalanceAmount(const std::string& gateway, const std::string& log, const std::string& pas,
                        tv::net::HttpTimeouts timeouts) {
  // Never empty here: AskReadableBalance returns only text that ParseBalance accepted.
  return *ParseBalance(AskReadableBalance(gateway, log, pas, timeouts));
}

std::optional<std::string> RecipientNumber(std::string_view n_tel) {
  const size_t length = tv::text::Length(n_tel);
  if (length < kPhoneDigits) return std::nullopt;
  // "89001234567" has eleven characters; its last ten, "9001234567", give "79001234567". Any
  // non-digits among them are kept.
  return "7" + tv::text::Substr(n_tel, length - kPhoneDigits);
}

std::optional<std::string> RecipientDigits(std::string_view n_tel) {
  std::string digits;
  for (char c : n_tel)
    if (c >= '0' && c <= '9') digits += c;
  // "+7 (900) 123-45-67" leaves "79001234567", which then gives "79001234567".
  return RecipientNumber(digits);
}

std::string SendSms(const std::string& gateway, const std::string& log, const std::string& pas,
                    const std::string& number, const std::string& text, tv::net::HttpTimeouts timeouts) {
  const std::string url = tv::net::BuildUrl(gateway + "/sys/send.php",
                                            {{"login", log}, {"psw", pas}, {"phones", number}, {"mes", text}});
  return tv::net::HttpClient(timeouts).Get(url).body;
}

bool SmsAccepted(std::string_view reply) {
  const std::string_view answer = tv::text::Trim(reply);
  // Only the first five characters are compared, uppercased, so "error: ..." is refused too. Any
  // other non-empty answer counts as taken.
  return !answer.empty() && tv::text::ToUpper(tv::text::Substr(answer, 0, 5)) != "ERROR";
}

}  // namespace tv::notify

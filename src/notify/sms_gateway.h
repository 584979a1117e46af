#pragma once
// The SMS gateway's requests: plain GETs below the gateway's address, each value URL-encoded on its own, so
// that a login, a password or a text holding "&", "=", "+" or Cyrillic reaches the gateway as it was typed.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"

namespace tv::notify {

// Every request to the gateway is made while someone waits for it (the operator at the panel, a card
// key's notice): a gateway that does not answer must not keep them long.
inline constexpr tv::net::HttpTimeouts kGatewayTimeouts{std::chrono::seconds(5), std::chrono::seconds(10)};

// The gateway answered the balance query with something that is not an amount (its error text, nothing).
class BalanceUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The money left on the gateway account, as the gateway's answer text says it (blanks and line breaks
// around it dropped). Throws net::HttpError when the gateway cannot be reached or answers an error.
std::string AskBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                       tv::net::HttpTimeouts timeouts = kGatewayTimeouts);

// The balance answer as an amount: a decimal number with a point (a comma is taken as well); nothing for
// any other text.
std::optional<double> ParseBalance(std::string_view reply);

// AskBalance's answer as it stands once it reads as an amount; BalanceUnreadable (quoting the answer) when
// it is none.
std::string AskReadableBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                               tv::net::HttpTimeouts timeouts = kGatewayTimeouts);
// AskReadableBalance read as an amount.
double AskBalanceAmount(const std::string& gateway, const std::string& log, const std::string& pas,
                        tv::net::HttpTimeouts timeouts = kGatewayTimeouts);

// The number a message goes to: "7" and the last ten characters of the account's phone, as they stand;
// nothing when the phone has fewer than ten.
std::optional<std::string> RecipientNumber(std::string_view n_tel);
// The same over the phone's digits alone, so that "+7 (900) 123-45-67" goes to 79001234567.
std::optional<std::string> RecipientDigits(std::string_view n_tel);

// Hands one message for one number (as RecipientNumber gives it) to the gateway and returns its answer.
// A request that fails (no connection, a timeout, an error status) throws net::HttpError.
std::string SendSms(const std::string& gateway, const std::string& log, const std::string& pas, const std::string& number,
             const std::string& text, tv::net::HttpTimeouts timeouts = kGatewayTimeouts);

// Whether the gateway's answer to a send request took the message: an empty answer, or one that starts
// with the gateway's "ERROR", did not.
bool SmsAccepted(std::string_view reply);

}  // namespace tv::notify

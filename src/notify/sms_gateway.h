#pragma once
// The SMS gateway's requests: plain GETs below the gateway's address, each value URL-encoded on its own, so
// that a login or a password holding "&", "=", "+" or Cyrillic reaches the gateway as it was typed.

#include <string>

#include "platform/net/http_client.h"

namespace tv::notify {

// The balance query is asked while the operator looks at the panel: it must not keep them waiting long.
inline constexpr tv::net::HttpTimeouts kBalanceTimeouts{std::chrono::seconds(5), std::chrono::seconds(10)};

// The money left on the gateway account, as the gateway's answer text says it (blanks and line breaks
// around it dropped). Throws net::HttpError when the gateway cannot be reached or answers an error.
std::string AskBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                       tv::net::HttpTimeouts timeouts = kBalanceTimeouts);

}  // namespace tv::notify

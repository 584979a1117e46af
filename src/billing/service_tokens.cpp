/*
 * Builds the account's token string, appending each kind token and norm-code token only when the
 * string built so far does not already contain it.
 */
#include "billing/service_tokens.h"

namespace tv::billing {

std::string ServiceTokens(const std::vector<ServiceRow>& services) {
  std::string tokens;
  const auto add = [&tokens](const std::string& token) {
    if (tokens.find(token) == std::string::npos) tokens += token;
  };
  for (const ServiceRow& s : services) {
    add("t" + s.pr_nach + "r");
    add("u" + s.kod_ud + "d");
  }
  return tokens;
}

}  // namespace tv::billing

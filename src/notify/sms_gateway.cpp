#include "notify/sms_gateway.h"

#include "platform/text/text.h"

namespace tv::notify {

std::string AskBalance(const std::string& gateway, const std::string& log, const std::string& pas,
                       tv::net::HttpTimeouts timeouts) {
  const std::string url = tv::net::BuildUrl(gateway + "/sys/balance.php", {{"login", log}, {"psw", pas}});
  return std::string(tv::text::Trim(tv::net::HttpClient(timeouts).Get(url).body));
}

}  // namespace tv::notify

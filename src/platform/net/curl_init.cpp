/*
 * Runs libcurl's global set-up exactly once, however many threads call it.
 */
#include "platform/net/curl_init.h"

#include <curl/curl.h>

#include <mutex>

namespace tv::net {

void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace tv::net

#include "platform/net/url.h"

#include <curl/curl.h>

#include <memory>
#include <new>

namespace tv::net {

std::string UrlEncode(std::string_view text) {
  if (text.empty()) return {};  // a length of 0 would make libcurl measure the text up to a NUL
  // libcurl's encoder keeps exactly the unreserved characters; the handle argument has long been unused.
  std::unique_ptr<char, decltype(&curl_free)> encoded(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())),
                                                      curl_free);
  if (!encoded) throw std::bad_alloc();
  return encoded.get();
}

std::string EncodeQuery(const QueryParams& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out += '&';
    out += UrlEncode(name) + '=' + UrlEncode(value);
  }
  return out;
}

std::string BuildUrl(std::string_view base, const QueryParams& params) {
  std::string url(base);
  if (params.empty()) return url;
  size_t query = url.find('?');
  if (query == std::string::npos) url += '?';
  else if (query + 1 != url.size() && url.back() != '&') url += '&';
  return url + EncodeQuery(params);
}

}  // namespace tv::net

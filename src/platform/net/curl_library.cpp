// libcurl opened on the first request rather than with the program (see lazy_library.h): the window runs
// for hours without one, and the library with its TLS, Kerberos and LDAP dependencies keeps megabytes of
// pages resident from the moment it is mapped. Without the library a call fails as curl reports a failure.

#include <curl/curl.h>

#include <cstdarg>

#include "platform/os/lazy_library.h"

namespace {

constexpr const char* kCurl = "libcurl.so.4";

}  // namespace

TV_LAZY_CALL(kCurl, CURLcode, curl_global_init, CURLE_FAILED_INIT, (long flags), (flags))
TV_LAZY_CALL(kCurl, CURL*, curl_easy_init, nullptr, (void), ())
TV_LAZY_CALL(kCurl, CURLcode, curl_easy_perform, CURLE_FAILED_INIT, (CURL * curl), (curl))
TV_LAZY_VOID(kCurl, curl_easy_cleanup, (CURL * curl), (curl))
TV_LAZY_CALL(kCurl, const char*, curl_easy_strerror, "libcurl is not installed", (CURLcode code), (code))
TV_LAZY_CALL(kCurl, char*, curl_easy_escape, nullptr, (CURL * curl, const char* text, int length), (curl, text, length))
TV_LAZY_VOID(kCurl, curl_free, (void* p), (p))
TV_LAZY_CALL(kCurl, curl_slist*, curl_slist_append, nullptr, (curl_slist * list, const char* text), (list, text))
TV_LAZY_VOID(kCurl, curl_slist_free_all, (curl_slist * list), (list))
TV_LAZY_CALL(kCurl, CURLU*, curl_url, nullptr, (void), ())
TV_LAZY_VOID(kCurl, curl_url_cleanup, (CURLU * url), (url))
TV_LAZY_CALL(kCurl, CURLUcode, curl_url_get, CURLUE_OUT_OF_MEMORY,
             (CURLU * url, CURLUPart part, char** out, unsigned int flags),
             (url, part, out, flags))
TV_LAZY_CALL(kCurl, CURLUcode, curl_url_set, CURLUE_OUT_OF_MEMORY,
             (CURLU * url, CURLUPart part, const char* text, unsigned int flags),
             (url, part, text, flags))
TV_LAZY_CALL(kCurl, curl_mime*, curl_mime_init, nullptr, (CURL * curl), (curl))
TV_LAZY_VOID(kCurl, curl_mime_free, (curl_mime * mime), (mime))
TV_LAZY_CALL(kCurl, curl_mimepart*, curl_mime_addpart, nullptr, (curl_mime * mime), (mime))
TV_LAZY_CALL(kCurl, CURLcode, curl_mime_type, CURLE_FAILED_INIT, (curl_mimepart * part, const char* type), (part, type))
TV_LAZY_CALL(kCurl, CURLcode, curl_mime_filedata, CURLE_FAILED_INIT,
             (curl_mimepart * part, const char* file), (part, file))
TV_LAZY_CALL(kCurl, CURLcode, curl_mime_encoder, CURLE_FAILED_INIT, (curl_mimepart * part, const char* encoding),
             (part, encoding))


// An option's number tells the type of its value, as the library itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  using Fn = CURLcode(CURL*, CURLoption, ...);
  static auto* const fn = tv::os::LazyFunction<Fn>(tv::os::LazyLibrary(kCurl), "curl_easy_setopt");
  if (fn == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) result = fn(curl, option, va_arg(values, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT) result = fn(curl, option, va_arg(values, void*));
  else if (option < CURLOPTTYPE_OFF_T) result = fn(curl, option, va_arg(values, void (*)()));
  else if (option < CURLOPTTYPE_BLOB) result = fn(curl, option, va_arg(values, curl_off_t));
  else result = fn(curl, option, va_arg(values, void*));
  va_end(values);
  return result;
}

// Every piece of information is written through a pointer.
extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
  using Fn = CURLcode(CURL*, CURLINFO, ...);
  static auto* const fn = tv::os::LazyFunction<Fn>(tv::os::LazyLibrary(kCurl), "curl_easy_getinfo");
  if (fn == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, info);
  const CURLcode result = fn(curl, info, va_arg(values, void*));
  va_end(values);
  return result;
}

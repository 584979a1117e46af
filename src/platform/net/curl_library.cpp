// libcurl opened on the first request rather than with the program (see lazy_library.h): the window runs
// for hours without one, and the library with its TLS, Kerberos and LDAP dependencies keeps megabytes of
// pages resident from the moment it is mapped. Without the library a call fails as curl reports a failure.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

#include "platform/os/lazy_library.h"

namespace {

void* CurlLibrary() {
  static void* const handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

}  // namespace

#define TV_CURL_CALL(ret, name, failed, params, args) TV_LAZY_CALL(CurlLibrary(), ret, name, failed, params, args)
#define TV_CURL_VOID(name, params, args) TV_LAZY_VOID(CurlLibrary(), name, params, args)

TV_CURL_CALL(CURLcode, curl_global_init, CURLE_FAILED_INIT, (long flags), (flags))
TV_CURL_CALL(CURL*, curl_easy_init, nullptr, (void), ())
TV_CURL_CALL(CURLcode, curl_easy_perform, CURLE_FAILED_INIT, (CURL * curl), (curl))
TV_CURL_VOID(curl_easy_cleanup, (CURL * curl), (curl))
TV_CURL_CALL(const char*, curl_easy_strerror, "libcurl is not installed", (CURLcode code), (code))
TV_CURL_CALL(char*, curl_easy_escape, nullptr, (CURL * curl, const char* text, int length), (curl, text, length))
TV_CURL_VOID(curl_free, (void* p), (p))
TV_CURL_CALL(curl_slist*, curl_slist_append, nullptr, (curl_slist * list, const char* text), (list, text))
TV_CURL_VOID(curl_slist_free_all, (curl_slist * list), (list))
TV_CURL_CALL(CURLU*, curl_url, nullptr, (void), ())
TV_CURL_VOID(curl_url_cleanup, (CURLU * url), (url))
TV_CURL_CALL(CURLUcode, curl_url_get, CURLUE_OUT_OF_MEMORY, (CURLU * url, CURLUPart part, char** out, unsigned int flags),
             (url, part, out, flags))
TV_CURL_CALL(CURLUcode, curl_url_set, CURLUE_OUT_OF_MEMORY, (CURLU * url, CURLUPart part, const char* text, unsigned int flags),
             (url, part, text, flags))
TV_CURL_CALL(curl_mime*, curl_mime_init, nullptr, (CURL * curl), (curl))
TV_CURL_VOID(curl_mime_free, (curl_mime * mime), (mime))
TV_CURL_CALL(curl_mimepart*, curl_mime_addpart, nullptr, (curl_mime * mime), (mime))
TV_CURL_CALL(CURLcode, curl_mime_type, CURLE_FAILED_INIT, (curl_mimepart * part, const char* type), (part, type))
TV_CURL_CALL(CURLcode, curl_mime_filedata, CURLE_FAILED_INIT, (curl_mimepart * part, const char* file), (part, file))
TV_CURL_CALL(CURLcode, curl_mime_encoder, CURLE_FAILED_INIT, (curl_mimepart * part, const char* encoding),
             (part, encoding))

#undef TV_CURL_CALL
#undef TV_CURL_VOID

// An option's number tells the type of its value, as the library itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  using Fn = CURLcode(CURL*, CURLoption, ...);
  static auto* const fn = tv::os::LazyFunction<Fn>(CurlLibrary(), "curl_easy_setopt");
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
  static auto* const fn = tv::os::LazyFunction<Fn>(CurlLibrary(), "curl_easy_getinfo");
  if (fn == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, info);
  const CURLcode result = fn(curl, info, va_arg(values, void*));
  va_end(values);
  return result;
}

#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <memory>

#include "platform/net/curl_init.h"

namespace tv::net {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Scheme, host, port and path of a URL, for messages: the query and any user name or password stay out.
std::string Site(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  char* text = nullptr;
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return "(неверный адрес)";
  curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);
  if (curl_url_get(u.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return "(неверный адрес)";
  std::string site = text;
  curl_free(text);
  return site;
}

HttpError Failure(CURLcode code, const std::string& url, const char* details) {
  std::string site = Site(url);
  std::string curl_message = *details ? details : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError(HttpError::Kind::Timeout, "Нет ответа от " + site + " за отведённое время", 0, {}, curl_message);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return HttpError(HttpError::Kind::Connection, "Нет соединения с " + site + ": " + curl_message, 0, {}, curl_message);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return HttpError(HttpError::Kind::Tls, "Не удалось проверить защищённое соединение с " + site + ": " + curl_message, 0, {},
                       curl_message);
    default:
      return HttpError(HttpError::Kind::Other, "Ошибка обмена с " + site + ": " + curl_message, 0, {}, curl_message);
  }
}

}  // namespace

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) { InitCurl(); }

HttpResponse HttpClient::Get(const std::string& url) const { return Perform(url, nullptr, {}); }

HttpResponse HttpClient::Post(const std::string& url, std::string_view body, const std::string& content_type) const {
  return Perform(url, &body, content_type);
}

HttpResponse HttpClient::PostForm(const std::string& url, const QueryParams& fields) const {
  return Post(url, EncodeQuery(fields), "application/x-www-form-urlencoded");
}

HttpResponse HttpClient::Perform(const std::string& url, const std::string_view* post_body, const std::string& content_type) const {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  if (!handle) throw HttpError(HttpError::Kind::Other, "Не удалось начать запрос к " + Site(url));
  CURL* h = handle.get();
  char details[CURL_ERROR_SIZE] = "";
  HttpResponse response;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: safe in any thread
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, details);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
  if (post_body) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, post_body->data());
    headers.reset(curl_slist_append(nullptr, ("Content-Type: " + content_type).c_str()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  }

  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) throw Failure(code, url, details);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  if (response.status < 200 || response.status > 299)
    throw HttpError(HttpError::Kind::Status, Site(url) + " ответил ошибкой HTTP " + std::to_string(response.status),
                    response.status, std::move(response.body));
  return response;
}

}  // namespace tv::net

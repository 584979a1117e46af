/*
 * Sends each GET or POST through a libcurl easy handle made for that one call, so calls on one
 * client share only the timeouts. Get, Post and PostForm all end in Perform. Perform sets the
 * limits, points the reply at Collect through a ReplyBody and runs the transfer. A curl failure
 * becomes an HttpError through Failure, and a status outside 200–299 becomes an HttpError of kind
 * Status. Site gives the URL in the form it may take in messages and the log.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <iostream>
#include <memory>

#include "platform/net/curl_init.h"

namespace tv::net {
namespace {

// The answer as it arrives, up to the largest the program takes: past it the transfer is ended (curl
// reports a write error), so a peer that sends without end costs at most that much memory.
struct ReplyBody {
  std::string& text;
  size_t largest;
  // Set by Collect when it refuses a chunk, so that Failure reports TooLarge rather than a plain
  // write error.
  bool over = false;
};

// curl calls this for each chunk, and any return other than size*count aborts the transfer. The
// subtraction cannot wrap, because text is appended to only when the chunk fits and so never grows
// past largest. Example: largest is 16 MiB, 100 bytes are still free and a 4096-byte chunk
// arrives; 4096 > 100, so over is set and nothing of the chunk is kept.
size_t Collect(char* data, size_t size, size_t count, void* sink) {
  ReplyBody& body = *static_cast<ReplyBody*>(sink);
  const size_t n = size * count;
  if (n > body.largest - body.text.size()) {
    body.over = true;
    return CURL_WRITEFUNC_ERROR;
  }
  body.text.append(data, n);
  return n;
}

// Scheme, host, port and path of a URL, for messages: the query and any user name or password stay out.
std::string Site(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  char* text = nullptr;
  // If curl cannot parse the URL, or later cannot rebuild it, a fixed placeholder text is returned
  // instead of the raw input.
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

// details is curl's error buffer, which stays empty when curl wrote nothing; curl's generic text
// for the code is used then. Size refusals return before the log line. over covers Collect
// stopping the body; CURLE_FILESIZE_EXCEEDED covers a declared length over the limit.
HttpError Failure(CURLcode code, const std::string& url, const char* details, bool over) {
  std::string site = Site(url);
  std::string curl_message = *details ? details : curl_easy_strerror(code);
  if (over || code == CURLE_FILESIZE_EXCEEDED)
    return HttpError(HttpError::Kind::TooLarge,
                     "Ответ от " + site + " больше " + std::to_string(kLargestReply / (1024 * 1024)) +
                         " МБ и не принят",
                     0, {}, curl_message);
  // The operator reads what happened in words; the library's own text goes to the log.
  std::cerr << "tarvelon: request to " << site << " failed: " << curl_message << '\n';
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError(HttpError::Kind::Timeout, "Нет ответа от " + site + " за отведённое время", 0, {}, curl_message);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError(HttpError::Kind::Connection, "Нет соединения с " + site + ": адрес не найден", 0, {},
                       curl_message);
    case CURLE_COULDNT_CONNECT:
      return HttpError(HttpError::Kind::Connection, "Нет соединения с " + site + ": сервер не принимает соединение",
                       0, {}, curl_message);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return HttpError(HttpError::Kind::Tls,
                       "Не удалось проверить защищённое соединение с " + site +
                           ": сертификат сервера не подтверждён или сервер не отвечает по защищённому протоколу",
                       0, {}, curl_message);
    default:
      return HttpError(HttpError::Kind::Other, "Ошибка обмена с " + site + ": ответ не получен", 0, {}, curl_message);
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
  // curl writes here during the transfer, so the buffer must outlive curl_easy_perform. It starts
  // empty so that Failure can tell whether curl wrote anything.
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
  ReplyBody body{response.body, kLargestReply};
  // Two guards on size: curl refuses at once a reply whose declared length is over the limit, and
  // Collect stops a reply that grows past it without declaring it.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLargestReply));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  if (post_body) {
    // POSTFIELDS does not copy the data, so the caller's body must live until perform returns. It
    // does, because Perform finishes within the caller's own call.
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, post_body->data());
    headers.reset(curl_slist_append(nullptr, ("Content-Type: " + content_type).c_str()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  }

  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) throw Failure(code, url, details, body.over);
  // Redirects are not enabled on the handle, so a 3xx answer also lands here and is thrown as
  // Status, for example 301 with its body.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  if (response.status < 200 || response.status > 299)
    throw HttpError(HttpError::Kind::Status, Site(url) + " ответил ошибкой HTTP " + std::to_string(response.status),
                    response.status, std::move(response.body));
  return response;
}

}  // namespace tv::net

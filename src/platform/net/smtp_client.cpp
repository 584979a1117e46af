/*
 * Sends one mail over smtps through a libcurl easy handle made for the call. SendMail builds the
 * envelope sender and recipient, a header list whose From name and Subject pass through
 * EncodedWord, and a one-part MIME body holding the attached file, then runs the transfer.
 * InCharset converts the header texts only for windows-1251. Failure maps a curl code to an
 * SmtpError kind and a message that names the server by host and port only.
 */
#include "platform/net/smtp_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/net/curl_init.h"
#include "platform/text/text.h"

namespace tv::net {
namespace {

// The name is compared with case ignored; any other charset gets the UTF-8 bytes unchanged.
std::string InCharset(const std::string& utf8, const std::string& charset) {
  return text::EqualNoCase(charset, "windows-1251") ? text::ToCp1251(utf8) : utf8;
}

SmtpError Failure(CURLcode code, const std::string& server, const char* details) {
  // The operator reads what happened in words; the library's own text goes to the log.
  std::cerr << "tarvelon: mail to " << server << " failed: " << (*details ? details : curl_easy_strerror(code)) << '\n';
  // Unlike the HTTP client, a timeout counts as Connection here, and every code not listed counts
  // as Refused.
  switch (code) {
    case CURLE_LOGIN_DENIED:
      return SmtpError(SmtpError::Kind::Login,
                       "Почтовый сервер " + server + " не принял вход: проверьте имя и пароль почты в настройках");
    case CURLE_COULDNT_RESOLVE_HOST:
      return SmtpError(SmtpError::Kind::Connection, "Нет соединения с почтовым сервером " + server + ": адрес не найден");
    case CURLE_COULDNT_CONNECT:
      return SmtpError(SmtpError::Kind::Connection,
                       "Нет соединения с почтовым сервером " + server + ": сервер не принимает соединение");
    case CURLE_OPERATION_TIMEDOUT:
      return SmtpError(SmtpError::Kind::Connection,
                       "Нет соединения с почтовым сервером " + server + ": нет ответа за отведённое время");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return SmtpError(SmtpError::Kind::Tls, "Не удалось проверить защищённое соединение с " + server +
                                                 ": сертификат сервера не подтверждён или сервер не отвечает по "
                                                 "защищённому протоколу");
    default:
      return SmtpError(SmtpError::Kind::Refused, "Почтовый сервер " + server + " не принял письмо");
  }
}

}  // namespace

// Q encoding: each byte of the converted text stays as it is if it is an ASCII letter or digit,
// becomes '_' if it is a space, and otherwise becomes '=' and two uppercase hex digits. Example
// with windows-1251: "Report 1.0" gives =?windows-1251?Q?Report_1=2E0?=.
std::string EncodedWord(const std::string& utf8, const std::string& charset) {
  std::string out = "=?" + charset + "?Q?";
  for (unsigned char c : InCharset(utf8, charset)) {
    if (c == ' ') {
      out += '_';
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += static_cast<char>(c);
    } else {
      // Room for '=', two hex digits and the terminator; an unsigned byte never needs more than
      // two digits.
      char hex[4];
      std::snprintf(hex, sizeof hex, "=%02X", c);
      out += hex;
    }
  }
  return out + "?=";
}

void SendMail(const SmtpServer& server, const MailMessage& message) {
  InitCurl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  const std::string site = server.host + ":" + std::to_string(server.port);
  if (!handle) throw SmtpError(SmtpError::Kind::Connection, "Не удалось начать обмен с " + site);
  CURL* h = handle.get();
  char details[CURL_ERROR_SIZE] = "";
  // Only the smtps scheme is allowed below, so the whole session runs over TLS from its first
  // byte.
  const std::string url = "smtps://" + site;
  const std::string from = "<" + message.from + ">";

  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
      curl_slist_append(nullptr, ("<" + message.to + ">").c_str()), curl_slist_free_all);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  // Each append takes the list out of the holder and puts the returned head back, so the holder
  // owns the whole list when curl gets it.
  for (const std::string& line : {"From: " + EncodedWord(message.from_name, message.charset) + " " + from,
                                  "To: <" + message.to + ">",
                                  "Subject: " + EncodedWord(message.subject, message.charset)})
    headers.reset(curl_slist_append(headers.release(), line.c_str()));

  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(h), curl_mime_free);
  curl_mimepart* part = curl_mime_addpart(mime.get());
  // The part's data is the attachment file. An error here throws before any connection is made.
  if (curl_mime_filedata(part, message.attachment.c_str()) != CURLE_OK)
    throw SmtpError(SmtpError::Kind::Refused, "Файл " + message.attachment.string() + " не прочитан");
  curl_mime_type(part, ("text/plain; charset=" + message.charset).c_str());
  curl_mime_encoder(part, "base64");

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtps");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.timeouts.connect.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(server.timeouts.total.count()));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!server.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, server.ca_file.c_str());
  curl_easy_setopt(h, CURLOPT_USERNAME, server.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, server.password.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
  // For a MIME mail, curl sends this list as the message's top-level headers.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, details);

  // Failure is given site (host:port) only; the user name and password never enter its message.
  if (const CURLcode code = curl_easy_perform(h); code != CURLE_OK) throw Failure(code, site, details);
}

}  // namespace tv::net

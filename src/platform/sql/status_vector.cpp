#include "platform/sql/status_vector.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

namespace tv::sql {

namespace {

// Codes that mean the attachment itself is gone (or cannot be made: no server, or one still starting or
// shutting down) rather than that a statement was wrong.
constexpr long kLostCodes[] = {
    isc_conn_lost,    isc_network_error,  isc_net_read_err,        isc_net_write_err, isc_lost_db_connection,
    isc_shutdown,     isc_att_shutdown,   isc_connect_reject,      isc_net_server_shutdown,
};

// A server sends the operating system's error of a file operation as its text, not its number (the
// number means nothing on another system): the texts of a Linux and of a Windows server taken back to
// the numbers DbError tells failures by.
int OsErrorOfText(const char* text) {
  static const std::pair<const char*, int> kTexts[] = {
      {"No such file or directory", ENOENT},
      {"Not a directory", ENOTDIR},
      {"Permission denied", EACCES},
      {"Is a directory", EISDIR},
      {"The system cannot find the file specified.", ENOENT},
      {"The system cannot find the path specified.", ENOENT},
      {"Access is denied.", EACCES},
  };
  if (text == nullptr) return 0;
  const std::string_view said(text);
  for (const auto& [known, error] : kTexts)
    if (said == known) return error;
  return 0;
}

}  // namespace

DbError ErrorFromStatus(const std::string& message, const ISC_STATUS* status, size_t size) {
  std::vector<long> codes;
  int os_error = 0;
  bool lost = false;
  // Pairs of argument kind and value; a counted string takes one slot more.
  for (size_t i = 0; i + 1 < size && status[i] != isc_arg_end;) {
    const ISC_STATUS kind = status[i];
    if (kind == isc_arg_gds) {
      const long code = static_cast<long>(status[i + 1]);
      codes.push_back(code);
      if (std::find(std::begin(kLostCodes), std::end(kLostCodes), code) != std::end(kLostCodes)) lost = true;
    } else if (kind == isc_arg_unix && os_error == 0) {
      os_error = static_cast<int>(status[i + 1]);
    } else if ((kind == isc_arg_interpreted || kind == isc_arg_string) && os_error == 0 &&
               std::find(codes.begin(), codes.end(), isc_io_error) != codes.end()) {
      os_error = OsErrorOfText(reinterpret_cast<const char*>(status[i + 1]));
    }
    i += kind == isc_arg_cstring ? 3 : 2;
  }
  std::string text = message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  DbError error(text, std::move(codes), os_error, lost);
  error.MarkLibraryText();  // the engine's words, even when the status carried no code
  return error;
}

DbError ErrorFromStatus(const std::string& message, const std::vector<ISC_STATUS>& status) {
  return ErrorFromStatus(message, status.data(), status.size());
}

std::string StatusText(const ISC_STATUS* status) {
  std::string text;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p)) {
    if (!text.empty()) text += "\n";
    text += buf;
  }
  return text;
}

}  // namespace tv::sql

#include "platform/sql/database_string.h"

namespace tv::sql {

DatabaseString DatabaseString::Parse(const std::string& text) {
  DatabaseString d;
  auto colon = text.find(':');
  // A one-letter prefix is a drive letter ("C:\..."), a leading slash an absolute path: both are files.
  if (colon == std::string::npos || colon <= 1 || text[0] == '/' || text[0] == '.') {
    d.path = text;
  } else {
    d.host = text.substr(0, colon);
    d.path = text.substr(colon + 1);
  }
  return d;
}

std::string DatabaseString::ToString() const { return Embedded() ? path : host + ":" + path; }

}  // namespace tv::sql

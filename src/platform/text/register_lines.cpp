#include "platform/text/register_lines.h"

#include "platform/text/text.h"

namespace tv::text {

std::string RegisterField(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out)
    if (c == ';' || c == '\r' || c == '\n') c = ' ';
  return out;
}

void RegisterLines::AddText(std::string_view utf8) {
  utf8_ += utf8;
  utf8_ += "\r\n";
  ++lines_;
}

std::string RegisterLines::Bytes() const { return ToCp1251(utf8_); }

void RegisterLines::AddFields(std::initializer_list<std::string_view> fields, Last last) {
  std::string line;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) line += ';';
    line += RegisterField(field);
    first = false;
  }
  if (last == Last::Separated) line += ';';
  AddText(line);
}

}  // namespace tv::text

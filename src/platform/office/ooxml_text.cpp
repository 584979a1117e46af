/*
 * Converts cell text to and from the "_xHHHH_" notation of workbook XML and gathers the text of
 * string items. EncodeCellText escapes control characters other than tab and line feed, and
 * escapes the underscore of any literal escape. DecodeCellText turns each escape back into its
 * character. StringItemText joins the item's texts first and decodes them only after that.
 */
#include "platform/office/ooxml_text.h"

#include <cstdio>

#include "platform/office/xml_part.h"
#include "platform/text/text.h"

namespace tv::office {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// True when the seven characters from i are "_x", four hex digits and "_". The size test comes
// first, so no index past the end is read.
bool EscapeAt(std::string_view text, size_t i) {
  return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && IsHex(text[i + 2]) && IsHex(text[i + 3]) &&
         IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_';
}

}  // namespace

std::string EncodeCellText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A literal "_x0041_" becomes "_x005F_x0041_". Only its underscore is escaped, so decoding
    // gives the original text back.
    if ((c < 0x20 && c != '\t' && c != '\n') || EscapeAt(text, i)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "_x%04X_", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string DecodeCellText(std::string_view text) {
  // Text with no "_x" cannot hold an escape and is copied unchanged.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (EscapeAt(text, i)) {
      const auto code = static_cast<char32_t>(std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16));
      out += tv::text::Encode(code);
      // Skips the rest of the seven-character escape; the loop's increment then steps past its
      // closing underscore.
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string StringItemText(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    std::string_view name = LocalName(c);
    if (name == "t")
      text += c.child_value();
    else if (name == "r")
      text += Child(c, "t").child_value();
  }
  // Children other than t and r add nothing to the text.
  return DecodeCellText(text);
}

}  // namespace tv::office

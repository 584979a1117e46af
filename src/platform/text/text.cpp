#include "platform/text/text.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace tv::text {

namespace {

icu::UnicodeString U(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string Utf8(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

// ICU collators are not safe for concurrent use; each thread gets its own.
icu::Collator& RussianCollator() {
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ru", "RU"), status));
    if (U_FAILURE(status) || !c) throw std::runtime_error("ICU collator for Russian is not available");
    c->setStrength(icu::Collator::TERTIARY);
    return c;
  }();
  return *collator;
}

}  // namespace

std::string ToLower(std::string_view s) {
  icu::UnicodeString u = U(s);
  u.toLower(icu::Locale("ru"));
  return Utf8(u);
}

std::string ToUpper(std::string_view s) {
  icu::UnicodeString u = U(s);
  u.toUpper(icu::Locale("ru"));
  return Utf8(u);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return U(a).caseCompare(U(b), U_FOLD_CASE_DEFAULT) == 0;
}

int Collate(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = RussianCollator().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                                     status);
  if (U_FAILURE(status)) return a < b ? -1 : (a == b ? 0 : 1);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + len > s.size()) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) out += static_cast<char>(c);
  else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
  else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) out += Encode(c);
  return out;
}

size_t Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Substr(std::string_view s, size_t start, size_t count) {
  std::u32string d = Decode(s);
  if (start >= d.size()) return {};
  return Encode(std::u32string_view(d).substr(start, count));
}

namespace {
std::string Convert(std::string_view in, const char* from, const char* to) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out(in.size() * 4 + 8, '\0');
  int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), in.data(),
                           static_cast<int32_t>(in.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("Ошибка перекодировки текста");
  out.resize(static_cast<size_t>(n));
  return out;
}
}  // namespace

std::string ToCp1251(std::string_view utf8) {
  // ICU substitutes unmappable characters with the code page's substitution byte (0x1A); "?" reads better.
  std::string out = Convert(utf8, "UTF-8", "windows-1251");
  for (char& c : out)
    if (c == '\x1A') c = '?';
  return out;
}

std::string FromCp1251(std::string_view bytes) { return Convert(bytes, "windows-1251", "UTF-8"); }

}  // namespace tv::text

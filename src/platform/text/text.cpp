#include "platform/text/text.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace tv::text {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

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

// Made once: building a locale from its name on every call costs more than lowering a short name.
const icu::Locale& TextCaseLocale() {
  static const icu::Locale ru("ru");
  return ru;
}

}  // namespace

std::string ToLower(std::string_view s) {
  // Account numbers, codes and Latin names lower the same in every locale: no detour through ICU.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  icu::UnicodeString u = U(s);
  u.toLower(TextCaseLocale());
  return Utf8(u);
}

std::string FoldForMatch(std::string_view s) {
  std::string out = ToLower(s);
  static constexpr std::string_view kYo = "ё", kYe = "е";
  for (size_t at = out.find(kYo); at != std::string::npos; at = out.find(kYo, at + kYe.size())) out.replace(at, kYo.size(), kYe);
  return out;
}

std::string ToUpper(std::string_view s) {
  icu::UnicodeString u = U(s);
  u.toUpper(TextCaseLocale());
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

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string_view TrimRight(std::string_view s) {
  const size_t last = s.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto length = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
  }
  return out;
}

std::string Encode(char32_t c) {
  uint8_t bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool error = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
  if (error) return Encode(U'\uFFFD');
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) out += Encode(c);
  return out;
}

size_t Length(std::string_view s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto length = static_cast<int32_t>(s.size());
  size_t n = 0;
  for (int32_t i = 0; i < length; ++n) U8_FWD_1(bytes, i, length);
  return n;
}

std::string Substr(std::string_view s, size_t start, size_t count) {
  std::u32string d = Decode(s);
  if (start >= d.size()) return {};
  return Encode(std::u32string_view(d).substr(start, count));
}

std::string ValidUtf8(std::string s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto length = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return Encode(Decode(s));
  }
  return s;
}

std::string Head(std::string_view s, size_t count) {
  // Only the bytes the characters kept can take are decoded: a value of many megabytes costs nothing.
  std::u32string d = Decode(s.substr(0, std::min(s.size(), (count + 1) * U8_MAX_LENGTH)));
  const bool longer = d.size() > count;
  if (longer) d.resize(count);
  for (char32_t& c : d)
    if (c < 0x20 || c == 0x7F) c = 0xFFFD;
  return Encode(d) + (longer ? "…" : "");
}

namespace {
// growth: the most bytes one input byte can become (a single-byte code page never grows from UTF-8; its
// bytes become at most three of UTF-8), so the output buffer is never larger than it can need.
std::string Convert(std::string_view in, const char* from, const char* to, size_t growth) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out(in.size() * growth + 8, '\0');
  int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), in.data(),
                           static_cast<int32_t>(in.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("Ошибка перекодировки текста");
  out.resize(static_cast<size_t>(n));
  return out;
}
}  // namespace

std::string ToCp1251(std::string_view utf8) {
  // ICU substitutes unmappable characters with the code page's substitution byte (0x1A); "?" reads better.
  std::string out = Convert(utf8, "UTF-8", "windows-1251", 1);
  for (char& c : out)
    if (c == '\x1A') c = '?';
  return out;
}

std::string FromCp1251(std::string_view bytes) { return Convert(bytes, "windows-1251", "UTF-8", 3); }

}  // namespace tv::text

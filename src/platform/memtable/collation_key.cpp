#include "platform/memtable/collation_key.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/memtable/memtable_error.h"

namespace tv::memtable {

namespace {

// Same locale and strength as tv::text::Collate. ICU collators are not safe for concurrent use, so
// each thread keeps its own.
icu::Collator& Collator() {
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ru", "RU"), status));
    if (U_FAILURE(status) || !c) throw MemTableError("Нет правил сортировки для русского языка (ICU)");
    c->setStrength(icu::Collator::TERTIARY);
    return c;
  }();
  return *collator;
}

}  // namespace

std::string CollationKey(std::string_view utf8) {
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string key(utf8.size() * 4 + 16, '\0');
  auto* out = reinterpret_cast<uint8_t*>(key.data());
  int32_t n = Collator().getSortKey(u, out, static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(n));
    out = reinterpret_cast<uint8_t*>(key.data());
    n = Collator().getSortKey(u, out, n);
  }
  // ICU ends the key with a zero byte; it adds nothing to the comparison.
  key.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return key;
}

}  // namespace tv::memtable

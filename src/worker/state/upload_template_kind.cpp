/*
 * Maps each import template kind to the phrase that marks it in a file name, and a file name back
 * to its kind. One table serves both directions, and its order is the order in which the kinds are
 * tried.
 */
#include "worker/state/upload_template_kind.h"

#include <utility>

#include "worker/state/file_name_kind.h"

namespace tv::worker {
namespace {

// In the order the kinds are tried.
constexpr std::pair<const char*, UploadKind> kUploadPhrases[] = {
    {"Шаблон импорта показаний ИПУ", UploadKind::kReadings},
    {"Шаблон импорта сведений о ПУ", UploadKind::kMeters},
    {"Шаблон импорта ЛС", UploadKind::kAccounts},
    {"Шаблон импорта платежных документов", UploadKind::kPaymentDocuments},
};

}  // namespace

const char* UploadPhrase(UploadKind kind) {
  for (const auto& [phrase, k] : kUploadPhrases)
    if (k == kind) return phrase;
  return "";
}

std::optional<UploadKind> UploadKindOfName(const std::filesystem::path& file) {
  return KindInFileName(file, kUploadPhrases);
}

}  // namespace tv::worker

/*
 * Maps each upload kind to the phrase its template's file name carries, and maps a file name back
 * to the kind whose phrase it contains.
 */
#include "worker/upload_template_kind.h"

namespace tv::worker {
namespace {

// The search order: the first kind here whose phrase occurs in the name wins, so a name holding
// two phrases takes the earlier kind.
constexpr UploadKind kUploadKindsInOrder[] = {UploadKind::kReadings, UploadKind::kMeters, UploadKind::kAccounts,
                                              UploadKind::kPaymentDocuments};

}  // namespace

const char* UploadPhrase(UploadKind kind) {
  switch (kind) {
    case UploadKind::kReadings:
      return "Шаблон импорта показаний ИПУ";
    case UploadKind::kMeters:
      return "Шаблон импорта сведений о ПУ";
    case UploadKind::kAccounts:
      return "Шаблон импорта ЛС";
    case UploadKind::kPaymentDocuments:
      return "Шаблон импорта платежных документов";
  }
  return "";
}

std::optional<UploadKind> UploadKindOfName(const std::filesystem::path& file) {
  // Only the last path component is matched, so directory names never select a kind.
  const std::string name = file.filename().string();
  for (UploadKind kind : kUploadKindsInOrder)
    if (name.find(UploadPhrase(kind)) != std::string::npos) return kind;
  return std::nullopt;
}

}  // namespace tv::worker

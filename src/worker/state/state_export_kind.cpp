/*
 * Tells an export file's kind through KindInFileName. The first phrase found in the name decides,
 * so a name holding both a longer phrase and "ЕЛС" takes the longer phrase's kind.
 */
#include "worker/state/state_export_kind.h"

#include <utility>

#include "worker/state/file_name_kind.h"

namespace tv::worker {

std::optional<StateExportKind> StateExportKindOf(const std::filesystem::path& file) {
  static constexpr std::pair<const char*, StateExportKind> kPhrases[] = {
      {"Экспорт сведений о приборах учета", StateExportKind::MeterInfo},
      {"Объекты жилищного фонда", StateExportKind::HousingObjects},
      {"Экспорт лицевых счетов, оснований и помещений", StateExportKind::Accounts},
      {"ЕЛС", StateExportKind::UnifiedNumbers},
  };
  return KindInFileName(file, kPhrases);
}

}  // namespace tv::worker

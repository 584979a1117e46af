/*
 * Finds which state housing system export a file is from the phrase its file name holds; the
 * folder part of the path is not searched.
 */
#include "worker/state_export_kind.h"

#include <string>
#include <utility>

namespace tv::worker {

std::optional<StateExportKind> StateExportKindOf(const std::filesystem::path& file) {
  static const std::pair<const char*, StateExportKind> kPhrases[] = {
      {"Экспорт сведений о приборах учета", StateExportKind::MeterInfo},
      {"Объекты жилищного фонда", StateExportKind::HousingObjects},
      {"Экспорт лицевых счетов, оснований и помещений", StateExportKind::Accounts},
      {"ЕЛС", StateExportKind::UnifiedNumbers},
  };
  const std::string name = file.filename().string();
  // Phrases are tried in listed order and the first one found wins, so the short ЕЛС is tested
  // last.
  for (const auto& [phrase, kind] : kPhrases)
    if (name.find(phrase) != std::string::npos) return kind;
  return std::nullopt;
}

}  // namespace tv::worker

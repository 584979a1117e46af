#pragma once
// Which of the state housing system's export files an operator chose, told by the phrase its name holds.
// Only the file's own name counts (not its folder), and one file is one kind: the phrases are tried in a
// fixed order and the first found decides.

#include <filesystem>
#include <optional>

namespace tv::worker {

enum class StateExportKind {
  MeterInfo,       // "Экспорт сведений о приборах учета"
  HousingObjects,  // "Объекты жилищного фонда"
  Accounts,        // "Экспорт лицевых счетов, оснований и помещений"
  UnifiedNumbers,  // "ЕЛС"
};

// Nothing when the name holds none of the phrases.
std::optional<StateExportKind> StateExportKindOf(const std::filesystem::path& file);

}  // namespace tv::worker

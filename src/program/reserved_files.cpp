#include "program/reserved_files.h"

#include <algorithm>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "program/template_names.h"

namespace tv::program {

namespace fs = std::filesystem;

namespace {

// The files beside the program that hold its settings: the connection, the installation's settings, the
// court application's kept values.
constexpr std::string_view kSettingsFiles[] = {data::ConnFile::kFileName, data::kIniFileName, kCourtDefaultsFile};

template <class Names>
bool Listed(const Names& names, const std::string& name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The folder as the system resolves it; a missing part after ".." leaves a trailing separator, dropped.
fs::path Resolved(const fs::path& folder, std::error_code& ec) {
  fs::path resolved = fs::weakly_canonical(folder, ec);
  if (resolved.has_relative_path() && resolved.filename().empty()) resolved = resolved.parent_path();
  return resolved;
}

}  // namespace

bool SameFolder(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path left = Resolved(a, ec);
  if (ec) return false;
  const fs::path right = Resolved(b, ec);
  return !ec && left == right;
}

std::string ReservedFileReason(const fs::path& chosen, const fs::path& program_folder, const fs::path& executable_folder) {
  std::error_code ec;
  const fs::path file = fs::absolute(chosen, ec);
  if (ec) return {};
  const fs::path folder = file.parent_path();
  const std::string name = file.filename().string();
  for (const fs::path& base : {program_folder, executable_folder}) {
    if (base.empty()) continue;
    if (SameFolder(folder, base)) {
      if (Listed(kTemplateNames, name)) return "Имя " + name + " в папке программы занято шаблоном";
      if (Listed(kSettingsFiles, name)) return "Имя " + name + " в папке программы занято файлом настроек";
    }
    if (SameFolder(folder, base / kBlanksFolder))
      return "Папка " + std::string(kBlanksFolder) + " программы хранит бланки выгрузки для кассового центра";
  }
  return {};
}

}  // namespace tv::program

#include "program/reserved_files.h"

#include <algorithm>
#include <vector>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "platform/fiscal/fiscal_settings.h"
#include "platform/os/ini_file.h"
#include "platform/sql/database_companions.h"
#include "platform/sql/database_string.h"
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

// The local databases the program folder's conn.txt names (a relative path taken both from the working
// folder, as the engine takes it, and from the program folder), and the two of the program folder itself.
std::vector<fs::path> LocalDatabases(const fs::path& program_folder) {
  std::vector<fs::path> files{program_folder / kDataDatabaseFile, program_folder / kMessageDatabaseFile};
  try {
    const data::ConnFile conn = data::ConnFile::Load(program_folder / data::ConnFile::kFileName);
    if (!conn.HasDatabase()) return files;
    for (const std::string& database : {conn.Database(), conn.MessageDatabase()}) {
      const sql::DatabaseString where = sql::DatabaseString::Parse(database);
      if (!where.Embedded() || where.path.empty()) continue;
      const fs::path path(where.path);
      files.push_back(path);
      if (path.is_relative()) files.push_back(program_folder / path);
    }
  } catch (const data::ConnFileError&) {
    // No conn.txt or one that cannot be read: the program folder's own databases are all it may open.
  }
  return files;
}

// The fiscal journal the settings name, or nothing when they cannot be read.
fs::path FiscalJournal(const fs::path& program_folder) {
  try {
    return fiscal::LoadFiscalSettings(os::IniFile::Load(program_folder / data::kIniFileName), program_folder).journal;
  } catch (const std::exception&) {
    return {};
  }
}

// Whether `folder` is `base` or lies inside it, as the system resolves both.
bool InsideFolder(const fs::path& folder, const fs::path& base) {
  std::error_code ec;
  const fs::path resolved = Resolved(folder, ec);
  if (ec) return false;
  for (fs::path up = resolved; !up.empty(); up = up.parent_path()) {
    if (SameFolder(up, base)) return true;
    if (up == up.parent_path()) break;
  }
  return false;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  return !b.empty() && a.filename() == b.filename() && SameFolder(a.parent_path(), fs::absolute(b).parent_path());
}

bool RestoreNote(const std::string& name) {
  const std::string_view prefix = sql::kRestoreNotePrefix, extension = sql::kRestoreNoteExtension;
  return name.size() >= prefix.size() + extension.size() && name.starts_with(prefix) && name.ends_with(extension);
}

// Why `file` would replace a database, a file kept beside one or the cash register's journal, or empty.
std::string KeptFileReason(const fs::path& file, const fs::path& program_folder) {
  const std::string name = file.filename().string();
  for (const fs::path& database : LocalDatabases(program_folder)) {
    if (SameFile(file, database)) return "Имя " + name + " занято базой данных программы";
    for (const std::string& companion : sql::DatabaseCompanions(database.string()))
      if (SameFile(file, companion)) return "Имя " + name + " занято копией базы данных программы";
  }
  if (RestoreNote(name) && SameFolder(file.parent_path(), program_folder))
    return "Имя " + name + " в папке программы занято отметкой восстановления базы данных";
  if (SameFile(file, FiscalJournal(program_folder))) return "Имя " + name + " занято журналом кассы";
  return {};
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
  if (!program_folder.empty()) {
    if (std::string reason = KeptFileReason(file, program_folder); !reason.empty()) return reason;
    if (InsideFolder(folder, program_folder / kCashDeskFolder))
      return "Папка " + std::string(kCashDeskFolder) + " программы заменяется целиком при каждой выгрузке для кассового центра";
  }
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

#pragma once
// A workstation started on the two databases kept in a folder of the test's own (a small file system, a
// copy), and one number a statement reads there: where the tests of full disks and cut copies start
// each check.

#include <filesystem>
#include <memory>
#include <string>

#include "program/program.h"
#include "setup/program_folder.h"

namespace tv::test {

inline std::unique_ptr<program::Program> ProgramOn(const std::filesystem::path& workstation,
                                                   const std::filesystem::path& databases) {
  auto p = std::make_unique<program::Program>(workstation, nullptr);
  p->db.Configure((databases / dbsetup::kMainDatabaseFile).string(),
                  (databases / dbsetup::kMessageDatabaseFile).string(), {});
  return p;
}

inline long long CountOf(program::Program& p, const std::string& statement) {
  return p.db.PassTable.Select({statement, {}}).rows.at(0).at(0).Integer();
}

}  // namespace tv::test

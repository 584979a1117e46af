/*
 * Builds the k1025 month folder once through PreparedFolder, then copies the whole tree
 * recursively to each caller's destination, so every test starts from the same empty databases.
 */
#include "empty_month.h"

#include "data/period_code.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"

namespace tv::test {

void CopyEmptyMonth(const std::filesystem::path& to) {
  const std::filesystem::path folder = PreparedFolder("empty month k1025", [](const std::filesystem::path& made) {
    dbsetup::NewProgramFolder f(made);
    f.CreateDatabases(data::PeriodCode::Require("k1025"));
    f.Finish();
  });
  std::filesystem::copy(folder, to, std::filesystem::copy_options::recursive);
}

}  // namespace tv::test

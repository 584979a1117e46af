#include "empty_month.h"

#include "data/period_code.h"
#include "setup/program_folder.h"
#include "support/temp_dir.h"

namespace tv::test {

void CopyEmptyMonth(const std::filesystem::path& to) {
  static TempDir dir;
  static const std::filesystem::path folder = [] {
    const auto made = dir.Path() / "k1025";
    dbsetup::NewProgramFolder f(made);
    f.CreateDatabases(data::PeriodCode::Require("k1025"));
    f.Finish();
    return made;
  }();
  std::filesystem::copy(folder, to, std::filesystem::copy_options::recursive);
}

}  // namespace tv::test

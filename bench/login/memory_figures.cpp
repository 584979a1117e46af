#include "login/memory_figures.h"

#include <map>
#include <string>

#include "data/conn_file.h"
#include "demo_database.h"
#include "setup/program_folder.h"

namespace tv::bench {

const std::filesystem::path& BigLoginFolder(int accounts) {
  static std::map<int, std::filesystem::path> folders;
  std::filesystem::path& folder = folders[accounts];
  if (folder.empty()) {
    DemoDatabase& demo = Demo(accounts);
    demo.connection.Close();
    folder = ScratchFolder("login" + std::to_string(accounts));
    std::filesystem::copy(demo.folder, folder, std::filesystem::copy_options::recursive);
    // The copy's connection file names the copy's database, whatever folder the demo was made in (a demo
    // copied in from elsewhere names its first home): a login writes into the database it opens.
    const std::filesystem::path conn = folder / data::ConnFile::kFileName;
    data::ConnFile lines = data::ConnFile::Load(conn);
    const std::string database = (folder / dbsetup::kMainDatabaseFile).string();
    lines.SetLine(data::ConnFile::kDatabasePath, database);
    lines.SetLine(data::ConnFile::kDatabase, database);
    lines.Save(conn);
  }
  return folder;
}

}  // namespace tv::bench

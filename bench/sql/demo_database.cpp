#include "demo_database.h"

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "data/conn_file.h"
#include "setup/program_folder.h"
#include "setup/tool_cli.h"

namespace tv::bench {

namespace fs = std::filesystem;

DemoDatabase& BigDemo() {
  static DemoDatabase* demo = [] {
    const fs::path dir = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(kBigDemoAccounts));
    // conn.txt is written last: a folder without it was left by an interrupted run.
    if (!fs::exists(dir / data::ConnFile::kFileName)) {
      fs::remove_all(dir);
      std::cerr << "Making the " << kBigDemoAccounts << "-account demo in " << dir.string() << " ...\n";
      std::ostringstream out, err;
      if (dbsetup::RunTool({"create", dir.string(), "--accounts", std::to_string(kBigDemoAccounts)}, out, err) !=
          dbsetup::kExitOk)
        throw std::runtime_error(err.str());
      std::cerr << out.str();
    }
    auto* d = new DemoDatabase;
    d->connection.Configure((dir / dbsetup::kMainDatabaseFile).string(), {});
    ResultSet period = d->query.Select({"select per from period order by id", {}});
    d->suffix = period.rows.back().at(0).Text().substr(1);
    return d;
  }();
  return *demo;
}

fs::path ScratchFolder(const std::string& name) {
  const fs::path dir = fs::path(TARVELON_BENCH_DATA) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace tv::bench

/*
 * Keeps one demo per account count for the whole process, making its folder with the database tool
 * when the connection file is absent, then opening its main database and reading the open month's
 * table suffix; the other functions read demo tables into program tables, measure resident memory,
 * empty scratch folders and copy files through to the disk.
 */
#include "demo_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "data/conn_file.h"
#include "setup/program_folder.h"
#include "setup/tool_cli.h"

namespace tv::bench {

namespace fs = std::filesystem;

DemoDatabase& Demo(int accounts) {
  // Never freed, so the references Demo returns stay valid until the process ends and a second
  // call with the same count does no work.
  static std::map<int, DemoDatabase*> demos;
  DemoDatabase*& demo = demos[accounts];
  if (!demo) {
    const fs::path dir = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(accounts));
    // conn.txt is written last: a folder without it was left by an interrupted run.
    if (!fs::exists(dir / data::ConnFile::kFileName)) {
      fs::remove_all(dir);
      std::cerr << "Making the " << accounts << "-account demo in " << dir.string() << " ...\n";
      std::ostringstream out, err;
      // A failing tool throws with its error output and leaves the slot empty, so the next call
      // tries again.
      if (dbsetup::RunTool({"create", dir.string(), "--accounts", std::to_string(accounts)}, out, err) !=
          dbsetup::kExitOk)
        throw std::runtime_error(err.str());
      std::cerr << out.str();
    }
    demo = new DemoDatabase;
    demo->folder = dir;
    demo->file = (dir / dbsetup::kMainDatabaseFile).string();
    demo->connection.Configure(demo->file, {});
    // The last period by id is the open month; its per with the first character dropped is the
    // suffix, e.g. "k0325" gives "0325".
    ResultSet period = demo->query.Select({"select per from period order by id", {}});
    demo->suffix = period.rows.back().at(0).Text().substr(1);
  }
  return *demo;
}

void LoadDemoTable(DemoDatabase& demo, MemTable& table, const std::string& source) {
  auto cursor = demo.query.Open({"select * from " + source, {}});
  table.LoadFrom(*cursor);
}

void LoadLoginTables(DemoDatabase& d, data::Tables& t) {
  LoadDemoTable(d, t.KartMemTable, "kart" + d.suffix);
  LoadDemoTable(d, t.udobMemTable, "udob" + d.suffix);
  for (auto [table, name] : {std::pair{&t.RaionMemTable, "raion"}, {&t.NPMemTable, "np"}, {&t.UlMemTable, "ulic"},
                             {&t.routeMemTable, "route"}, {&t.KontMemTable, "kont"},
                             {&t.vid_nachisMemTable, "vid_nachis"}, {&t.lastMemTable, "last"}})
    LoadDemoTable(d, *table, name);
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  // The value after VmRSS: is in kB, so 204800 gives 200 MB; any other word skips the rest of its
  // line, and a missing line or file gives 0.
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

fs::path ScratchFolder(const std::string& name) {
  const fs::path dir = fs::path(TARVELON_BENCH_DATA) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void CopyToDisk(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to);
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  // Taken before close, which may change errno; when open failed, it holds open's error.
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) throw std::system_error(error, std::generic_category(), "fsync " + to.string());
}

}  // namespace tv::bench

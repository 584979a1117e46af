#pragma once
// The demos for the benchmarks: program folders of 50 000 accounts (and 5 000 and 200 000 where growth is
// measured), each made on its first run (it takes some seconds to minutes) and reused afterwards from the
// build folder.

#include <filesystem>
#include <string>

#include "data/tables.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::bench {

inline constexpr int kBigDemoAccounts = 50000;

struct DemoDatabase {
  sql::Connection connection{"DataConnection3"};
  sql::Query query{"PassTable3", connection};
  std::filesystem::path folder;  // the program folder
  std::string file;              // its main database
  std::string suffix;            // of the open month's tables
};

// The demo of that many accounts, its main database opened; made first when missing or left incomplete.
DemoDatabase& Demo(int accounts);
inline DemoDatabase& BigDemo() { return Demo(kBigDemoAccounts); }

// Reads a table of the demo into a table of the program: "select * from " + source.
void LoadDemoTable(DemoDatabase& demo, MemTable& table, const std::string& source);
// What the login leaves on the screen of the open month: its accounts and norms and the reference books
// the selections look up.
void LoadLoginTables(DemoDatabase& demo, data::Tables& t);

// The process's resident size now (VmRSS), in megabytes.
double ResidentMegabytes();

// A folder of the benchmarks' own, emptied.
std::filesystem::path ScratchFolder(const std::string& name);

// Copies a database file and waits until the copy is on the disk. A database with forced writes flushes
// its file on the first commit; without this, that flush would write the whole fresh copy inside the
// clock of whichever side commits first, by as much as the kernel had not yet written back.
void CopyToDisk(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tv::bench

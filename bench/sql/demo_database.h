#pragma once
// The big demo for the benchmarks: a program folder of 50 000 accounts, made on the first run (it takes
// some seconds) and reused afterwards from the build folder.

#include <filesystem>
#include <string>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::bench {

inline constexpr int kBigDemoAccounts = 50000;

struct DemoDatabase {
  sql::Connection connection{"DataConnection3"};
  sql::Query query{"PassTable3", connection};
  std::string suffix;  // of the open month's tables
};

// The cached demo's main database, opened; made first when missing or left incomplete.
DemoDatabase& BigDemo();

// A folder of the benchmarks' own, emptied.
std::filesystem::path ScratchFolder(const std::string& name);

}  // namespace tv::bench

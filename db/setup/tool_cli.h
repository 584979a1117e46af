#pragma once
// The command line of tarvelon-db:
//   tarvelon-db create DIR [--accounts N] [--seed S]   a program folder with demo data
//   tarvelon-db schema DIR                             a program folder with empty tables
// Exit codes: 0 done, 1 failure (with the database's or the system's message), 2 usage error.

#include <iosfwd>
#include <string>
#include <vector>

namespace tv::dbsetup {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// args without the program name.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tv::dbsetup

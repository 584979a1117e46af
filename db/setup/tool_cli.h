#pragma once
// The command line of tarvelon-db:
//   tarvelon-db create DIR [--accounts N] [--seed S]   a program folder with demo data
//   tarvelon-db schema DIR                             a program folder with empty tables
//   tarvelon-db workstation DIR --database ... --user NAME [--service]
//                                                            a workstation's folder for a server database
//   tarvelon-db grant DATABASE --user NAME                   the program's database user on a server
// Exit codes: 0 done, 1 failure (in words, with the database's or the system's message), 2 usage error.

#include <iosfwd>
#include <string>
#include <vector>

namespace tv::dbsetup {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// args without the program name; passwords are read from `in`.
int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same reading passwords from the standard input.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage message printed after a usage error.
const char* ToolUsage();

}  // namespace tv::dbsetup

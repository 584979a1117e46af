#pragma once
// The tool's commands for a shared installation on a Firebird server:
//   workstation DIR --database HOST[/PORT]:PATH/DATA.FDB --user NAME [--service]
//       a workstation's program folder: conn.txt and tarvelon.ini, no databases of its own; a service
//       login only with --service, under the password its administrator types;
//   grant HOST[/PORT]:PATH/DATA.FDB --user NAME [--admin ADMIN]
//       the program's database user on the server, made the administrator of both databases.
// Passwords are read from standard input, one a line (typed without echo at a terminal), never from the
// command line, where every account of the computer could read them. What the tool says is in Russian, as
// the program's words are; the server's own text follows a refusal on a line of its own.

#include <iosfwd>
#include <string>
#include <vector>

namespace tv::dbsetup {

// Whether args[0] names one of these commands.
bool IsServerCommand(const std::string& command);

// Runs the command; the exit code as RunTool's.
int RunServerCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The role a workstation's login takes: RDB$ADMIN, granted in both databases, lets the program's user copy
// the databases before a month closing and use the tables any login made, as the owner could.
inline constexpr const char* kProgramRole = "RDB$ADMIN";

}  // namespace tv::dbsetup

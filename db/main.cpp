#include <iostream>
#include <string>
#include <vector>

#include "platform/os/undumpable.h"
#include "platform/sql/file_names.h"
#include "setup/tool_cli.h"

// Before anything of the program runs, so that no secret it reads can reach a core dump or another
// process of the same account.
[[gnu::constructor(101)]] static void KeepSecretsOutOfDumps() { tv::os::MakeUndumpable(); }

int main(int argc, char** argv) {
  tv::sql::UseUtf8FileNames();
  return tv::dbsetup::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

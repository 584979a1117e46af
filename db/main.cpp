#include <iostream>
#include <string>
#include <vector>

#include "platform/sql/file_names.h"
#include "setup/tool_cli.h"

int main(int argc, char** argv) {
  tv::sql::UseUtf8FileNames();
  return tv::dbsetup::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

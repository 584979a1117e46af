#pragma once
// What a short script of Debian's own python3 prints, for the independent readers of the tests (dBase
// tables, workbooks): the script and its arguments quoted for the shell, the output read whole, UTF-8.

#include <string>
#include <vector>

namespace tv::test {

// Throws std::runtime_error when python3 cannot be started.
std::string PythonOutput(const std::string& script, const std::vector<std::string>& args);

}  // namespace tv::test

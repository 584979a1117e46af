/*
 * Runs a script with /usr/bin/python3 through the shell and returns its standard output whole. The
 * script and each argument pass through ShellQuoted, so spaces, quotes and dollar signs reach
 * Python unchanged.
 */
#include "support/python_output.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tv::test {
namespace {

std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string PythonOutput(const std::string& script, const std::vector<std::string>& args) {
  // Debian's interpreter: another python3 may come first on PATH without the readers' modules.
  std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c " + ShellQuoted(script);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  // pclose runs when pipe goes out of scope and waits for the shell; stderr is not read.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run python3");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

}  // namespace tv::test

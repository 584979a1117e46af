// scripts/run builds what an operator runs and nothing of the tests or the benchmarks: a first start
// from a fresh clone compiles the program, not the whole house.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace tv::app::test {
namespace {

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  return out;
}

TEST(RunScript, BuildsTheProgramAndNoTest) {
  const std::string targets = Output("bash -c 'source \"" TARVELON_SOURCE_DIR "/scripts/lib.sh\"; echo ${PROGRAM_TARGETS[@]}'");
  ASSERT_NE(targets.find("tarvelon "), std::string::npos) << targets;
  // Every command the targets need from nothing, whatever is built already.
  const std::string commands = Output("ninja -C \"" TARVELON_BINARY_DIR "\" -t commands " + targets);
  std::istringstream lines(commands);
  int compiled = 0;
  for (std::string line; std::getline(lines, line);) {
    ++compiled;
    EXPECT_EQ(line.find("/tests/"), std::string::npos) << line.substr(0, 300);
    EXPECT_EQ(line.find("/bench/"), std::string::npos) << line.substr(0, 300);
  }
  EXPECT_GT(compiled, 50);
  for (const char* needed : {"src/app/tarvelon ", "db/tarvelon-db ", "make_templates", "make_blanks", "preview"})
    EXPECT_NE(commands.find(needed), std::string::npos) << needed;
}

}  // namespace
}  // namespace tv::app::test

#pragma once
// Another program started by a test, with an environment of the test's choosing and its output in files.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tv::app::test {

class Child {
 public:
  // Starts program with args; env entries replace or add to the test's own environment. Output goes to
  // files in folder.
  Child(const std::string& program, const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
        const std::filesystem::path& folder);
  ~Child();  // kills it when it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status once it has ended within the time, else nothing.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  void Kill();  // SIGKILL, as a crash would end it
  std::string Out() const;
  std::string Err() const;

 private:
  pid_t pid_ = 0;
  bool ended_ = false;
  std::filesystem::path out_, err_;
};

// Runs to the end (at most a minute); returns the exit status (-1 when it did not end).
int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env, const std::filesystem::path& folder, std::string* out = nullptr,
             std::string* err = nullptr);

}  // namespace tv::app::test

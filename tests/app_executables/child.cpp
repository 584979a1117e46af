/*
 * Starts another program for a test with posix_spawn, with standard input from /dev/null and its
 * output in numbered files in a folder, and tracks it until it is reaped. Wait polls without
 * blocking and Kill sends SIGKILL and then reaps. The ended_ flag, set by either, makes the later
 * calls and the destructor do nothing, so the process is reaped once. RunToEnd builds a Child,
 * waits up to a minute and reads both files; if the child is still running, its destructor kills
 * it.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tv::app::test {
namespace {

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env, const std::filesystem::path& folder) {
  // The counter gives each Child of this process its own pair of files, so children sharing a
  // folder do not overwrite each other's output: the first writes child1.out and child1.err, the
  // next child2.out and child2.err.
  static int serial = 0;
  ++serial;
  out_ = folder / ("child" + std::to_string(serial) + ".out");
  err_ = folder / ("child" + std::to_string(serial) + ".err");

  // Starts from the test's own environment, then lets env replace or add entries; entries without
  // '=' are dropped, and the map emits the result sorted by name.
  std::map<std::string, std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env) all[k] = v;
  std::vector<std::string> env_text;
  for (const auto& [k, v] : all) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  // envp and argv point into the strings of env_text and argv_text, which must stay alive until
  // posix_spawn returns.
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn takes program as a path and does not search PATH for it.
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
}

Child::~Child() {
  if (!ended_) {
    Kill();
  }
}

std::optional<int> Child::Wait(std::chrono::milliseconds limit) {
  // After the end has been collected, a second Wait returns nothing, the same as a timeout.
  if (ended_) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // A normal exit gives its code; a death by signal gives 128 plus the signal number, for
      // example 137 for SIGKILL (9).
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Child::Kill() {
  if (ended_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  ended_ = true;
}

std::string Child::Out() const { return Slurp(out_); }
std::string Child::Err() const { return Slurp(err_); }

int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env, const std::filesystem::path& folder, std::string* out,
             std::string* err) {
  Child child(program, args, env, folder);
  const std::optional<int> status = child.Wait(std::chrono::minutes(1));
  if (out != nullptr) *out = child.Out();
  if (err != nullptr) *err = child.Err();
  // A child still running after the minute yields -1, and leaving this scope kills it.
  return status.value_or(-1);
}

}  // namespace tv::app::test

/*
 * Drives LibreOffice through a Python bridge child that reads one tab-separated request line and
 * writes one answer line over a socket pair. StartLocked either attaches to a running LibreOffice
 * named by an environment variable or starts a private one with a fresh profile, seeded from a
 * cached copy if there is one. ConvertAll sends a convert request and waits for "ok". The mutex
 * guards the bridge, socket, buffer and profile, and the Locked methods expect it to be held.
 */
#include "platform/office/libreoffice.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/office/child_process.h"
#include "platform/office/office_error.h"

namespace tv::office {

extern const char kLibreOfficeBridgeScript[];

namespace {

// Debian's interpreter has the uno module; another python3 earlier on PATH may not.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kSofficeCandidates[] = {"/usr/lib/libreoffice/program/soffice", "/usr/bin/soffice"};
// 150 s for the bridge's first line, 300 s for one conversion.
constexpr int kStartTimeoutMs = 150000;
constexpr int kConvertTimeoutMs = 300000;
// The pipe of a LibreOffice already running that conversions attach to, when set.
constexpr const char* kSharedPipeVariable = "TARVELON_OFFICE_PIPE";

// Russian number and date conventions in what LibreOffice writes, and formulas computed on load.
constexpr const char* kProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>ru-RU</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

// LibreOffice export filter names; the return after the switch covers a value outside the
// enumerators.
const char* FilterName(FileFormat format) {
  switch (format) {
    case FileFormat::Xls: return "MS Excel 97";
    case FileFormat::Html: return "HTML (StarCalc)";
    case FileFormat::Xlsx: return "Calc MS Excel 2007 XML";
    case FileFormat::Ods: return "calc8";
    case FileFormat::Pdf: return "calc_pdf_Export";
  }
  return "calc8";
}

// A profile that LibreOffice has filled once, kept in the user's cache folder: a new profile costs
// LibreOffice several seconds of its start, a copy of a filled one almost nothing.
std::filesystem::path SeedProfile() {
  // XDG_CACHE_HOME comes first, then HOME/.cache. For example, HOME=/home/u alone gives
  // /home/u/.cache/tarvelon/libreoffice-profile. With neither set, the empty path turns seeding
  // off.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
  if (cache && *cache)
    base = cache;
  else if (home && *home)
    base = std::filesystem::path(home) / ".cache";
  else
    return {};
  return base / "tarvelon" / "libreoffice-profile";
}

// Copies to a name carrying this process's id and then renames it into place, so other processes
// see either no seed or a whole one. An existing seed is left alone, and a failed copy is removed.
void KeepAsSeed(const std::filesystem::path& profile) {
  std::filesystem::path seed = SeedProfile();
  std::error_code ec;
  if (seed.empty() || std::filesystem::exists(seed, ec)) return;
  std::filesystem::path temp = seed;
  temp += "." + std::to_string(getpid());
  std::filesystem::create_directories(seed.parent_path(), ec);
  std::filesystem::copy(profile, temp, std::filesystem::copy_options::recursive, ec);
  if (!ec) std::filesystem::rename(temp, seed, ec);
  if (ec) std::filesystem::remove_all(temp, ec);
}

// A request splits its fields at tabs and ends at a newline, so a path holding either, or a
// carriage return, would change the request.
bool SafeForRequest(const std::string& path) {
  return path.find('\t') == std::string::npos && path.find('\n') == std::string::npos && path.find('\r') == std::string::npos;
}

}  // namespace

LibreOffice& LibreOffice::Shared() {
  static LibreOffice office;
  return office;
}

LibreOffice::~LibreOffice() { Stop(); }

void LibreOffice::Start() {
  std::lock_guard lock(mutex_);
  StartLocked();
}

void LibreOffice::Stop() {
  std::lock_guard lock(mutex_);
  StopLocked();
}

// Takes effect at the next start. A set pipe also keeps StartLocked from attaching to the shared
// one.
void LibreOffice::ListenOn(std::string pipe) {
  std::lock_guard lock(mutex_);
  pipe_ = std::move(pipe);
}

bool LibreOffice::LaunchBridge(const std::vector<std::string>& args, std::string& message) {
  int pair[2];
  // CLOEXEC keeps the parent's end out of the child; the child's end reaches the child as its
  // standard input and output through dup2.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw OfficeError("Не удалось связаться с LibreOffice");
  std::vector<std::string> argv{"-I", "-c", kLibreOfficeBridgeScript};
  argv.insert(argv.end(), args.begin(), args.end());
  try {
    bridge_ = SpawnWithStdio(kPython, argv, pair[1]);
  } catch (...) {
    close(pair[0]);
    close(pair[1]);
    throw;
  }
  // The parent drops the child's end, so when the bridge exits, recv sees end of file instead of
  // waiting out the timeout.
  close(pair[1]);
  socket_ = pair[0];
  buffer_.clear();
  std::string first;
  try {
    first = ReadLine(kStartTimeoutMs);
  } catch (const OfficeError& e) {
    first = e.what();
  }
  if (first == "ready") return true;
  // An answer of "error", a tab and a text gives that text; a timeout or an exit gives the
  // OfficeError's text. StopLocked then reaps the child and removes profile_.
  message = first.rfind("error\t", 0) == 0 ? first.substr(6) : first;
  StopLocked();
  return false;
}

void LibreOffice::StartLocked() {
  // bridge_ above 0 means a bridge is running already, so starting again does nothing.
  if (bridge_ > 0) return;
  std::filesystem::path soffice;
  for (const char* candidate : kSofficeCandidates)
    if (access(candidate, X_OK) == 0) {
      soffice = candidate;
      break;
    }
  if (soffice.empty()) throw OfficeError("LibreOffice не установлен (нужен пакет libreoffice-calc-nogui)");
  if (access(kPython, X_OK) != 0) throw OfficeError("Не найден " + std::string(kPython) + " (нужен пакет python3-uno)");

  std::string message;
  if (const char* shared = std::getenv(kSharedPipeVariable); shared && *shared && pipe_.empty()) {
    // The empty argument stands where the profile would go. If the attach answers with anything
    // but ready, a private instance is started below.
    if (LaunchBridge({soffice.string(), "", shared, "attach"}, message)) return;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "tarvelon-office-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw OfficeError("Не удалось создать папку профиля LibreOffice");
  profile_ = pattern;
  std::error_code ec;
  bool seeded = false;
  // A seed is copied only if it has a user folder. The settings file written next replaces any
  // copy of that file from the seed.
  if (std::filesystem::path seed = SeedProfile(); !seed.empty() && std::filesystem::exists(seed / "user", ec)) {
    std::filesystem::copy(seed, profile_, std::filesystem::copy_options::recursive, ec);
    seeded = !ec;
  }
  std::filesystem::create_directories(profile_ / "user");
  std::ofstream(profile_ / "user" / "registrymodifications.xcu") << kProfileSettings;

  static std::atomic<int> counter{0};
  // The process id and a process-wide counter make each private pipe name unique:
  // tarvelon-<pid>-1, then -2 after a restart.
  std::string pipe = pipe_.empty() ? "tarvelon-" + std::to_string(getpid()) + "-" + std::to_string(++counter) : pipe_;
  // A local copy, because a failing LaunchBridge calls StopLocked, which clears profile_.
  const std::filesystem::path profile = profile_;
  bool ready = false;
  try {
    ready = LaunchBridge({soffice.string(), profile.string(), pipe}, message);
  } catch (...) {
    std::filesystem::remove_all(profile, ec);
    profile_.clear();
    throw;
  }
  if (!ready) throw OfficeError("LibreOffice не запустился: " + message);
  // Done once ready has arrived, when LibreOffice has filled the profile it started with.
  if (!seeded) KeepAsSeed(profile_);
}

void LibreOffice::StopLocked() {
  if (bridge_ > 0) {
    // Closing the bridge's input makes it shut LibreOffice down; it gets a little time for that.
    if (socket_ >= 0) send(socket_, "quit\n", 5, MSG_NOSIGNAL);
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    int status = 0;
    bool gone = false;
    // Up to 300 checks 50 ms apart, about 15 s in all. A waitpid error also counts as gone.
    for (int i = 0; i < 300 && !gone; ++i) {
      pid_t r = waitpid(bridge_, &status, WNOHANG);
      gone = r == bridge_ || r < 0;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone) {
      kill(bridge_, SIGTERM);
      waitpid(bridge_, &status, 0);
    }
    bridge_ = -1;
  }
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  if (!profile_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(profile_, ec);
    profile_.clear();
  }
}

// Bytes after the first newline stay in buffer_ for the next call. The deadline spans all polls: a
// signal or a poll that times out loops back to the deadline check. recv returning 0 means the
// bridge closed its end.
std::string LibreOffice::ReadLine(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) throw OfficeError("LibreOffice не ответил вовремя");
    pollfd p{socket_, POLLIN, 0};
    int rc = poll(&p, 1, static_cast<int>(left));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) continue;
    char chunk[4096];
    ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw OfficeError("LibreOffice неожиданно завершился");
    buffer_.append(chunk, static_cast<size_t>(got));
  }
}

std::string LibreOffice::Request(const std::string& line, int timeout_ms) {
  std::string text = line + "\n";
  size_t sent = 0;
  while (sent < text.size()) {
    // Loops over partial sends. MSG_NOSIGNAL makes a closed peer give an error return instead of
    // SIGPIPE.
    ssize_t n = send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw OfficeError("LibreOffice неожиданно завершился");
    sent += static_cast<size_t>(n);
  }
  return ReadLine(timeout_ms);
}

void LibreOffice::Convert(const std::filesystem::path& source, const std::filesystem::path& target, FileFormat format) {
  const Conversion one{target, format};
  ConvertAll(source, {&one, 1});
}

// The request is "convert", the source, then a target and a filter name for each conversion, all
// separated by tabs. Names and the source file are checked before the lock is taken, so bad input
// never starts LibreOffice.
void LibreOffice::ConvertAll(const std::filesystem::path& source, std::span<const Conversion> targets) {
  if (targets.empty()) return;
  std::filesystem::path from = std::filesystem::absolute(source);
  std::string request = "convert\t" + from.string();
  std::string names;
  for (const Conversion& c : targets) {
    std::filesystem::path to = std::filesystem::absolute(c.target);
    if (!SafeForRequest(from.string()) || !SafeForRequest(to.string()))
      throw OfficeError("Недопустимое имя файла для LibreOffice: " + to.string());
    request += "\t" + to.string() + "\t" + FilterName(c.format);
    names += (names.empty() ? "" : ", ") + to.filename().string();
  }
  if (!std::filesystem::is_regular_file(from)) throw OfficeError("Файл не найден: " + from.string());
  // Held through the whole exchange, so each answer read belongs to the request just sent.
  std::lock_guard lock(mutex_);
  StartLocked();
  std::string answer;
  try {
    answer = Request(request, kConvertTimeoutMs);
  } catch (const OfficeError&) {
    StopLocked();  // the next document starts a fresh LibreOffice
    throw;
  }
  // An answer other than ok leaves the bridge running: it did answer, so requests and answers stay
  // in step.
  if (answer != "ok")
    throw OfficeError("LibreOffice не преобразовал " + from.filename().string() + " в " + names + ": " +
                      (answer.rfind("error\t", 0) == 0 ? answer.substr(6) : answer));
}

}  // namespace tv::office

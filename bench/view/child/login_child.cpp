// One login of the window benchmark (window_login_bench.cpp), in a process of its own that links what the
// program it stands for links and nothing of the benchmark's: built as window_login_child, the program in
// the window on Qt's offscreen platform; built as driver_login_child (TV_LOGIN_CHILD_DRIVER), the same
// program in the headless driver, the baseline. It logs in on the folder and writes its figures, one a line.
//   window_login_child FOLDER OFFSCREEN_CONFIG
//   driver_login_child FOLDER

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#if defined(TV_LOGIN_CHILD_DRIVER)
#include "app/driver.h"
#else
#include "view/window.h"
#endif
#include "app/install_parts.h"
#include "login/process_memory.h"
#include "platform/form/keys.h"
#if defined(TV_LOGIN_CHILD_DRIVER)
#include "platform/speech/recording_voice.h"
#else
#include "platform/speech/system_voice.h"
#endif
#include "platform/sql/file_names.h"
#include "program/program.h"

namespace tv::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kFigurePrefix = "figure ";
constexpr std::string_view kPassword = "1234";  // the demo operator's
// How long the login screen and the main screen must stay quiet before they are measured: the fade-ins
// end and the window paints what they left.
constexpr auto kSettle = 1000ms;

using Figures = std::map<std::string, double>;

void RecordBeforeEnter(Figures& f) {
  f["before_enter_mb"] = StatusMegabytes("VmRSS:");
  f["before_files_mb"] = ResidentFileMegabytes();
  f["before_heap_used_mb"] = HeapMegabytes().first;
}

void RecordAfterLogin(Figures& f, program::Program& p, Clock::duration to_menu) {
  f["resident_mb"] = StatusMegabytes("VmRSS:");
  f["peak_mb"] = PeakResidentMegabytes();
  f["files_mb"] = ResidentFileMegabytes();
  std::tie(f["heap_used_mb"], f["heap_free_mb"]) = HeapMegabytes();
  f["fields_mb"] = LoadedFieldsMegabytes(p.tables);
  f["accounts"] = p.tables.KartMemTable.RecordCount();
  f["to_menu_ms"] = std::chrono::duration<double, std::milli>(to_menu).count();
}

// Writes the figures for the parent, one a line.
int PrintFigures(const Figures& figures) {
  if (figures.empty()) return 4;
  for (const auto& [key, value] : figures) std::cout << kFigurePrefix << key << ' ' << value << '\n';
  return 0;
}

#if !defined(TV_LOGIN_CHILD_DRIVER)
// The login in the window, one step on every tick of a timer of the program's loop.
class LoginSteps {
 public:
  explicit LoginSteps(program::Program& p) : p_(p) {}

  void Tick() {
    switch (phase_) {
      case Phase::kLoginScreen:
        if (!Quiet(p_.form.Focused() != nullptr && !p_.form.FloatAnimation1.Running())) return;
        Press("Enter");  // the work date as offered
        for (char ch : kPassword) p_.form.PressKey(tv::form::KeyCodeOfChar(static_cast<unsigned char>(ch)), ch);
        phase_ = Phase::kPasswordTyped;
        return;
      case Phase::kPasswordTyped:
        if (!Quiet(true)) return;
        RecordBeforeEnter(figures_);
        enter_ = Clock::now();
        Press("Enter");
        phase_ = Phase::kLoggingIn;
        return;
      case Phase::kLoggingIn:
        if (menu_ == Clock::time_point() && p_.g.focus == "1") menu_ = Clock::now();
        if (!Quiet(menu_ != Clock::time_point() && p_.loading == 0 && !(p_.worker_busy && p_.worker_busy()) &&
                   p_.loop.Idle()))
          return;
        RecordAfterLogin(figures_, p_, menu_ - enter_);
        phase_ = Phase::kDone;
        p_.form.Close();
        return;
      case Phase::kDone:
        return;
    }
  }

  const Figures& Result() const { return figures_; }

 private:
  enum class Phase { kLoginScreen, kPasswordTyped, kLoggingIn, kDone };

  void Press(std::string_view key) { p_.form.PressKey(*tv::form::KeyCodeByName(key)); }

  // True once `now` has held for kSettle on end.
  bool Quiet(bool now) {
    if (!now) {
      since_ = Clock::time_point();
      return false;
    }
    if (since_ == Clock::time_point()) since_ = Clock::now();
    if (Clock::now() - since_ < kSettle) return false;
    since_ = Clock::time_point();
    return true;
  }

  program::Program& p_;
  Phase phase_ = Phase::kLoginScreen;
  Clock::time_point since_, enter_, menu_;
  Figures figures_;
};

// The child of the window: the program in the window on the folder, logged in.
int RunWindowChild(const std::string& folder, const std::string& offscreen_config) {
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + offscreen_config).c_str(), 1);
  sql::UseUtf8FileNames();
  // The voice the program speaks with, as the window program makes it.
  program::Program p(folder, nullptr);
  p.MakeVoiceWith([] { return speech::CreateSystemVoice(); });
  app::InstallParts(p);
  if (!p.Create()) return 3;
  LoginSteps steps(p);
  p.loop.AddTimer(20ms, [&steps] { steps.Tick(); });
  char name[] = "tarvelon";
  char* argv[] = {name, nullptr};
  const int rc = view::RunWindow(p.form, 1, argv);
  p.Close();
  return rc != 0 ? rc : PrintFigures(steps.Result());
}

#else
// The child of the driver: the same program and login without a window.
int RunDriverChild(const std::string& folder) {
  sql::UseUtf8FileNames();
  program::Program p(folder, std::make_unique<speech::RecordingVoice>());
  app::InstallParts(p);
  std::ostringstream out;
  app::Driver driver(p, out);
  driver.Start();
  driver.WaitIdle();
  driver.Key("Enter");
  driver.Type(kPassword);
  driver.WaitIdle();
  Figures figures;
  RecordBeforeEnter(figures);
  const auto enter = Clock::now();
  driver.Key("Enter");
  while (!(p.g.focus == "1")) driver.Wait(1ms);
  const auto menu = Clock::now();
  driver.WaitIdle();
  RecordAfterLogin(figures, p, menu - enter);
  driver.Finish();
  return PrintFigures(figures);
}

#endif

}  // namespace
}  // namespace tv::bench

int main(int argc, char** argv) {
#if defined(TV_LOGIN_CHILD_DRIVER)
  if (argc != 2) {
    std::cerr << "usage: driver_login_child FOLDER\n";
    return 2;
  }
  return tv::bench::RunDriverChild(argv[1]);
#else
  if (argc != 3) {
    std::cerr << "usage: window_login_child FOLDER OFFSCREEN_CONFIG\n";
    return 2;
  }
  return tv::bench::RunWindowChild(argv[1], argv[2]);
#endif
}

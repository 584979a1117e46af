// tarvelon-drive [--dir PROGRAM_FOLDER] [--screen WxH] [--check-visibility SHOTS] SCRIPT: runs the program
// without a window and carries out the script's lines (app/driver.h). --screen lays the screens out as on a
// screen of W x H pixels (the form's default is 1920 x 1080); --check-visibility checks after every step that
// what the operator works on shows (app/visibility_check.h), screenshots of failing steps going to SHOTS.
// Each line is read and carried out before the next is read. A line "restart" ends the program as closing
// its window would and starts it again on the same folder, at the login panel: a script can close a month
// and log in to the new one. Exit status 0 when every line ran, 1 when a line failed, 2 when the program could not start.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "app/visibility_check.h"
#include "platform/form/screen_size.h"
#include "platform/os/undumpable.h"
#include "app/install_parts.h"
#include "program/program_folder.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/file_names.h"
#include "platform/text/text.h"
#ifdef TARVELON_VIEW
#include "view/window.h"
#endif

// Before anything of the program runs, so that no secret it reads can reach a core dump or another
// process of the same account.
[[gnu::constructor(101)]] static void KeepSecretsOutOfDumps() { tv::os::MakeUndumpable(); }

namespace {

constexpr std::string_view kRestart = "restart";

// The drive's own options, taken out of the command line before the program's own are read.
struct DriveOptions {
  tv::form::ScreenSize screen;  // pixels; 0: the form's default
  std::string shots;            // non-empty: check visibility, screenshots there
  std::string error;
};

DriveOptions TakeDriveOptions(int& argc, char** argv) {
  DriveOptions o;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "--screen" || a == "--check-visibility") && i + 1 >= argc) {
      o.error = std::string(a) + " needs a value";
    } else if (a == "--screen") {
      const std::string_view v = argv[++i];
      const size_t x = v.find('x');
      const int w = x == std::string_view::npos ? 0 : std::atoi(std::string(v.substr(0, x)).c_str());
      const int h = x == std::string_view::npos ? 0 : std::atoi(std::string(v.substr(x + 1)).c_str());
      if (w <= 0 || h <= 0) o.error = "--screen wants WIDTHxHEIGHT in pixels, not " + std::string(v);
      o.screen = {w, h};
    } else if (a == "--check-visibility") {
      o.shots = argv[++i];
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return o;
}

enum class RunEnd { Done, Restart, Failed, NotStarted };

// One run of the program over the script's lines from where the last run stopped, each line read and
// carried out before the next is read (a script fed through a pipe is answered line by line), until the
// script ends or reaches a "restart" line. number counts the lines of the whole script, for the errors.
RunEnd RunProgram(const tv::program::CommandLine& line, const DriveOptions& options, std::istream& script,
                  const std::string& script_path, int& number) {
  tv::program::Program program(line.folder, std::make_unique<tv::speech::RecordingVoice>());
  if (options.screen.width > 0) {
    const tv::form::ScreenSize units = tv::form::LayoutScreen(options.screen.width, options.screen.height);
    program.form.SetScreenSize(units.width, units.height);
  }
  tv::app::InstallParts(program);
  tv::app::Driver driver(program, std::cout);
#ifdef TARVELON_VIEW
  driver.SetScreenshot(&tv::view::Screenshot);
#endif
  driver.SetScreenPixels(options.screen);
  if (!options.shots.empty()) {
    const std::string stem = std::filesystem::path(script_path).stem().string() + "-" +
                             std::to_string(options.screen.width > 0 ? options.screen.width : program.form.ScreenWidth()) +
                             "x" +
                             std::to_string(options.screen.height > 0 ? options.screen.height : program.form.ScreenHeight());
    tv::app::InstallVisibilityCheck(driver, program, options.shots, stem);
  }
  try {
    driver.Start();
  } catch (const std::exception& e) {
    std::cerr << "tarvelon-drive: the program did not start in " << line.folder.string() << ": " << e.what() << '\n';
    return RunEnd::NotStarted;
  }
  RunEnd end = RunEnd::Done;
  for (std::string text; end == RunEnd::Done && std::getline(script, text);) {
    ++number;
    if (tv::text::Trim(text) == kRestart) {
      end = RunEnd::Restart;
      break;
    }
    // One line as a script of its own, so that a failure reads as the driver words it, under this number.
    std::istringstream one(text);
    std::ostringstream failure;
    if (driver.RunScript(one, script_path, failure) != 0) {
      std::cout.flush();
      const std::string told = failure.str();
      std::cerr << script_path << ":" << number << told.substr(told.find(':', script_path.size() + 1));
      end = RunEnd::Failed;
    }
    std::cout.flush();
  }
  driver.Finish();
  std::cout.flush();
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  tv::sql::UseUtf8FileNames();
  const DriveOptions options = TakeDriveOptions(argc, argv);
  if (!options.error.empty()) {
    std::cerr << "tarvelon-drive: " << options.error << '\n';
    return 2;
  }
  tv::program::CommandLine line = tv::program::ParseCommandLine(argc, argv);
  if (line.error.empty() && line.arguments.size() != 2) {
    line.error = "usage: tarvelon-drive [--dir PROGRAM_FOLDER] [--screen WxH] [--check-visibility SHOTS] SCRIPT";
  }
  if (!line.error.empty()) {
    std::cerr << "tarvelon-drive: " << line.error << '\n';
    return 2;
  }
  const std::string& script_path = line.arguments[1];
  std::ifstream script(script_path);
  if (!script) {
    std::cerr << "tarvelon-drive: cannot read the script " << script_path << '\n';
    return 2;
  }
  int number = 0;
  for (;;) {
    switch (RunProgram(line, options, script, script_path, number)) {
      case RunEnd::Restart: continue;
      case RunEnd::Done: return 0;
      case RunEnd::Failed: return 1;
      case RunEnd::NotStarted: return 2;
    }
  }
}

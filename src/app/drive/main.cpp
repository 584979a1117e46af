// tarvelon-drive [--dir PROGRAM_FOLDER] SCRIPT: runs the program without a window and carries out the
// script's lines (app/driver.h). A line "restart" ends the program as closing its window would and starts
// it again on the same folder, at the login panel: a script can close a month and log in to the new one.
// Exit status 0 when every line ran, 1 when a line failed, 2 when the program could not start.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/install_parts.h"
#include "program/program_folder.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/file_names.h"
#include "platform/text/text.h"
#ifdef TARVELON_VIEW
#include "view/window.h"
#endif

namespace {

constexpr std::string_view kRestart = "restart";

// The script cut at its "restart" lines. Each part keeps the lines before it as empty ones, so that a
// failing line is reported under its number in the whole file.
std::vector<std::string> Runs(std::istream& script) {
  std::vector<std::string> runs(1);
  std::string line, before;
  while (std::getline(script, line)) {
    if (tv::text::Trim(line) == kRestart) {
      before += '\n';
      runs.push_back(before);
      continue;
    }
    runs.back() += line + '\n';
    before += '\n';
  }
  return runs;
}

// One run of the program over one part of the script; the exit status as main's.
int RunProgram(const tv::program::CommandLine& line, const std::string& part, const std::string& script_path) {
  tv::program::Program program(line.folder, std::make_unique<tv::speech::RecordingVoice>());
  tv::app::InstallParts(program);
  tv::app::Driver driver(program, std::cout);
#ifdef TARVELON_VIEW
  driver.SetScreenshot(&tv::view::Screenshot);
#endif
  try {
    driver.Start();
  } catch (const std::exception& e) {
    std::cerr << "tarvelon-drive: the program did not start in " << line.folder.string() << ": " << e.what() << '\n';
    return 2;
  }
  std::istringstream lines(part);
  const int rc = driver.RunScript(lines, script_path, std::cerr);
  driver.Finish();
  std::cout.flush();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  tv::sql::UseUtf8FileNames();
  tv::program::CommandLine line = tv::program::ParseCommandLine(argc, argv);
  if (line.error.empty() && line.arguments.size() != 2) line.error = "usage: tarvelon-drive [--dir PROGRAM_FOLDER] SCRIPT";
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
  for (const std::string& part : Runs(script))
    if (const int rc = RunProgram(line, part, script_path); rc != 0) return rc;
  return 0;
}

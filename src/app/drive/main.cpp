// tarvelon-drive [--dir PROGRAM_FOLDER] SCRIPT: runs the program without a window and carries out the
// script's lines (app/driver.h). Exit status 0 when every line ran, 1 when a line failed, 2 when the program
// could not start.

#include <fstream>
#include <iostream>

#include "app/driver.h"
#include "app/install_parts.h"
#include "program/program_folder.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/file_names.h"
#ifdef TARVELON_VIEW
#include "view/window.h"
#endif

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
  int rc = driver.RunScript(script, script_path, std::cerr);
  driver.Finish();
  std::cout.flush();
  return rc;
}

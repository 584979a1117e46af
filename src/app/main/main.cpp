// TARVELON: the full-screen window over the program.

#include <iostream>
#include <vector>

#include "app/end_on_exit.h"
#include "app/install_parts.h"
#include "program/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/os/undumpable.h"
#include "platform/speech/system_voice.h"
#include "platform/sql/file_names.h"
#ifdef TARVELON_VIEW
#include "view/lost_display.h"
#include "view/terminate_signal.h"
#include "view/window.h"
#endif

// Before anything of the program runs, so that no secret it reads can reach a core dump or another
// process of the same account.
[[gnu::constructor(101)]] static void KeepSecretsOutOfDumps() { tv::os::MakeUndumpable(); }

int main(int argc, char** argv) {
#ifdef TARVELON_VIEW
  tv::view::HoldTerminateSignal();
#endif
  tv::sql::UseUtf8FileNames();
  tv::program::CommandLine line = tv::program::ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::cerr << "tarvelon: " << line.error << '\n';
    return 2;
  }
  tv::program::Program program(line.folder, nullptr);
  program.MakeVoiceWith([] { return tv::speech::CreateSystemVoice(); });
  program.UseInstanceLock(tv::os::SingleInstance::DefaultFolder());
  tv::app::InstallParts(program);
  // Another copy already runs: this one ends without a word.
  if (!program.Create()) return 0;
#ifdef TARVELON_VIEW
  const tv::app::EndWholeOnExit unasked_exit(program);
  const tv::view::LostDisplayGuard lost_display([&program] { tv::app::EndAfterLostDisplay(program); });
  std::vector<char*> args;
  for (auto& a : line.arguments) args.push_back(a.data());
  args.push_back(nullptr);
  int rc = tv::view::RunWindow(program.form, static_cast<int>(line.arguments.size()), args.data());
#else
  std::cerr << "tarvelon: this build has no window (TARVELON_VIEW is off); use tarvelon-drive\n";
  int rc = 1;
#endif
  program.Close();
  return rc;
}

// tarvelon-attach USER PATH...: the trial attachment a start makes to its local databases before its own
// (see platform/sql/attach_trial.h). It ends with the program that started it, should that one end first.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/os/undumpable.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/file_names.h"

// Before anything of the program runs, so that no secret it reads can reach a core dump or another
// process of the same account.
[[gnu::constructor(101)]] static void KeepSecretsOutOfDumps() { tv::os::MakeUndumpable(); }

int main(int argc, char** argv) {
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) return 1;  // the program ended before the line above
  if (argc < 3) return 2;
  tv::sql::UseUtf8FileNames();
  return tv::sql::RunAttachTrial(std::vector<std::string>(argv + 2, argv + argc), argv[1]);
}

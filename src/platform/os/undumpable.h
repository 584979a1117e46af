#pragma once
// A process that reads the database login or the service password keeps them out of every account's
// reach but root's: no core dump is written when it crashes or is sent SIGSEGV or SIGQUIT, and no
// process of the same account may trace it or read its memory (gdb -p, /proc/PID/mem, /proc/PID/environ).
// Each executable that reads a secret calls this from a constructor of its main source, before any of
// its own code runs; a child it starts with exec is dumpable again unless it does the same.

namespace tv::os {

// Marks the process not dumpable (prctl PR_SET_DUMPABLE 0). Should the kernel refuse, which it does only
// for an invalid request, the standard error says so and the process goes on.
void MakeUndumpable();

}  // namespace tv::os

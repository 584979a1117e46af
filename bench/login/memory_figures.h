#pragma once
// What a login leaves in memory, for the benchmarks of the headless driver and of the window: the bytes of
// the fields the loaders read, the heap the allocator holds, the resident pages of mapped files and the
// peak; and a program folder copied from a big demo for logins to write into.

#include <filesystem>
#include <utility>

#include "data/tables.h"

namespace tv::bench {

// A copy of the demo's program folder of that many accounts, made once per size and process (a login
// writes into its folder), its connection file naming the copy's databases.
const std::filesystem::path& BigLoginFolder(int accounts);

// The loaded fields' own bytes in megabytes: a text its length, a number or date eight bytes, a null
// nothing. The account list's copy for the card (kartdMemTable) shares the accounts' stored rows and is not
// counted again.
double LoadedFieldsMegabytes(data::Tables& tables);

// The heap the allocator has handed out, and what it holds free without giving it back to the system.
std::pair<double, double> HeapMegabytes();

// The resident pages of mapped files: the program, its libraries and their data.
double ResidentFileMegabytes();

// The largest resident size the process has had (VmHWM).
double PeakResidentMegabytes();

}  // namespace tv::bench

#pragma once
// What a login leaves in this process's memory, for the benchmarks of the headless driver and of the
// window: the bytes of the fields the loaders read, the heap the allocator holds, the resident pages of
// mapped files, the resident size now and at its peak.

#include <string>
#include <utility>

#include "data/tables.h"

namespace tv::bench {

// The loaded fields' own bytes in megabytes: a text its length, a number or date eight bytes, a null
// nothing. The account list's copy for the card (kartdMemTable) shares the accounts' stored rows and is not
// counted again.
double LoadedFieldsMegabytes(data::Tables& tables);

// The heap the allocator has handed out, and what it holds free without giving it back to the system.
std::pair<double, double> HeapMegabytes();

// The resident pages of mapped files: the program, its libraries and their data.
double ResidentFileMegabytes();

// A field of /proc/self/status given in kilobytes ("VmRSS:", "VmHWM:"), in megabytes.
double StatusMegabytes(const std::string& field);

// The largest resident size the process has had (VmHWM).
inline double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

}  // namespace tv::bench

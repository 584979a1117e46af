/*
 * Reads this process's memory figures from Linux /proc files and from glibc's allocator
 * statistics, and converts kilobytes or bytes to megabytes. Each function works on its own, with
 * no shared state.
 */
#include "login/process_memory.h"

#include <malloc.h>

#include <fstream>

namespace tv::bench {

double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    // A non-matching line is skipped to its end, so only each line's first token is compared. For
    // example "VmHWM: 204800 kB" gives 200, and a field that is absent gives 0.
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

double LoadedFieldsMegabytes(data::Tables& tables) {
  double bytes = 0;
  for (MemTable* t : tables.All()) {
    if (t == &tables.kartdMemTable || !t->Active()) continue;
    auto hold = t->Hold();
    const int rows = t->RecordCount(), cols = t->FieldCount();
    for (int r = 1; r <= rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Value v = t->At(r, c);
        bytes += v.IsText() ? static_cast<double>(v.Text().size()) : v.IsNumber() ? 8 : 0;
      }
    }
  }
  return bytes / (1024 * 1024);
}

std::pair<double, double> HeapMegabytes() {
  const struct mallinfo2 m = mallinfo2();
  constexpr double kMb = 1024 * 1024;
  // In use is the arenas' allocated space plus the mmapped blocks. Free is the arenas' unused
  // space.
  return {static_cast<double>(m.uordblks + m.hblkhd) / kMb, static_cast<double>(m.fordblks) / kMb};
}

double ResidentFileMegabytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string key;
  double rss = 0, anonymous = 0;
  while (rollup >> key) {
    if (key == "Rss:") rollup >> rss;
    else if (key == "Anonymous:") rollup >> anonymous;
    rollup.ignore(1 << 10, '\n');
  }
  // Both figures are in kB, so the file-backed part is what remains: an Rss of 51200 with 20480
  // anonymous gives 30.
  return (rss - anonymous) / 1024;
}

}  // namespace tv::bench

/*
 * Counts, per place and line, how many copies of a line the board has; Unseen returns only the
 * copies beyond that count and raises it, under the mutex.
 */
#include "program/board_notes.h"

namespace tv::program {

std::string BoardNotes::Unseen(const std::string& place, const std::string& note) {
  std::lock_guard lock(mutex_);
  std::map<std::string, int> in_note;
  std::string unseen;
  for (size_t start = 0; start < note.size();) {
    size_t end = note.find('\n', start);
    if (end == std::string::npos) end = note.size();
    const std::string line = note.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    int& shown = shown_[place + "\n" + line];
    // A board holding "A" once and the note "A\nA\n": count 1 is skipped, count 2 exceeds 1 and is
    // returned.
    const int count = ++in_note[line];
    if (count <= shown) continue;
    shown = count;
    unseen += line + "\n";
  }
  return unseen;
}

}  // namespace tv::program

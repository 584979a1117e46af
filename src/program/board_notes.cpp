#include "program/board_notes.h"

namespace tv::program {

bool BoardNotes::FirstTime(const std::string& key) {
  std::lock_guard lock(mutex_);
  return seen_.insert(key).second;
}

}  // namespace tv::program

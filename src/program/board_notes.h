#pragma once
// The notes the message board has received already in this run: a card's note (the payments' remarks, the
// verification note) is written onto the board the first time the card shows it, not again each time the
// card is opened or drawn anew; the notice panel and the voice still tell it every time. Any thread.

#include <mutex>
#include <set>
#include <string>

namespace tv::program {

class BoardNotes {
 public:
  // True the first time a note of this key is asked about, false ever after.
  bool FirstTime(const std::string& key);

 private:
  std::mutex mutex_;
  std::set<std::string> seen_;
};

}  // namespace tv::program

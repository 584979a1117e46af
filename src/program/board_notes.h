#pragma once
// The lines of notes the message board has received already in this run: a card's note (each payment's
// remark, the verification note) is written onto the board the first time the card shows it, not again each
// time the card is opened or drawn anew, nor when a later payment adds a line to the note; the notice panel
// and the voice still tell the whole note every time. Any thread.

#include <map>
#include <mutex>
#include <string>

namespace tv::program {

class BoardNotes {
 public:
  // The lines of `note` (each ending in a line break) that the board has not had for `place` (a card's
  // month and account), now counted as on it. A line the note holds twice (two payments alike) goes on
  // twice.
  std::string Unseen(const std::string& place, const std::string& note);

 private:
  std::mutex mutex_;
  std::map<std::string, int> shown_;  // place and line: how many times the board has it
};

}  // namespace tv::program

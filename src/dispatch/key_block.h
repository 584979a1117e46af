#pragma once
// One block of a key handler: if the key is K and the program is in state S, act. The blocks of a handler
// run one after the other for every press; a block that leaves the key unconsumed leaves it to the blocks
// after it, which then test it against the state that the first one left behind.

#include <functional>
#include <string>

namespace tv::dispatch {

// A key press as the key handlers get it: the key code and the character, both passed on by reference so
// that a block consumes the key by setting the code to 0.
struct KeyPress {
  int& key;
  char32_t& ch;
  unsigned shift;
};

// The key of a block that runs on every press reaching its handler, also when an earlier block of the same
// press has consumed the key.
inline constexpr int kAnyKey = -1;

enum class Consumes { Yes, No };

struct KeyBlock {
  std::string name;  // says what the block does, for the tests and the order listing
  int key = kAnyKey;
  // The state test, made only when the key matches; an empty test always passes.
  std::function<bool()> applies;
  std::function<void(KeyPress&)> act;
  Consumes consumes = Consumes::Yes;  // Yes: the key code is 0 after the action
};

}  // namespace tv::dispatch

#pragma once
// The blocks of one key handler in their fixed order. The order is given by the handler's slot list (an
// enum whose values run in handler order): every subsystem adds its family of blocks to its own slot, and
// inside a slot the blocks run in the order they were added.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/key_block.h"

namespace tv::dispatch {

template <class Slot>
class KeyBlockList {
 public:
  // Appends the block after those already in its slot.
  void Add(Slot slot, KeyBlock block) { slots_[slot].push_back(std::move(block)); }

  // Every block in order: the key first, then the state test, then the action. A press consumed on the way
  // still reaches the blocks that take any key.
  void Run(KeyPress& press) const {
    for (const auto& [slot, blocks] : slots_) {
      for (const KeyBlock& block : blocks) {
        if (block.key != kAnyKey && block.key != press.key) continue;
        if (block.applies && !block.applies()) continue;
        if (block.act) block.act(press);
        if (block.consumes == Consumes::Yes) press.key = 0;
      }
    }
  }

  // The names of the blocks in the order they run.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [slot, blocks] : slots_)
      for (const KeyBlock& block : blocks) names.push_back(block.name);
    return names;
  }

 private:
  std::map<Slot, std::vector<KeyBlock>> slots_;
};

}  // namespace tv::dispatch

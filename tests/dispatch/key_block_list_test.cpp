// The block registry on its own: the order of slots and blocks, and what a later block sees of a key that
// an earlier one did or did not consume.

#include "dispatch/key_block_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::dispatch {
namespace {

enum class Slot { First, Second, Third };

struct Trace {
  std::vector<std::string> ran;
  std::string state = "a";
};

KeyBlock Block(Trace& t, std::string name, int key, std::string when, std::string next, Consumes consumes) {
  return {name, key, [&t, when] { return t.state == when; },
          [&t, name, next](KeyPress&) {
            t.ran.push_back(name);
            t.state = next;
          },
          consumes};
}

int Press(const KeyBlockList<Slot>& list, int key) {
  char32_t ch = 0;
  KeyPress press{key, ch, 0};
  list.Run(press);
  return key;
}

TEST(KeyBlockList, SlotsRunInTheirOrderWhateverOrderTheyWereFilledIn) {
  Trace t;
  KeyBlockList<Slot> list;
  list.Add(Slot::Third, Block(t, "third", 1, "c", "d", Consumes::No));
  list.Add(Slot::First, Block(t, "first", 1, "a", "b", Consumes::No));
  list.Add(Slot::Second, Block(t, "second", 1, "b", "c", Consumes::No));
  list.Add(Slot::First, Block(t, "first again", 1, "x", "x", Consumes::No));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"first", "first again", "second", "third"}));
  EXPECT_EQ(Press(list, 1), 1);
  // None consumes: each block sees the state the one before it left.
  EXPECT_EQ(t.ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(KeyBlockList, AConsumedKeyReachesOnlyTheBlocksThatTakeAnyKey) {
  Trace t;
  KeyBlockList<Slot> list;
  list.Add(Slot::First, Block(t, "consumes", 1, "a", "b", Consumes::Yes));
  list.Add(Slot::Second, Block(t, "same key", 1, "b", "c", Consumes::No));
  list.Add(Slot::Third, Block(t, "any key", kAnyKey, "b", "d", Consumes::No));
  EXPECT_EQ(Press(list, 1), 0);
  EXPECT_EQ(t.ran, (std::vector<std::string>{"consumes", "any key"}));
}

TEST(KeyBlockList, TheKeyIsTestedBeforeTheStateAndAnEmptyTestAlwaysPasses) {
  int tests = 0;
  int acted = 0;
  KeyBlockList<Slot> list;
  list.Add(Slot::First, {"counted", 7, [&tests] { return ++tests > 0; }, [&acted](KeyPress&) { ++acted; }});
  list.Add(Slot::Second, {"no test", 8, nullptr, [&acted](KeyPress&) { acted += 10; }, Consumes::No});
  EXPECT_EQ(Press(list, 9), 9);
  EXPECT_EQ(tests, 0);
  EXPECT_EQ(Press(list, 7), 0);
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(Press(list, 8), 8);
  EXPECT_EQ(acted, 11);
}

}  // namespace
}  // namespace tv::dispatch

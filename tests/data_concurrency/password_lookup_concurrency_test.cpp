// The users-list lookup hands rows to several workers at once: whatever order they finish in, the answer
// is the first matching row, and the workers share nothing but the two counters.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/password_hash.h"
#include "data/password_lookup.h"

namespace tv::data {
namespace {

TEST(PasswordLookupConcurrency, ManyWorkersAlwaysAgreeOnTheFirstMatch) {
  std::vector<std::optional<std::string>> stored;
  for (int i = 0; i < 64; ++i) stored.emplace_back("пароль" + std::to_string(i % 16));
  stored[5] = std::nullopt;
  for (int round = 0; round < 40; ++round) {
    for (unsigned workers : {2u, 5u, 8u}) {
      ASSERT_EQ(FirstMatchingPassword("ПАРОЛЬ7", stored, workers), std::optional<size_t>(7));
      ASSERT_EQ(FirstMatchingPassword("пароль5", stored, workers), std::optional<size_t>(21));
      ASSERT_EQ(FirstMatchingPassword("пароль16", stored, workers), std::nullopt);
    }
  }
  // A slow hash early in the list: the quick rows behind it finish first, and it still wins.
  stored[2] = HashPassword("пароль7");
  EXPECT_EQ(FirstMatchingPassword("Пароль7", stored, 8), std::optional<size_t>(2));
}

}  // namespace
}  // namespace tv::data

#include "platform/os/secret_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tv::os {
namespace {

// Every byte the string holds is overwritten, also beyond its length (a shortened password leaves its tail
// there) and in the short-string buffer inside the object.
TEST(SecretText, WipeOverwritesTheWholeCapacity) {
  for (const size_t length : {size_t{7}, size_t{300}}) {
    SCOPED_TRACE(length);
    std::string text(length, 'p');
    text.resize(length / 2);
    const char* bytes = text.data();
    const size_t capacity = text.capacity();
    Wipe(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(text.data(), bytes) << "the memory is kept, wiped";
    EXPECT_EQ(std::string(bytes, capacity), std::string(capacity, '\0'));
  }
}

TEST(SecretText, ReadsAsTheStringItHolds) {
  SecretText password = "oper's pass";
  const std::string same = "oper's pass";
  EXPECT_EQ(password, same);
  SecretText copy = password;
  password = SecretText::WithRoom(1024);
  password += "new";
  EXPECT_EQ(copy, same);
  EXPECT_EQ(password, "new");
  EXPECT_GE(password.capacity(), 1024u);
}

}  // namespace
}  // namespace tv::os

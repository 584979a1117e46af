// Operator passwords: salted argon2id hashes of the password in lower case, our cost settings in every new
// hash, legacy clear values told apart, and the users-list lookup that tests rows in parallel but answers
// with the first matching row.

#include "data/password_hash.h"
#include "data/password_lookup.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <string>
#include <vector>

namespace tv::data {
namespace {

TEST(PasswordHash, SaltedAndComparedWithoutLetterCase) {
  const std::string a = HashPassword("ПаРоль1");
  const std::string b = HashPassword("ПаРоль1");
  EXPECT_NE(a, b);  // salted
  EXPECT_LT(a.size(), 128u);
  for (const char* typed : {"пароль1", "ПАРОЛЬ1", "ПаРоль1"}) EXPECT_TRUE(PasswordMatches(typed, a)) << typed;
  EXPECT_FALSE(PasswordMatches("пароль2", a));
  EXPECT_FALSE(PasswordMatches("", a));
}

TEST(PasswordHash, NewHashesCarryOurCostAndOlderOnesAskToBeRewritten) {
  const std::string ours = HashPassword("1234");
  EXPECT_NE(ours.find("$argon2id$v=19$m=12288,t=3,p=1$"), std::string::npos) << ours;
  EXPECT_FALSE(NeedsRehash(ours));

  char older[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(older, "1234", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  EXPECT_TRUE(NeedsRehash(older));
  EXPECT_TRUE(PasswordMatches("1234", older));  // still verifies with its own settings
}

TEST(PasswordHash, OnlyOurHashesCountAsHashes) {
  EXPECT_TRUE(IsPasswordHash(HashPassword("x")));
  for (const char* clear : {"", "1234", "$argon2i$v=19$m=4096", "пароль", " $argon2id$"})
    EXPECT_FALSE(IsPasswordHash(clear)) << clear;
}

TEST(PasswordLookup, StoredValuesMatchAsHashOrAsClearText) {
  const std::string hash = HashPassword("Секрет");
  struct Case {
    const char* typed;
    std::string stored;
    bool matches;
  } cases[] = {
      {"секрет", hash, true},         {"СЕКРЕТ", hash, true},          {"секрет ", hash, false},
      {"Пароль", "пароль", true},     {"пароль", "ПАРОЛЬ", true},      {"пароль", "пароль1", false},
      {"", "", true},                 {"", hash, false},               {"1234", "1234 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredPasswordMatches(c.typed, c.stored), c.matches) << c.typed << " / " << c.stored;
}

TEST(PasswordLookup, FindsTheFirstMatchingRowWhateverTheNumberOfWorkers) {
  // Rows 3 and 6 both hold the password (one hashed, one clear); row 3 must win however the rows are
  // spread over the workers.
  // The slow hashes before them finish after the quick clear rows behind.
  std::vector<std::optional<std::string>> stored;
  for (int i = 0; i < 9; ++i) stored.emplace_back("другой" + std::to_string(i));
  stored[0] = HashPassword("первый");
  stored[1] = std::nullopt;
  stored[2] = HashPassword("второй");
  stored[3] = HashPassword("Общий");
  stored[6] = "общий";
  for (unsigned workers : {1u, 3u, 16u, 0u}) {
    EXPECT_EQ(FirstMatchingPassword("ОБЩИЙ", stored, workers), std::optional<size_t>(3)) << workers;
    EXPECT_EQ(FirstMatchingPassword("другой8", stored, workers), std::optional<size_t>(8)) << workers;
    EXPECT_EQ(FirstMatchingPassword("нет такого", stored, workers), std::nullopt) << workers;
  }
}

TEST(PasswordLookup, NullNeverMatchesAndAnEmptyListFindsNothing) {
  EXPECT_EQ(FirstMatchingPassword("", {std::nullopt, std::nullopt}), std::nullopt);
  EXPECT_EQ(FirstMatchingPassword("", {std::nullopt, ""}), std::optional<size_t>(1));
  EXPECT_EQ(FirstMatchingPassword("1234", {}), std::nullopt);
}

}  // namespace
}  // namespace tv::data

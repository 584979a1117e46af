/*
 * Hashes and verifies operator passwords with libsodium's argon2id string format, using the cost
 * settings from the header. Every entry point initialises libsodium first, and the password is
 * folded to lower case before both hashing and verifying.
 */
#include "data/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "platform/text/text.h"

namespace tv::data {

namespace {

constexpr std::string_view kHashPrefix = "$argon2id$";

void InitSodium() {
  // sodium_init returns 1 when already initialised, so only a negative result is an error.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string HashPassword(std::string_view password) {
  InitSodium();
  // Folding here and in PasswordMatches must be the same, or no hash would match.
  const std::string folded = text::ToLower(password);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, folded.data(), folded.size(), kPasswordOpsLimit, kPasswordMemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("Out of memory while hashing a password");
  return out;
}

bool PasswordMatches(std::string_view password, const std::string& hash) {
  InitSodium();
  const std::string folded = text::ToLower(password);
  return crypto_pwhash_str_verify(hash.c_str(), folded.data(), folded.size()) == 0;
}

// This is a prefix check only; the rest of the string is not validated.
bool IsPasswordHash(std::string_view stored) { return stored.starts_with(kHashPrefix); }

bool NeedsRehash(const std::string& hash) {
  InitSodium();
  return crypto_pwhash_str_needs_rehash(hash.c_str(), kPasswordOpsLimit, kPasswordMemLimit) != 0;
}

}  // namespace tv::data

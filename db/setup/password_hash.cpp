/*
 * Turns operator passwords into libsodium argon2id hash strings and checks them against such
 * strings. Both functions fold the password to lower case first, so any letter case matches. Each
 * call initialises libsodium first, which libsodium allows any number of times.
 */
#include "setup/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "platform/text/text.h"

namespace tv::dbsetup {

namespace {
void InitSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

std::string HashPassword(std::string_view password) {
  InitSodium();
  const std::string folded = text::ToLower(password);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, folded.data(), folded.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("Out of memory while hashing a password");
  // crypto_pwhash_str ends the hash with a NUL inside out, so the returned string stops there.
  return out;
}

bool PasswordMatches(std::string_view password, const std::string& hash) {
  InitSodium();
  const std::string folded = text::ToLower(password);
  return crypto_pwhash_str_verify(hash.c_str(), folded.data(), folded.size()) == 0;
}

}  // namespace tv::dbsetup

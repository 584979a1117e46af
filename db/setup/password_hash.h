#pragma once
// Operator passwords are stored as salted slow hashes (argon2id through libsodium) of the password folded
// to lower case, because the login compares passwords without regard to letter case.

#include <string>
#include <string_view>

namespace tv::dbsetup {

// The hash string for the pas column of pass (at most 127 characters). Throws std::runtime_error when
// libsodium cannot be initialised or runs out of memory.
std::string HashPassword(std::string_view password);

// True when password (in any letter case) is the one the hash was made from.
bool PasswordMatches(std::string_view password, const std::string& hash);

}  // namespace tv::dbsetup

#pragma once
// Operator passwords are stored in pass.pas as salted slow hashes (argon2id through libsodium) of the
// password folded to lower case, because the login compares passwords without regard to letter case.
//
// Cost: three passes over 12 MiB (one of the recommended argon2id settings for interactive logins, equal
// in strength to two passes over 19 MiB). A verify then costs about 17 ms, so the login can test every
// row of a users list of 50 within a fraction of a second (password_lookup.h; bench/login measured the
// 50 rows at 0.86 s on one processor, 0.49 s on two, 0.28 s on eight, and the whole login from Enter to
// the main menu at 0.44 s on eight). libsodium's interactive setting (two passes over 64 MiB) costs about
// 190 ms a verify, nearly 10 s for 50 rows. A hash made with other settings still verifies with its own;
// the login rewrites it with these (NeedsRehash).

#include <string>
#include <string_view>

namespace tv::data {

inline constexpr unsigned long long kPasswordOpsLimit = 3;
inline constexpr size_t kPasswordMemLimit = size_t{12} << 20;

// The hash string for the pas column of pass (at most 127 characters). Throws std::runtime_error when
// libsodium cannot be initialised or runs out of memory.
std::string HashPassword(std::string_view password);

// True when password (in any letter case) is the one the hash was made from.
bool PasswordMatches(std::string_view password, const std::string& hash);

// Whether a stored pas value is a hash of ours (anything else is a legacy clear password).
bool IsPasswordHash(std::string_view stored);

// A hash made with other cost settings than ours.
bool NeedsRehash(const std::string& hash);

}  // namespace tv::data

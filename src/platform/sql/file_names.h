#pragma once
// Firebird converts database file names from the character set of LC_CTYPE, which it reads once, at its
// first use. Paths here are UTF-8, so every executable calls this before anything touches a database:
// without it a folder with Russian letters in its path cannot be opened under the C locale.

namespace tv::sql {

// Takes the environment's locale for character types, or C.UTF-8 when that one is not UTF-8.
void UseUtf8FileNames();

}  // namespace tv::sql

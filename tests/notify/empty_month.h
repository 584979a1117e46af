#pragma once
// An empty month (October 2025) made once for the test program: each test copies the folder, which costs
// far less than making the databases anew.

#include <filesystem>

namespace tv::test {

// Copies the program folder of the empty month k1025 to `to` (which must not exist).
void CopyEmptyMonth(const std::filesystem::path& to);

}  // namespace tv::test

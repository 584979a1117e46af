#pragma once
// A program folder copied from a big demo for logins to write into, and what a login leaves in memory
// (process_memory.h).

#include <filesystem>

#include "login/process_memory.h"

namespace tv::bench {

// A copy of the demo's program folder of that many accounts, made once per size and process (a login
// writes into its folder), its connection file naming the copy's databases.
const std::filesystem::path& BigLoginFolder(int accounts);

}  // namespace tv::bench

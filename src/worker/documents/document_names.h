#pragma once
// Names that several documents print the same way: the holder of an account.

#include <string>

#include "platform/memtable/memtable.h"

namespace tv::worker {

// A legal entity's short name, else its full name, else the owner's name.
const std::string& HolderName(const std::string& uname, const std::string& unameall, const std::string& name);

}  // namespace tv::worker

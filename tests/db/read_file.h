#pragma once
// The bytes of a file, for comparing what the tool wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tv::dbsetup {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tv::dbsetup

#pragma once
// Web pages that menu items open in the desktop's browser: the product's page (settings item "58") and
// the SMS gateway's site (the SMS panel's link). Their addresses are settings of tarvelon.ini.

#include <filesystem>
#include <string>

#include "program/program.h"

namespace tv::dispatch {

inline constexpr const char* kProductPageKey = "product.page";
inline constexpr const char* kDefaultProductPage = "https://tarvelon.example/";
std::string ProductPage(const std::filesystem::path& program_dir);

// Opens the page in the browser; when that cannot be done the operator is told in `mes`.
void OpenWebPage(program::Program& p, const std::string& address);

}  // namespace tv::dispatch

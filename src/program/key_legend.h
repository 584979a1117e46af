#pragma once
// The key legend of the main screen (the label Info): twelve lines, one key each.

#include <string>

namespace tv::program {

std::string KeyLegend();

}  // namespace tv::program

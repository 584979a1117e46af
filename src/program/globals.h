#pragma once
// The program's globals as typed members (globals/all.inc), and their texts by name for the driver.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/shared_string.h"

namespace tv::program {

struct Globals {
#define GLOBAL(type, name, init) type name{init};
#include "program/globals/all.inc"
#undef GLOBAL

  // The value of a global as text ("get NAME"); nullopt for an unknown name.
  std::optional<std::string> Text(std::string_view name) const;
  std::vector<std::string> Names() const;
};

}  // namespace tv::program

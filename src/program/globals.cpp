/*
 * Turns the globals of globals/all.inc into text by name: one expansion of the list compares the
 * name with each global in turn and converts the first match, another lists every name, and the
 * AsText overloads choose the conversion by the member's type.
 */
#include "program/globals.h"

#include <type_traits>

#include "platform/form/control.h"

namespace tv::program {
namespace {

std::string AsText(const tv::form::SharedString& s) { return s.Get(); }
[[maybe_unused]] std::string AsText(const std::string& s) { return s; }
[[maybe_unused]] std::string AsText(bool b) { return tv::form::BoolText(b); }

// Integral values print as std::to_string gives them, and floating ones go through the form's
// number formatting.
template <class T>
  requires std::is_arithmetic_v<T>
std::string AsText(T v) {
  if constexpr (std::is_integral_v<T>) {
    return std::to_string(v);
  } else {
    return tv::form::FormatNumber(v);
  }
}

template <class T>
std::string AsText(const std::atomic<T>& v) {
  return AsText(v.load());
}

}  // namespace

std::optional<std::string> Globals::Text(std::string_view name) const {
#define GLOBAL(type, global, init) \
  if (name == #global) return AsText(global);
#include "program/globals/all.inc"
#undef GLOBAL
  return std::nullopt;
}

std::vector<std::string> Globals::Names() const {
  return {
#define GLOBAL(type, global, init) #global,
#include "program/globals/all.inc"
#undef GLOBAL
  };
}

}  // namespace tv::program

#pragma once
// Script lines through a test's driver: what they printed, or the driver's complaint.

#include <sstream>
#include <string>

#include "app/driver.h"

namespace tv::test {

// `out` is the stream the driver prints to; it is emptied first so that only this script's output is returned.
inline std::string RunDriverScript(app::Driver& driver, std::ostringstream& out, const std::string& script) {
  out.str({});
  std::istringstream in(script);
  std::ostringstream err;
  if (driver.RunScript(in, "test", err) != 0) return "FAILED: " + err.str();
  return out.str();
}

}  // namespace tv::test

#pragma once
// Who a typed password logs in: the built-in service account when it is the service password of
// tarvelon.ini as data::ReadServiceLogin takes it (which wins over any row of pass), else the first row of
// the users table pass whose stored password matches without regard to letter case. A row that still
// holds a clear password, or a hash made with other cost settings, is rewritten with a hash of ours once
// it has matched.

#include <optional>
#include <string>

#include "data/service_user.h"
#include "program/program.h"

namespace tv::login {

using data::kServiceUser;

struct LoginUser {
  bool service = false;
  std::string name;   // polzovatel
  std::string dolj;   // polzovateld
  std::string prava;  // pravapol
  std::string id;     // polzovatelid: the row's ID; empty for the service login
  int numkvit = 0;
};

// nullopt when the password is nobody's. Throws when pass cannot be read or rewritten, and when the
// matching row's receipt counter is not a whole number (an empty one reads as 0).
std::optional<LoginUser> FindLoginUser(program::Program& p, const std::string& typed);

// For a password that is nobody's: the operator's words when it is the service password of a
// tarvelon.ini whose service login is not taken (data::ReadServiceLogin), naming the file and what lets
// the workstation's account change it.
std::optional<std::string> ServiceLoginOff(program::Program& p, const std::string& typed);

}  // namespace tv::login

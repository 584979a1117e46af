#pragma once
// Every failure of the database layer: the database's own message, its error code and whether the
// connection itself was lost (server gone, network broken), which callers report differently.

#include <stdexcept>
#include <string>

namespace tv::sql {

class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, long code = 0, bool connection_lost = false)
      : std::runtime_error(message), code_(code), lost_(connection_lost) {}
  long Code() const { return code_; }
  bool ConnectionLost() const { return lost_; }

 private:
  long code_;
  bool lost_;
};

}  // namespace tv::sql

#pragma once
// Whether a server's login can do what the program's login does, and if not, why in the operator's words.
// A workstation's user is let past the connection panel only when it holds its rights in both databases:
// otherwise the login stops on a table, and the missing right's name ("не дано право читать таблицу
// PASS") sends the administrator to grant again what was granted already. Told apart here: no role line
// in tarvelon.ini for a user that holds the role, and a role held in one of the two databases only.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sql/connection.h"

namespace tv::data {

// The words for the connection panel's line when the login cannot do the program's work; nothing when it
// can, or when main opens a local file (the embedded engine's one user owns everything). Attaches to main
// and its message database as login; a refusal of the attachment itself is thrown as the database's.
std::optional<std::string> LoginRightsProblem(const std::string& main, const sql::Credentials& login);

// Its words: user logs in to database without role, granted elsewhere or nowhere there; user holds the
// administrator's role but tarvelon.ini names none.
std::string RoleMissingReason(const std::string& user, const std::string& role, const std::string& database);
std::string NoRoleLineReason(const std::string& user);

// LoginRightsProblem's words, thrown where a new database is tried.
class LoginRightsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tv::data

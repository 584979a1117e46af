#pragma once
// The users list (table pass) as the settings menu shows and edits it. It works on the database itself:
// the grid is read from pass each time it fills, and every change is checked against the rows as they
// stand. Passwords never leave the database: the grid's password column stays empty, and a new password
// is stored as the same hash the login checks (password_hash.h).
//
// Rights: "1" adds, deletes and edits every user, rights included; "2" and "3" edit only their own row
// (found by the logged-in user's id), whose rights stay as stored; any other rights change nothing. The
// last user with rights "1" is neither deleted nor lowered.

#include <string>

#include "program/program.h"

namespace tv::settings {

// Reads pass and fills the grid with its users in table order; returns their number.
int FillUsersGrid(program::Program& p);

// The id the entry panel offers for a new user: the smallest one free in pass.
int OfferedUserId(program::Program& p);

// Whether pass has a row with this id.
bool UserExists(program::Program& p, const std::string& id);

enum class UserSave {
  Refused,  // told to the operator; the panel stays open
  Saved,
  Dropped,  // the logged-in user may not change this row: nothing is stored, nothing said
};

// Saves the entry panel's user (Edit104 id, Edit105 name, Edit107 position, Edit108 rights, Edit109 the
// new password): an update of the row with that id, or, for a user with rights "1", a new row with the
// smallest free id and the receipt counter "0".
UserSave SaveUser(program::Program& p);

// Deletes the user with id; false when no such user exists or the delete is refused (told).
bool DeleteUser(program::Program& p, const std::string& id);

}  // namespace tv::settings

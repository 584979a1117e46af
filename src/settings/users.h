#pragma once
// The users list (table pass) as the settings menu shows and edits it. It works on the database itself:
// the grid is read from pass each time it fills, and every change is checked against the rows as they
// stand. Passwords never leave the database: the grid's password column stays empty, and a new password
// is stored as the same hash the login checks (password_hash.h).
//
// Rights: "1" adds, deletes and edits every user, rights included; "2" and "3" edit only their own row
// (found by the logged-in user's id), whose rights stay as stored; any other rights change nothing. A save
// the rights do not allow is refused in words, the entry panel kept. The last user with rights "1" is
// neither deleted nor lowered, also by two workstations at once. A change or a delete compares the row
// stored with the one the grid read, in the write's transaction: a row another workstation changed or
// deleted meanwhile is refused and the list shown as stored.

#include <string>

#include "program/program.h"

namespace tv::settings {

// Reads pass and fills the grid with its users in table order; returns their number.
int FillUsersGrid(program::Program& p);

// The entry panel's id, name, position and rights take the user of the grid's row.
void FillUserEntry(program::TForm1& f, int row);

// The id the entry panel offers for a new user: the smallest one free in pass.
int OfferedUserId(program::Program& p);

enum class UserSave {
  Refused,  // told to the operator (a row the logged-in user may not change too); the panel stays open
  Saved,
  ChangedElsewhere,  // told; nothing stored: the row is no longer the one the list showed
  DeletedElsewhere,  // told; nothing stored: the user is gone, and the panel has nothing to save
};

// Saves the entry panel's user (Edit104 id, Edit105 name, Edit107 position, Edit108 rights, Edit109 the
// new password). Opened from the grid: an update of the row with that id, only while the row stored is
// still every column as the grid read it (otherwise ChangedElsewhere, or DeletedElsewhere for a user
// deleted meanwhile). Opened from "ДОБАВИТЬ" by a user with rights "1": a new row with the smallest free id
// and the receipt counter "0", refused by its name when a user the grid does not show has that name.
UserSave SaveUser(program::Program& p);

enum class UserDelete {
  Refused,  // told, or no user on that row: nothing deleted
  Deleted,
  ChangedElsewhere,  // told; nothing deleted: the row is no longer the one the list showed
};

// Deletes the user with id, only while the row stored is still every column as the grid read it.
UserDelete DeleteUser(program::Program& p, const std::string& id);

}  // namespace tv::settings

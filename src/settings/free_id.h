#pragma once
// New rows of the reference books and of the users list take the smallest positive whole number that no
// row has yet, so that the gaps deletes leave are used first.
//
// The id offered on screen comes from the rows in memory; the id stored is chosen again in the database
// inside the inserting transaction, and the table's unique index on ID refuses a second workstation that
// chose the same one at the same moment: that insert is tried again with the next free id.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "data/connections.h"

namespace tv::settings {

// The smallest positive whole number whose decimal text is none of ids.
int SmallestFreeId(const std::vector<std::string>& ids);

// In one transaction of the main connection: reads the ID column of table, runs insert with the smallest
// free id and commits; returns the id. The transaction is tried again (a few times) when the database
// refuses the id as taken meanwhile. Other errors reach the caller with nothing written.
int InsertWithFreeId(data::Connections& db, const std::string& table,
                     const std::function<void(sql::Query& q, int id)>& insert);

// Whether a database error says that a unique index refused a value already taken.
bool IsTakenKey(const std::exception& e);

}  // namespace tv::settings

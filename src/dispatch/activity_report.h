#pragma once
// The users' activity report (service item "42"): every user with the number of chronology rows that
// user wrote in the selected month.

#include <string>
#include <vector>

#include "platform/sql/query.h"

namespace tv::dispatch {

struct UserActivity {
  std::string name;
  std::string position;
  int actions = 0;
};

// Every user of `pass` in the order of their ids, with the chronology rows whose date holds month
// ("mm.yyyy") and whose operator is that user, letter case aside. One grouped query, whatever the number
// of users and rows; a user is never credited with the rows of another whose name begins the same way.
std::vector<UserActivity> UsersActivity(sql::Query& query, const std::string& month);

}  // namespace tv::dispatch

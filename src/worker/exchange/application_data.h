#pragma once
// The application data file deb.txt that the supplier's applications read: "rec" and the number of users,
// a line per user ("name" + name + "pas" + the stored password hash), then a line per account of the open
// month in address order, of key-value items (account, holder and mark, address, residents, last payment,
// the first meter's verification date and readings, balance, charges, services, tariffs, phone). Written
// in Windows-1251 with CR LF, readable by its owner only.

#include <filesystem>
#include <string>
#include <vector>

#include "data/tables.h"

namespace tv::worker {

inline constexpr const char* kApplicationDataFile = "deb.txt";

struct User {
  std::string name, pas;
};

// month: the open month's accounts, balances, charges, meters and tariffs, and the charge kinds.
std::vector<std::string> ApplicationDataLines(const std::vector<User>& users, data::Tables& month);

// Writes the lines to a new file readable by its owner only (an older file of that name is replaced).
void WriteApplicationData(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace tv::worker

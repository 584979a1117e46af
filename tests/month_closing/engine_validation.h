#pragma once
// The engine's full validation of a database after a kill or a full disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"

namespace tv::worker {

// Pages the killed transactions had taken may be left over (page warnings, which a sweep gives back);
// any other line of the full validation is damage.
inline void ExpectValidationClean(const std::string& database, const std::string& user, const std::string& password,
                                  const std::filesystem::path& folder) {
  std::vector<std::string> args{"-v", "-full", "-user", user};
  if (!password.empty()) args.insert(args.end(), {"-password", password});
  args.push_back(database);
  std::string out, err;
  const int status = app::test::RunToEnd("/usr/bin/gfix", args, {}, folder, &out, &err);
  EXPECT_EQ(status, 0) << database << ": " << out << err;
  std::istringstream report(out + err);
  for (std::string line; std::getline(report, line);)
    if (line != "Summary of validation errors" && line.find("Number of database page warnings") == std::string::npos)
      ADD_FAILURE() << database << ": " << line;
}

}  // namespace tv::worker

#pragma once
// What the operator reads about a database error: a Russian first line that says what failed, and the
// database's own text beneath it.

#include <exception>
#include <string>
#include <string_view>

#include "platform/sql/db_error.h"

namespace tv::data {

inline constexpr std::string_view kNoConnection = "Нет соединения с сервером!";
// The connection panel's notice for a path where no database file lies.
inline constexpr std::string_view kDatabaseNotFound = "По указанному пути база данных не обнаружена.";

// The first line for an error of a statement.
std::string DbErrorHeadline(const sql::DbError& error);
// The first line for a database that could not be opened: the panel's notice for a missing file.
std::string OpenFailureHeadline(const sql::DbError& error);

// The headline, a line feed and the database's text.
std::string DescribeDbError(const sql::DbError& error);

// Whether the failure's text is the program's own words for the operator: a refusal this program threw
// (std::runtime_error, std::invalid_argument and their kinds of ours, a database error worded by the
// program's database layer). A library's or the engine's text is not: the memory's, the operating
// system's, a logic fault's, the engine's and the driver's.
bool IsOwnWords(const std::exception& error);

// Any failure in the operator's words alone: a database's refusal as its headline, after what the
// program was doing when it says; a text of the program's own as it stands; any other a Russian
// headline of its kind. The failure's own text is left to the caller's log.
std::string FailureWords(const std::exception& error);

// FailureWords, the failure's own text written to standard error after `doing` when the words leave it out.
std::string LoggedFailureWords(const std::exception& error, std::string_view doing);

}  // namespace tv::data

#pragma once
// Why the connection panel is up, in the operator's words, for the panel's reason line Image362Reason: what
// is wrong and where it is mended, in at most four lines of the panel. The database's own text is not
// shown there; the program's standard error keeps it for the administrator.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "data/conn_file.h"
#include "platform/sql/db_error.h"

namespace tv::program {

// No conn.txt beside the program.
std::string NoConnFileReason();
// A conn.txt that cannot be read (or is not there), named with its folder.
std::string UnreadableConnFileReason(const data::ConnFileError& error, const std::filesystem::path& file);
// A restore that a crash cut off could not be finished before the start (its copy is kept).
std::string InterruptedRestoreReason(const std::string& database);
// The trial attachment to the local databases still waited on the engine's lock files after `seconds`: where
// they lie, that another program holds them, and what the operator does.
std::string EngineLockWaitReason(long seconds);
// A server's database shut down: a restore keeps it so while it runs (and one cut off leaves it so), or its
// administrator closed it.
std::string ClosedOnServerReason(const std::string& database);
// A server refused the login: the words when tarvelon.ini, which holds it, is missing or cannot be read;
// nullopt when it reads.
std::optional<std::string> UnreadableIniReason(const std::filesystem::path& program_dir);
// conn.txt read, but without the full database string of its third line.
std::string NoDatabaseLineReason();
// The database of the full string did not open: the reason from the database's refusal (no file, no
// server, the login or a right refused; a message database missing beside the main one named as such),
// or tarvelon.ini's login that the program cannot pass (data::LoginSettingsError), and a word on conn.txt
// when its three lines disagree.
std::string OpenFailureReason(const std::exception& error, const std::string& database,
                              const data::ConnFile& lines);
// The notice of a database that did not open: data::OpenFailureHeadline, or for a message database
// missing beside the main one the words that name it.
std::string OpenFailureHeadline(const sql::DbError& error, const std::string& database);

}  // namespace tv::program

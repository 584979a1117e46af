#pragma once
// What the operator is told about an exception: its message, and for the worker's guard also its class.

#include <exception>
#include <string>

namespace tv::program {

// The message of a standard exception (a database error with its Russian first line, data/db_error_text.h);
// "unknown error" for anything else.
std::string ExceptionMessage(std::exception_ptr error);
// The message line's share of it: a database error's Russian first line only (the database's own text
// goes to the message log), anything else as ExceptionMessage.
std::string ExceptionHeadline(std::exception_ptr error);
// The class of the thrown object as the source names it ("std::runtime_error", "tv::sql::DbError").
std::string ExceptionClassName(std::exception_ptr error);
// The worker guard's text: "Exception: " + class + CR + "Exception.Message: " + message.
std::string ExceptionReport(std::exception_ptr error);

}  // namespace tv::program

#pragma once
// What the operator is told about an exception: its message, and for the worker's guard also its class.

#include <exception>
#include <string>

namespace tv::program {

// The message of a standard exception in the operator's words (data::FailureWords): the program's own
// refusal as it stands, a database's or a library's failure as a Russian headline of its kind, their own
// text written to standard error; "unknown error" for anything else.
std::string ExceptionMessage(std::exception_ptr error);
// The class of the thrown object as the source names it ("std::runtime_error", "tv::sql::DbError").
std::string ExceptionClassName(std::exception_ptr error);
// The worker guard's text: "Exception: " + class + CR + "Exception.Message: " + message.
std::string ExceptionReport(std::exception_ptr error);

}  // namespace tv::program

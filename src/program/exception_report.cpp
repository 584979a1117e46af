/*
 * Turns a caught exception into the text for a failure report: the demangled type name and a
 * message. ExceptionReport joins the two with a carriage return.
 */
#include "program/exception_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "data/db_error_text.h"

namespace tv::program {

// A std::exception's text passes through LoggedFailureWords. Any other thrown type yields a fixed
// phrase.
std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // The engine's, a library's or the system's own text goes to the log; the operator reads Russian.
    return data::LoggedFailureWords(e, "an unhandled failure");
  } catch (...) {
    return "unknown error";
  }
}

std::string ExceptionClassName(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    // Inside the catch-all this yields the type of the exception just rethrown, whatever it is.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "unknown";
    int status = 0;
    // __cxa_demangle returns a buffer allocated with malloc, which std::free releases here.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    // When demangling fails, status is nonzero and the mangled name is returned as it stands.
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
  }
}

std::string ExceptionReport(std::exception_ptr error) {
  return "Exception: " + ExceptionClassName(error) + "\r" + "Exception.Message: " + ExceptionMessage(error);
}

}  // namespace tv::program

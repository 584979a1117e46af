// A failure told in the operator's words alone: the database's refusal as its headline, after what the
// program was doing; the program's own texts as they stand; never the engine's, the driver's or a
// library's English, which goes to standard error.

#include <gtest/gtest.h>
#include <ibase.h>

#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "data/db_error_text.h"
#include "data/missing_grant.h"
#include "platform/sql/status_vector.h"

namespace tv::data {
namespace {

// Engine status codes from ibase.h for the three kinds of refusal the cases need: a missing right
// on a statement, an administrative task denied, and an SQL error that must fall to the generic
// words.
constexpr long kNoPrivilege = isc_no_priv;
constexpr long kTaskDenied = isc_adm_task_denied;
constexpr long kTableUnknown = isc_dsql_error;

// Taking the error by value lets a case build it, attach the interrupted operation and throw it in
// one expression.
sql::DbError WithOperation(sql::DbError error, const std::string& operation) {
  error.SetOperation(operation);
  return error;
}

TEST(FailureWords, TheEnginesTextNeverReachesTheWords) {
  const std::string copy = "Копия базы 127.0.0.1/3050:/srv/DATA.FDB не сделана";
  // The engine's English follows the program's headline, as it does when a copy of the base is
  // refused.
  const std::string not_owner =
      copy + ": Unable to perform operation. You must be either SYSDBA or owner of the database";
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string words;
  };
  // Errors are held as exception_ptr so that DbError, runtime_error, bad_alloc, system_error and
  // logic_error share one list and are caught by their common base. The DbError made with a true
  // third argument stands for a lost server and must read as kNoConnection.
  for (const Case& c : {
           // The program's operation stays as the headline, and the engine's owner-only message is
           // replaced by the missing-right explanation built from it.
           Case{"a copy refused", std::make_exception_ptr(WithOperation(sql::DbError(not_owner, kTaskDenied), copy)),
                copy + ": " + MissingGrantText(not_owner)},
           Case{"a statement refused a right",
                std::make_exception_ptr(sql::DbError("no permission for SELECT access to TABLE PERIOD", kNoPrivilege)),
                MissingGrantText("no permission for SELECT access to TABLE PERIOD")},
           Case{"any other refusal",
                std::make_exception_ptr(sql::DbError("Dynamic SQL Error\nTable unknown", kTableUnknown)),
                "Ошибка базы данных."},
           Case{"the server gone",
                std::make_exception_ptr(sql::DbError("Error writing data to the connection", 0, true)),
                std::string(kNoConnection)},
           Case{"a database error the program worded",
                std::make_exception_ptr(sql::DbError("Копия базы не сделана: файл /srv/DATA.FDB.month.fbk не удалось "
                                                     "создать только для владельца")),
                "Копия базы не сделана: файл /srv/DATA.FDB.month.fbk не удалось создать только для владельца"},
           Case{"the program's own refusal",
                std::make_exception_ptr(std::runtime_error("Месяц k0127 сейчас закрывается на другом рабочем месте")),
                "Месяц k0127 сейчас закрывается на другом рабочем месте"},
           Case{"the engine's text with no code",
                std::make_exception_ptr(sql::ErrorFromStatus("Malformed string", std::vector<ISC_STATUS>{isc_arg_end})),
                "Ошибка базы данных."},
           Case{"the driver's text", std::make_exception_ptr(sql::DbError::FromLibrary("Cannot connect")),
                "Ошибка базы данных."},
           Case{"out of memory", std::make_exception_ptr(std::bad_alloc()), "Не хватило памяти."},
           Case{"the operating system's",
                std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::no_space_on_device))),
                "Операционная система отказала в работе с файлом."},
           Case{"a fault of the program", std::make_exception_ptr(std::logic_error("basic_string::substr")),
                "Внутренняя ошибка программы."},
       }) {
    SCOPED_TRACE(c.name);
    try {
      // Rethrowing and catching as std::exception tests FailureWords through a base reference, as
      // a caller's catch block would hold the failure.
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      EXPECT_EQ(FailureWords(e), c.words);
      // Logged, the words are the same; the failure's own text goes to standard error when they leave it out.
      testing::internal::CaptureStderr();
      // The operation given here becomes part of the logged line, after the program's name.
      EXPECT_EQ(LoggedFailureWords(e, "the test's work"), c.words);
      const std::string logged = testing::internal::GetCapturedStderr();
      // Texts the operator already sees in full, such as the runtime_error case, leave standard
      // error empty. Otherwise one line is written: the logic_error case logs "tarvelon: the
      // test's work: basic_string::substr" and a newline.
      if (c.words == e.what()) EXPECT_EQ(logged, "");
      else EXPECT_EQ(logged, "tarvelon: the test's work: " + std::string(e.what()) + "\n");
    }
  }
}

}  // namespace
}  // namespace tv::data

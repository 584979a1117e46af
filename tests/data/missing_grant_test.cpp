// A right the database user lacks is told in the operator's words: which right, on what, and who gives it.

#include <gtest/gtest.h>

#include "data/db_error_text.h"
#include "data/missing_grant.h"

namespace tv::data {
namespace {

// Engine refusals in several forms must all read as a missing right: a bare line, one behind
// "Dynamic SQL Error", a quoted table name, a procedure, the owner-only backup message and a bare
// privilege failure. Only fragments are checked, not the whole text.
TEST(MissingGrant, TheEnginesRefusalReadsAsTheMissingRight) {
  struct Case {
    const char* engine;
    const char* told;
  };
  for (const Case& c : {
           Case{"no permission for SELECT access to TABLE STOPI0127",
                "пользователю базы данных не дано право читать таблицу STOPI0127"},
           Case{"Dynamic SQL Error\nno permission for INSERT access to TABLE \"PLAT0127\"",
                "пользователю базы данных не дано право добавлять записи в таблицу PLAT0127"},
           Case{"no permission for EXECUTE access to PROCEDURE NEXT_ID",
                "пользователю базы данных не дано право выполнять процедуру NEXT_ID"},
           Case{"Копия базы 127.0.0.1/41410:/srv/DATA.FDB не сделана: Unable to perform operation.  You must be "
                "either SYSDBA or owner of the database",
                "копию базы делает только её владелец или администратор базы (роль RDB$ADMIN)"},
           Case{"unsuccessful metadata update\n-CREATE TABLE T2 failed\n-There is no privilege for this operation",
                "пользователю базы данных не хватает прав"},
       }) {
    SCOPED_TRACE(c.engine);
    const std::string text = MissingGrantText(c.engine);
    // rfind with position 0 looks only at the start, so a result of 0 means the text begins with
    // the headline.
    EXPECT_EQ(text.rfind("Нет прав на эту операцию в базе данных: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    // Each text names the command that gives the right, so the operator knows who can act.
    EXPECT_NE(text.find("tarvelon-db grant"), std::string::npos) << text;
    // A grant takes effect only from the next login, so the text must say so whatever right is
    // missing.
    EXPECT_NE(text.find("со следующего входа"), std::string::npos) << "a grant given now waits for the next login";
  }
}

// DescribeDbError gives the operator's text and then, on a new line, the engine's own text.
// OpenFailureHeadline gives the operator's text alone.
TEST(MissingGrant, AStatementRefusedARightIsToldSo) {
  const sql::DbError refused("no permission for SELECT access to TABLE KART0127", 335544352L);
  EXPECT_EQ(DescribeDbError(refused),
            MissingGrantText(refused.what()) + "\nno permission for SELECT access to TABLE KART0127");
  EXPECT_EQ(OpenFailureHeadline(refused), MissingGrantText(refused.what()));
}

}  // namespace
}  // namespace tv::data

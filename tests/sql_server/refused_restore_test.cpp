// A copy put back through a server while another workstation is attached: the server would refuse to drop
// the database, so nothing is put over it, no note of a restore under way is left in the workstation's
// folder, and no later start puts the copy back over the payments the other workstation wrote after it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sql/create_database.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "platform/sql/safe_restore.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::sql {
namespace {

TEST(RefusedRestore, AnotherWorkstationAttachedLeavesNoNoteAndLosesNoPayment) {
  test::FirebirdServer server("restore-refused");
  const Credentials credentials{"SYSDBA", server.Password()};
  const std::string database = server.DatabaseString("DATA.FDB");
  CreateDatabase(database, credentials);
  Connection other("OtherWorkstation");
  other.Configure(database, credentials);
  Query q(other.Name(), other);
  q.Execute({"create table plat (summa numeric(12, 2))", {}});
  q.Execute({"insert into plat (summa) values (10)", {}});
  const std::string copy = server.Dir().File("DATA.FDB.month.fbk");
  BackupDatabase(database, credentials, copy);
  // The other workstation takes a payment after the copy and stays attached.
  q.Execute({"insert into plat (summa) values (77.77)", {}});

  test::TempDir notes;
  try {
    RestoreInPlaceOf(database, credentials, copy, notes.Path());
    ADD_FAILURE() << "put back over an attached workstation";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("подключены другие рабочие места (1)"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(RestoreInterrupted(database, notes.Path()));
  // The next start has nothing to finish, and the payment is there.
  EXPECT_EQ(FinishInterruptedRestore(database, credentials, notes.Path()), std::nullopt);
  EXPECT_EQ(q.Select({"select count(*), sum(summa) from plat", {}}).rows.at(0).at(0).Integer(), 2);

  // With the other workstation gone the copy is put back and the note goes with the restore's end.
  other.Close();
  RestoreInPlaceOf(database, credentials, copy, notes.Path());
  EXPECT_FALSE(RestoreInterrupted(database, notes.Path()));
  EXPECT_EQ(q.Select({"select count(*) from plat", {}}).rows.at(0).at(0).Integer(), 1);
}

}  // namespace
}  // namespace tv::sql

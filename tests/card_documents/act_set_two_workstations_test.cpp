// Two workstations on legal entity 102 through a Firebird server: one has the act set's panel open on the
// card when the other renames the customer and changes its address and taxpayer number. The set printed
// then carries the customer as stored, not as the card read it when it opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "act_keys.h"
#include "card_station.h"
#include "dispatch/dispatcher.h"
#include "panels/act_set.h"
#include "panels/court_panels.h"
#include "panels/print_periods.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::cards::test {
namespace {

namespace fs = std::filesystem;

// A workstation with the print panels, the act set's templates in its folder and the requisites loaded.
std::unique_ptr<CardStation> ActStation(const tv::test::FirebirdServer& server, const std::string& user) {
  auto s = std::make_unique<CardStation>(server, user, [](program::Program& p, dispatch::Dispatcher& keys) {
    panels::AttachCourtPanels(p, keys);
    panels::AttachPrintPeriods(p);
  });
  for (const char* name :
       {panels::kActTemplate, panels::kBillTemplate, panels::kInvoiceTemplate, panels::kMeterActTemplate})
    fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / name, s->Folder() / name);
  auto rows = s->program->db.PassTable.Open({"SELECT * FROM last", {}});
  s->program->tables.lastMemTable.LoadFrom(*rows);
  return s;
}

TEST(ActSetOnTwoWorkstations, TheSetPrintsTheCustomerAsStoredWhenItPrints) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  tv::test::FirebirdServer server("act-2ws");
  const fs::path made = PreparedCardFolder();
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    fs::copy_file(made / file, server.Dir().Path() / file);
  sql::Connection check{"check"};
  check.Configure(server.DatabaseString(dbsetup::kMainDatabaseFile), {"SYSDBA", server.Password(), "UTF8"});
  sql::Query query{"check", check};
  for (const char* s : {
           "update last set pred = 'МУП Водоканал', inn = '5001', kpp = '5002', adresall = 'г. Лесной, ул. Мира, 1', "
           "aktnum = '0042'",
           "update kart0325 set unameall = 'ООО Ромашка', inn = '7701', kpp = '7702', uadres = 'г. Лесной, ул. "
           "Лесная, 7' where id = '2'",
           "delete from vid_nachis",
           "insert into vid_nachis (ID, name) values (1, 'Холодное водоснабжение')",
           "insert into kart_u0325 (ID, KOD_UD, PR_NACH, KOIF) values ('2', '1', '1', '1')",
           "insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values ('2', 12, 576, '1')",
           "update tarif0225 set tnds = 40 where kod = '1'",
           "update tarif0325 set tnds = 40 where kod = '1'",
       })
    query.Execute({s, {}});

  auto a = ActStation(server, "Смирнова");
  auto b = ActStation(server, "Петрова");
  // B stands on the act number with the card read; A then changes the customer on the account panel.
  b->Open("102");
  ASSERT_EQ(b->Run(kToActNumber + std::string("get focKart\n")), "focKart=6151\n");
  a->Open("102");
  ASSERT_EQ(a->Run("key Down x4\nkey Enter\nkey Up\nkey Up x6\nfocused\n"), "Edit53\n");
  // Each field's old text erased, the new one typed and saved with Enter.
  std::string typing;
  for (const char* value : {"Лютик", "ООО Лютик", "г. Лесной, ул. Новая, 9", "7799000001"})
    typing += std::string("key End\nkey Backspace x40\ntype ") + value + "\nkey Enter\n";
  ASSERT_EQ(a->Run(typing + "messages\n"), "");
  const auto stored = query.Select({"select uname || '|' || unameall || '|' || uadres || '|' || inn from kart0325 "
                                    "where id = '2'", {}});
  ASSERT_EQ(stored.rows.at(0).at(0).AsText(), "Лютик|ООО Лютик|г. Лесной, ул. Новая, 9|7799000001");

  ASSERT_EQ(b->Run("key Enter\nmessages\n"), "");
  // The act, the bill and the invoice, two copies each (no meter in March: no act of readings).
  ASSERT_TRUE(cups.WaitForOutputs(3 * panels::kActCopies, 60)) << cups.Outputs().size() << " jobs printed";
  const auto jobs = cups.Outputs();
  ASSERT_EQ(jobs.size(), 3u * panels::kActCopies);
  for (const auto& job : jobs) {
    const std::string text = tv::test::PdfText(job);
    EXPECT_NE(text.find("Лютик"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ромашка"), std::string::npos) << text;
    EXPECT_EQ(text.find("7701"), std::string::npos) << text;
    EXPECT_EQ(text.find("Лесная, 7"), std::string::npos) << text;
  }
  const std::string act = tv::test::PdfText(jobs.front());
  EXPECT_NE(act.find("7799000001"), std::string::npos) << act;
  EXPECT_NE(act.find("Новая, 9"), std::string::npos) << act;
  b.reset();
  a.reset();
}

}  // namespace
}  // namespace tv::cards::test

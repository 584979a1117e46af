// An import of payments on one workstation beside a cashier's payment on another, through a server: the
// balance the import stores is computed from the rows its own transaction sees once it holds the
// account, so the cashier's payment is in it, whether it came before the import's transaction or during it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cards/payment.h"
#include "cards/payment_posting.h"
#include "data/loaded_files.h"
#include "data/period_code.h"
#include "program/program.h"
#include "shared_databases.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "worker/jobs/file_load.h"
#include "worker/month/posting_month.h"

namespace tv::cards {
namespace {

class ImportBesideCashier : public ::testing::Test {
 protected:
  ImportBesideCashier() : server("import-1"), shared(server) {
    importer = shared.Workstation(importer_folder.Path());
    cashier = shared.Workstation(cashier_folder.Path());
    sql::Query& q = importer->db.PassTable;
    q.Execute({"insert into KART0325 (ID, KOD, NAME, SALDO) values ('1', '1001', 'Иванов', 0)", {}});
    q.Execute({"insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('1', '1', 500)", {}});
    auto periods = cashier->db.PassTable.Open({"select * from period order by ID", {}});
    cashier->tables.PERIODMemTable.LoadFrom(*periods);
    periods.reset();
    cashier->tables.PERIODMemTable.Last();
  }
  ~ImportBesideCashier() override {
    importer->db.CloseAll();
    cashier->db.CloseAll();
  }

  void CashierPays(double amount) {
    PostPayment(*cashier, {"1", "1", "1 Наличные", amount, std::to_string(amount), "05.03.2025", "", "Петрова", ""});
  }
  // The import's posting of one payment on the job's copy read before it, rows read again inside it.
  void Import(data::Tables& copy, const data::PeriodCode& open, double amount, const std::function<void()>& before,
              program::Program* on = nullptr) {
    program::Program& p = on != nullptr ? *on : *importer;
    const Payment payment{.account_id = "1", .number = {}, .sequence = 0, .amount = amount, .date = "06.03.2025",
                          .kind = "в", .remark = "Загрузка", .oper = "Смирнова", .chronology_tx = {},
                          .chronology_znach = {}, .chronology_action = {}};
    sql::Query& q = p.db.PassTable;
    PostPayments(p.db, open, copy, {&payment, 1}, before, [&](const std::vector<std::string>& ids) {
      worker::ReadPostingRowsAgain(q, open, copy, ids);
    });
  }
  std::string One(const std::string& statement) {
    return importer->db.PassTable.Select({statement, {}}).rows.at(0).at(0).AsText();
  }
  // The stored balance less the rows' (opening balances plus charges less payments).
  std::string BalanceGap() {
    return One("select cast(k.saldo - ((select coalesce(sum(summa), 0) from SALDO0325 where id = k.id) + "
               "(select coalesce(sum(summa), 0) from nach0325 where id = k.id) - "
               "(select coalesce(sum(summa), 0) from plat0325 where id = k.id)) as numeric(18, 2)) from KART0325 k "
               "where k.id = '1'");
  }

  test::FirebirdServer server;
  test::SharedDatabases shared;
  test::TempDir importer_folder, cashier_folder;
  std::unique_ptr<program::Program> importer, cashier;
};

// The import read the account's rows, then the cashier paid and committed before the posting began.
TEST_F(ImportBesideCashier, APaymentBetweenTheReadAndThePostingIsInTheStoredBalance) {
  data::Tables copy;
  const data::PeriodCode open = worker::LoadPostingAccounts(importer->db.PassTable, copy);
  const std::vector<std::string> ids{"1"};
  worker::LoadRowsOfAccounts(importer->db.PassTable, open, copy, ids, worker::kPostingRows);
  CashierPays(119.1);
  Import(copy, open, 7.22, {});
  EXPECT_EQ(One("select count(*) from plat0325"), "2");
  EXPECT_EQ(One("select cast(saldo as numeric(18, 2)) from KART0325 where id = '1'"), "373.68");
  EXPECT_EQ(BalanceGap(), "0");
}

// The cashier pays while the import's transaction holds the open month: the card's payment, which holds the
// month too so that it never lands in one closed meanwhile, waits for the posting's commit and is posted
// after it. The import, never refused, stores the balance of the rows it saw; the cashier's card computes its
// own balance from the stored rows after its payment.
TEST_F(ImportBesideCashier, APaymentDuringThePostingWaitsForItsCommit) {
  data::Tables copy;
  const data::PeriodCode open = worker::LoadPostingAccounts(importer->db.PassTable, copy);
  int runs = 0;
  std::thread cashier_pays;
  Import(copy, open, 7.22, [&] {
    if (++runs == 1) cashier_pays = std::thread([&] { CashierPays(380.9); });
  });
  cashier_pays.join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(One("select count(*) from plat0325"), "2");
  EXPECT_EQ(One("select cast(saldo as numeric(18, 2)) from KART0325 where id = '1'"), "492.78");
  EXPECT_EQ(One("select cast(sum(summa) as numeric(18, 2)) from plat0325 where id = '1'"), "388.12");
}

// The same file imported on two workstations at once: the second waits for the first's month, runs again
// once it has committed, and is refused as loaded; the payment is posted once.
TEST_F(ImportBesideCashier, TheSameFileOnTwoWorkstationsAtOnceIsPostedOnce) {
  test::TempDir other_folder;
  auto other = shared.Workstation(other_folder.Path());
  data::EnsureLoadedFilesTable(importer->db.PassTable);
  const data::LoadedFile record{"d1", "bank", "bank.txt", "15.12.2026 10:00:00", "Смирнова", 1};
  std::string second_said;
  std::thread second;
  data::Tables copy;
  const data::PeriodCode open = worker::LoadPostingAccounts(importer->db.PassTable, copy);
  Import(copy, open, 7.22, [&] {
    jobs::RememberFile(*importer, record)();
    if (second.joinable()) return;
    second = std::thread([&] {
      try {
        data::Tables own;
        const data::PeriodCode month = worker::LoadPostingAccounts(other->db.PassTable, own);
        Import(own, month, 7.22, jobs::RememberFile(*other, record), other.get());
      } catch (const std::exception& e) {
        second_said = e.what();
      }
    });
    // The second workstation meets the month held by this posting, or starts after its commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  second.join();
  EXPECT_EQ(second_said, "Файл уже загружен 15.12.2026 10:00:00 (Смирнова), оплат: 1");
  EXPECT_EQ(One("select count(*) from plat0325"), "1");
  EXPECT_EQ(BalanceGap(), "0");
  other->db.CloseAll();
}

// Another workstation changed what the charges are computed from after the import read its copy (a price in
// the tariffs book, the court mark): the posting charges and marks as stored.
struct ChangedMeanwhile {
  const char* name;
  const char* change;  // as the other workstation stores it
  double amount;       // the import's payment
  const char* check;   // what is stored afterwards
  const char* stored;
};

class AnImportAfterAChangeElsewhere : public ImportBesideCashier,
                                      public ::testing::WithParamInterface<ChangedMeanwhile> {};

TEST_P(AnImportAfterAChangeElsewhere, ChargesAsStored) {
  const ChangedMeanwhile& step = GetParam();
  sql::Query& q = importer->db.PassTable;
  q.Execute({"update KART0325 set K_CHEL = '3' where ID = '1'", {}});
  q.Execute({"insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (1, '1', '1', '1', 'Вода', 3.5, "
             "'1')",
             {}});
  q.Execute({"insert into tarif0325 (ID, KOD, NAME, TARIF) values (1, '1', 'Вода', 40)", {}});
  q.Execute({"insert into kart_u0325 (ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I) values ('1', '1', '1', "
             "'01.01.2024', '', '1', '1', 's1')",
             {}});
  data::Tables copy;
  const data::PeriodCode open = worker::LoadPostingAccounts(q, copy);
  const std::vector<std::string> ids{"1"};
  worker::LoadRowsOfAccounts(q, open, copy, ids, worker::kPostingRows);
  cashier->db.PassTable.Execute({step.change, {}});
  Import(copy, open, step.amount, {});
  EXPECT_EQ(One(step.check), step.stored);
  EXPECT_EQ(BalanceGap(), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AnImportAfterAChangeElsewhere,
    ::testing::Values(
        // The water's charge at the new price: nothing of it left over at 60 (no row would read as empty).
        ChangedMeanwhile{"Price", "update tarif0325 set TARIF = 60 where KOD = '1'", 7.22,
                         "select cast(sum(summa - kol * 60) as numeric(18, 2)) from nach0325 where ID = '1' and "
                         "PR_NACH = '1' and kol > 0",
                         "0"},
        // The payment takes the balance below the mark's threshold: the mark set meanwhile is cleared.
        ChangedMeanwhile{"CourtMark", "update KART0325 set SOOD = 'В суде.' where ID = '1'", 900,
                         "select SOOD from KART0325 where ID = '1' and SALDO < 500", ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tv::cards

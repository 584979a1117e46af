// A month of random operations an operator takes (new accounts, services added and deleted at the card,
// payments at the card and from files, payments and opening balances from workbooks and their corrections,
// closings) through the card's and the jobs' own code on a real database: at every closing each account
// opens the new month exactly where it closed the old one, so the sum of all openings stays the sum of all
// closing balances; no balances workbook changes an opening a closing carried. Seeded: the same operations
// every run.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "billing_fixture.h"
#include "cards/nach.h"
#include "cards/payment_posting.h"
#include "input_sheets.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"
#include "worker/jobs/job_list.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

// Each account's amount of a statement of (id, amount) rows, in kopecks.
std::map<std::string, long long> Kopecks(sql::Query& q, const std::string& statement) {
  std::map<std::string, long long> out;
  for (const auto& row : q.Select({statement, {}}).rows)
    out[row.at(0).AsText()] += std::llround(row.at(1).AsNumber().value_or(0) * 100);
  return out;
}

class ClosingBooks : public ::testing::Test {
 protected:
  ClosingBooks() : f("k0326") {}

  data::PeriodCode Open() const { return data::PeriodCode::Require(month_); }
  std::string Table(const char* base) const { return Open().Table(base); }
  sql::Query& Q() { return f.P().db.PassTable; }

  std::string Pick() { return accounts_.at(Draw(0, static_cast<int>(accounts_.size()) - 1)); }
  int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Amount(int low, int high) { return Draw(low * 100, high * 100) / 100.0; }

  void NewAccount() {
    const std::string id = std::to_string(500 + accounts_.size());
    f.Put({.id = id});
    accounts_.push_back(id);
  }

  // The card's write: the change and the account's charges in one transaction.
  void AtTheCard(const std::string& id, const std::string& statement, const std::vector<Value>& params) {
    f.LoadAccount(id);
    cards::nachStored(f.P(), [&] { Q().Execute({statement, params}); });
  }

  void AddService(const std::string& id) {
    const std::string kind = Draw(0, 1) ? "1" : "2";
    AtTheCard(id, "insert into " + Table("kart_u") + " (ID, KOD_UD, PR_NACH, KOIF, I) values (?, ?, ?, '1', ?)",
              {id, kind, kind, "s" + std::to_string(++services_)});
  }

  // As the card allows it: while the kind's balance is not positive, or another service keeps the kind.
  void DeleteService(const std::string& id) {
    const auto services = Q().Select({"select I, PR_NACH from " + Table("kart_u") + " where ID = ?", {id}}).rows;
    if (services.empty()) return;
    const auto& service = services.at(Draw(0, static_cast<int>(services.size()) - 1));
    const std::string kind = service.at(1).AsText();
    int same_kind = 0;
    for (const auto& s : services) same_kind += s.at(1).AsText() == kind ? 1 : 0;
    const auto balance = Q().Select(
        {"select coalesce(sum(SUMMA), 0) from " + Table("saldo") + " where ID = ? and PR_NACH = ?", {id, kind}});
    if (balance.rows.at(0).at(0).AsNumber().value_or(0) > 0 && same_kind < 2) return;
    AtTheCard(id, "delete from " + Table("kart_u") + " where I = ? and ID = ?", {service.at(0).AsText(), id});
  }

  // The card takes payments on accounts with services only.
  void PayAtTheCard(const std::string& id) {
    if (Q().Select({"select count(*) from " + Table("kart_u") + " where ID = ?", {id}}).rows.at(0).at(0).Integer() == 0)
      return;
    AtTheCard(id, "insert into " + Table("plat") + " (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, 'о', 'Касса')",
              {id, Amount(1, 800)});
  }

  // A file's payments, refunds among them, for any accounts, posted as the loads post them.
  void PayByFile() {
    std::vector<cards::Payment> payments;
    for (int i = Draw(1, 4); i > 0; --i)
      payments.push_back({.account_id = Pick(), .amount = Amount(-40, 600), .date = "05.01.2026", .kind = "б",
                          .oper = "Банк"});
    f.LoadMonth();
    cards::PostPayments(f.P().db, Open(), f.P().tables, payments);
  }

  // A payments workbook of a few rows (a refund among them), or the last one again with one amount changed,
  // which corrects the payment that workbook posted.
  void PayByWorkbook(bool correct) {
    if (!correct || payments_book_.empty()) {
      payments_book_.clear();
      for (int i = Draw(1, 3); i > 0; --i)
        payments_book_.push_back({"9" + Pick(), Amount(-20, 400), "W" + std::to_string(++documents_)});
    } else {
      PaymentLine& changed = payments_book_.at(Draw(0, static_cast<int>(payments_book_.size()) - 1));
      changed.amount = Amount(1, 300);
    }
    std::vector<test::InputRow> rows;
    for (const PaymentLine& l : payments_book_)
      rows.push_back({l.account, l.amount, test::InputDay{2026, 3, 5}, l.document});
    Load("plat.xlsx", test::PaymentHeaders(), rows);
  }

  // A balances workbook, or the last one again with one amount changed: an opening a closing carried is
  // refused and stays as it was; the openings of accounts opened this month load, or are corrected.
  void BalancesByWorkbook(bool correct) {
    if (!correct || balances_book_.empty()) {
      balances_book_.clear();
      for (int i = Draw(1, 2); i > 0; --i) balances_book_.push_back({"9" + Pick(), Amount(-50, 500), ""});
    } else {
      balances_book_.at(Draw(0, static_cast<int>(balances_book_.size()) - 1)).amount = Amount(-50, 500);
    }
    std::vector<test::InputRow> rows;
    for (const PaymentLine& l : balances_book_)
      rows.push_back({l.account, 1.0, l.amount, std::string("Водоснабжение"), std::string("Вода на человека")});
    const std::map<std::string, long long> before = Kopecks(Q(), "select ID, SUMMA from " + Table("saldo"));
    Load("saldo.xlsx", test::BalanceHeaders(), rows);
    const std::map<std::string, long long> after = Kopecks(Q(), "select ID, SUMMA from " + Table("saldo"));
    for (const std::string& id : carried_) {
      const auto was = before.find(id), is = after.find(id);
      EXPECT_EQ(was == before.end() ? 0 : was->second, is == after.end() ? 0 : is->second)
          << "carried opening of " << id << " changed by a balances workbook in " << month_;
    }
  }

  void Load(const std::string& name, const std::vector<std::string>& headers, const std::vector<test::InputRow>& rows) {
    test::WriteInputSheet(books_.Path() / name, headers, rows);
    jobs::LoadFirstWorkbook(f.P(), books_.Path() / name);
    const std::string said = f.P().g.mes;
    ASSERT_EQ(said.find("не загружен"), std::string::npos) << said;
    ++workbooks_;
    if (said.find("исправлено") != std::string::npos) ++corrections_;
    if (name == "saldo.xlsx" && said.find("пропущено 0") == std::string::npos) ++carried_refused_;
  }

  // Closes the month and compares, account by account, the new month's openings with the closed month's
  // balances (opening rows and charges less payments).
  void Close() {
    data::Tables month;
    const ClosingFigures figures = CloseMonth(f.P().db, Open(), month);
    const data::PeriodCode& closed = figures.closed;
    std::map<std::string, long long> closing;
    for (const char* base : {"saldo", "nach"})
      for (const auto& [id, kopecks] : Kopecks(Q(), "select ID, SUMMA from " + closed.Table(base))) closing[id] += kopecks;
    for (const auto& [id, kopecks] : Kopecks(Q(), "select ID, SUMMA from " + closed.Table("plat"))) closing[id] -= kopecks;
    std::map<std::string, long long> opening = Kopecks(Q(), "select ID, SUMMA from " + figures.opened.Table("saldo"));
    long long closing_total = 0, opening_total = 0;
    for (auto& [id, kopecks] : closing) {
      closing_total += kopecks;
      EXPECT_EQ(opening[id], kopecks) << "account " << id << " closing " << closed.Text();
    }
    for (const auto& [id, kopecks] : opening) opening_total += kopecks;
    EXPECT_EQ(opening_total, closing_total) << closed.Text();
    ++closings_;
    month_ = figures.opened.Text();
    f.MoveTo(month_);
    // Every account of the closed month has its opening carried from now on.
    carried_.assign(accounts_.begin(), accounts_.end());
    payments_book_.clear();
    balances_book_.clear();
  }

  struct PaymentLine {
    std::string account;
    double amount = 0;
    std::string document;
  };

  BillingFixture f;
  std::mt19937 random_{20261216};
  std::string month_ = "k0326";
  std::vector<std::string> accounts_, carried_;
  std::vector<PaymentLine> payments_book_, balances_book_;  // the last workbook of each kind
  test::TempDir books_;
  int services_ = 0, closings_ = 0, documents_ = 0, workbooks_ = 0, corrections_ = 0, carried_refused_ = 0;
};

TEST_F(ClosingBooks, RandomMonthsOfOperationsKeepEveryKopeckOnTheBooks) {
  for (int i = 0; i < 4; ++i) NewAccount();
  for (int step = 1; step <= 300; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step % 60 == 0) {
      Close();
      continue;
    }
    const int op = Draw(0, 13);
    if (op == 0)
      NewAccount();
    else if (op <= 3)
      AddService(Pick());
    else if (op <= 5)
      DeleteService(Pick());
    else if (op <= 7)
      PayAtTheCard(Pick());
    else if (op <= 9)
      PayByFile();
    else if (op <= 11)
      PayByWorkbook(op == 11);
    else
      BalancesByWorkbook(op == 13);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(closings_, 5);
  EXPECT_GT(workbooks_, 20);
  EXPECT_GT(corrections_, 5);
  EXPECT_GT(carried_refused_, 3);
}

}  // namespace
}  // namespace tv::worker

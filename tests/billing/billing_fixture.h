#pragma once
// A program folder per month (made once for the test program), and a Program on it whose in-memory
// tables hold one account as the card loads it: the month's norms and tariffs whole, the account's rows
// of the other tables only. Each test writes its own account ids, so tests share the databases.

#include <memory>
#include <string>
#include <vector>

#include "program/program.h"
#include "billing/month_bounds.h"
#include "platform/speech/recording_voice.h"

namespace tv::billing::test {

struct ServiceFix {
  std::string pr_nach, kod_ud, prib, data_n, data_k, koif = "1";
};
struct MeterFix {
  std::string pr_nach, ind_cou, vm_dn, vm_dk, vm_pokn, vm_pokk;
};
struct AmountFix {
  std::string pr_nach;
  double kol = 0, summa = 0;
};
struct PaymentFix {
  double summa = 0;
  std::string pr_sub, ps_txt, rab_m;
};
struct AccountFix {
  std::string id;
  std::string k_chel = "1", vm_pri, sood;
  double saldo = 0;
  std::vector<ServiceFix> services;
  std::vector<MeterFix> meters;
  std::vector<AmountFix> saldo_rows, nach_rows;
  std::vector<PaymentFix> payments;
};

// Norms of every fixture month: "1" 3.5 per resident, "2" 10 per account, "3" 3.5 per resident until
// the 20th (20.MM.YYYY of the month), "4" per account at the missing tariff "99", "5" 3.5 per resident
// from the 10th. Tariffs: "1" 40, "2" 25.5. Charge kinds 1 "Водоснабжение", 2 "Водоотведение"; payment
// kinds "о" "Касса", "б" "Банк".
class BillingFixture {
 public:
  explicit BillingFixture(const std::string& month);  // "k0324"
  ~BillingFixture();

  program::Program& P() { return *program_; }
  speech::RecordingVoice& Voice() { return *voice_; }
  MonthBounds Bounds() const;
  std::string Table(const std::string& base) const;

  // Works on another month of the same databases from now on (the one a closing opened): its periods
  // and bounds as a login into it has them.
  void MoveTo(const std::string& month);

  // Writes the account's rows to the month's tables and loads them as an opened card has them.
  void Put(const AccountFix& a);
  void LoadAccount(const std::string& id);
  // Loads every row of the month (as the worker's jobs do), the accounts in KartMemTable.
  void LoadMonth();

  // The account's rows in the database.
  std::vector<AmountFix> DbRows(const std::string& base, const std::string& id);
  std::string DbKartField(const std::string& id, const std::string& field);
  double DbKartSaldo(const std::string& id);

 private:
  void Load(MemTable& table, const std::string& statement, const std::vector<Value>& params = {});
  std::string month_;
  speech::RecordingVoice* voice_ = nullptr;
  std::unique_ptr<program::Program> program_;
};

}  // namespace tv::billing::test

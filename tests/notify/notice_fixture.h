#pragma once
// A program folder with one open month (October 2025), a Program on it as the login leaves it for the SMS
// notice run (the counter's copy of the accounts, the SMS settings, the requisites and the controllers),
// a gateway of the test's own on 127.0.0.1 and a clock that the run's waits move on.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "notify/notice_run.h"
#include "program/program.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace tv::notify::test {

struct AccountRow {
  std::string id, n_tel, adr;
  double saldo = 0;
  std::string kont, data_o;
};

struct MeterRow {
  std::string id, vm_dn, vm_dk, data_pokk;
};

struct SentSms {
  std::string phones, mes;
  bool operator==(const SentSms&) const = default;
};

// A local time: 2025-10-15 10:00 is a Wednesday.
os::DateTime At(int year, unsigned month, unsigned day, int hour, int minute = 0);

class NoticeFixture {
 public:
  NoticeFixture();
  ~NoticeFixture();

  program::Program& P() { return *program_; }
  std::string Table(const std::string& base) const { return base + "1025"; }

  void SetSms(const std::string& log, const std::string& st, const std::string& pas = "secret");
  void SetThreshold(const std::string& dolgsms);
  void AddController(int id, const std::string& name, const std::string& tel);
  // Each call is one transaction.
  void AddAccounts(const std::vector<AccountRow>& rows);
  void AddMeters(const std::vector<MeterRow>& rows);
  // Loads what the login leaves for the run: kartdMemTable, smscentr, lastMemTable, KontMemTable, dn, dk.
  void Login();

  std::string DataO(const std::string& id);
  void SetSaldo(const std::string& id, double saldo);

  // The gateway: the balance it answers (each send takes `price` off it) and the answer to a send.
  void SetBalance(double balance, double price = 0);
  void SetSendReply(int status, const std::string& body);
  std::vector<SentSms> Sent() const;
  int BalanceQueries() const;

  // Runs the notices with the clock at `start`, every wait moving the clock on; `on_wait` is called at
  // each wait.
  NoticeRunResult Run(os::DateTime start, std::function<void()> on_wait = {});
  os::DateTime Clock() const { return clock_; }

  tv::test::FakeHttpServer gateway;

 private:
  tv::test::TempDir dir_;
  std::unique_ptr<program::Program> program_;
  mutable std::mutex mutex_;
  double balance_ = 100, price_ = 0;
  int send_status_ = 200;
  std::string send_reply_ = "OK - 1 SMS, ID - 1";
  os::DateTime clock_{};
};

}  // namespace tv::notify::test

/*
 * Implements NoticeFixture. The constructor copies the empty month, opens a Program on it, sets
 * the month bounds, SMS settings and threshold, and installs a gateway handler. Tests then add
 * rows with the SQL helpers, call Login to load the in-memory tables, and call Run. The gateway's
 * balance, price and send reply are shared with server threads under mutex_. Run swaps the run's
 * clock and sleep for clock_, which each wait advances at once.
 */
#include "notice_fixture.h"

#include "billing/month_bounds.h"
#include "empty_month.h"
#include "data/period_code.h"
#include "platform/speech/recording_voice.h"
#include "setup/program_folder.h"

namespace tv::notify::test {

namespace chr = std::chrono;
using tv::test::HttpReply;
using tv::test::HttpRequest;

// Builds a local time with no time zone: At(2025, 10, 15, 10, 0) is 2025-10-15 10:00 in
// milliseconds.
os::DateTime At(int year, unsigned month, unsigned day, int hour, int minute) {
  const chr::local_days d{chr::year{year} / chr::month{month} / chr::day{day}};
  return chr::time_point_cast<chr::milliseconds>(d + chr::hours{hour} + chr::minutes{minute});
}

NoticeFixture::NoticeFixture() {
  const data::PeriodCode month = data::PeriodCode::Require("k1025");
  const auto folder = dir_.Path() / "station";
  tv::test::CopyEmptyMonth(folder);
  program_ = std::make_unique<program::Program>(folder, std::make_unique<speech::RecordingVoice>());
  // Empty credentials, unlike the kill test's SYSDBA login to its own server.
  P().db.Configure((folder / dbsetup::kMainDatabaseFile).string(), (folder / dbsetup::kMessageDatabaseFile).string(), {});
  const billing::MonthBounds b = billing::MonthBounds::Of(month);
  P().g.dn = b.dn;
  P().g.dk = b.dk;
  // Uses the default password "secret".
  SetSms("login", "1101");
  SetThreshold("3000");
  // The server calls this from its own threads while the test thread may change the settings,
  // hence the lock.
  gateway.SetHandler([this](const HttpRequest& r) {
    std::lock_guard lock(mutex_);
    if (r.path == "/sys/balance.php") {
      char text[32];
      // Prints two decimals, for example 100 as "100.00".
      std::snprintf(text, sizeof text, "%.2f", balance_);
      return HttpReply{200, text};
    }
    // Only a successful send with a non-empty reply takes the price off, so a failing send leaves
    // the balance alone.
    if (send_status_ == 200 && !send_reply_.empty()) balance_ -= price_;
    return HttpReply{send_status_, send_reply_};
  });
}

// Closes the program before the members go; dir_, declared first, is destroyed last, after
// program_.
NoticeFixture::~NoticeFixture() { program_->Close(); }

void NoticeFixture::SetSms(const std::string& log, const std::string& st, const std::string& pas) {
  P().db.PassTable.Execute({"update sms set log=?, pas=?, st=?", {log, pas, st}});
}

void NoticeFixture::SetThreshold(const std::string& dolgsms) {
  P().db.PassTable.Execute({"update last set dolgsms=?", {dolgsms}});
}

void NoticeFixture::AddController(int id, const std::string& name, const std::string& tel) {
  P().db.PassTable.Execute({"insert into kont (ID, name, tel) values (?, ?, ?)", {id, name, tel}});
}

void NoticeFixture::AddAccounts(const std::vector<AccountRow>& rows) {
  // One transaction per call, committed only once every row went in.
  sql::Transaction tx(P().db.DataConnection);
  for (const AccountRow& a : rows)
    P().db.PassTable.Execute({"insert into " + Table("kart") +
                                  " (ID, KOD, N_TEL, ADR, SALDO, KONT, DATA_O, NPI, ULI, DOMI, KVI) "
                                  "values (?, ?, ?, ?, ?, ?, ?, 'Сосновка', 'Лесная', 1, 1)",
                              {a.id, a.id, a.n_tel, a.adr, a.saldo, a.kont, a.data_o}});
  tx.Commit();
}

void NoticeFixture::AddMeters(const std::vector<MeterRow>& rows) {
  sql::Transaction tx(P().db.DataConnection);
  for (const MeterRow& m : rows)
    P().db.PassTable.Execute({"insert into " + Table("counts") + " (ID, VM_DN, VM_DK, DATA_POKK) values (?, ?, ?, ?)",
                              {m.id, m.vm_dn, m.vm_dk, m.data_pokk}});
  tx.Commit();
}

void NoticeFixture::Login() {
  data::Tables& t = P().tables;
  // Table() returns std::string, so the other statements are wrapped in std::string too and all
  // four pairs share one type for the initializer list.
  for (auto [table, statement] : {std::pair{&t.kartdMemTable, "select * from " + Table("kart")},
                                  {&t.smscentr, std::string("select * from sms")},
                                  {&t.lastMemTable, std::string("select * from last")},
                                  {&t.KontMemTable, std::string("select * from kont")}}) {
    auto cursor = P().db.PassTable.Open({statement, {}});
    table->LoadFrom(*cursor);
  }
}

std::string NoticeFixture::DataO(const std::string& id) {
  // at() throws when no account has that ID.
  return P().db.PassTable.Select({"select DATA_O from " + Table("kart") + " where ID=?", {id}}).rows.at(0).at(0).AsText();
}

void NoticeFixture::SetSaldo(const std::string& id, double saldo) {
  P().db.PassTable.Execute({"update " + Table("kart") + " set SALDO=? where ID=?", {saldo, id}});
}

void NoticeFixture::SetBalance(double balance, double price) {
  std::lock_guard lock(mutex_);
  balance_ = balance;
  price_ = price;
}

void NoticeFixture::SetSendReply(int status, const std::string& body) {
  std::lock_guard lock(mutex_);
  send_status_ = status;
  send_reply_ = body;
}

std::vector<SentSms> NoticeFixture::Sent() const {
  std::vector<SentSms> out;
  for (const HttpRequest& r : gateway.Requests())
    if (r.path == "/sys/send.php") out.push_back({r.Query("phones"), r.Query("mes")});
  return out;
}

int NoticeFixture::BalanceQueries() const {
  int n = 0;
  for (const HttpRequest& r : gateway.Requests()) n += r.path == "/sys/balance.php" ? 1 : 0;
  return n;
}

NoticeRunResult NoticeFixture::Run(os::DateTime start, std::function<void()> on_wait) {
  clock_ = start;
  NoticeRunSetup setup;
  setup.gateway = gateway.BaseUrl();
  setup.now = [this] { return clock_; };
  // No real waiting: the clock moves on by the requested time, on_wait runs, and false is returned
  // once a stop was requested.
  setup.sleep = [this, on_wait](std::stop_token stop, chr::milliseconds d) {
    clock_ += d;
    if (on_wait) on_wait();
    return !stop.stop_requested();
  };
  return smsvois(P(), {}, setup);
}

}  // namespace tv::notify::test

// The SMS notice run after each login on a demo company of 300 accounts: it starts once the reference books
// are in, so each of ten logins in a row sends the debt notices due to the gateway.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <string>

#include "data/db_settings.h"
#include "login_fixture.h"
#include "notify/sms_gateway.h"
#include "platform/sql/file_names.h"
#include "setup/demo_company.h"
#include "setup/program_folder.h"
#include "support/fake_http_server.h"
#include "support/fresh_database.h"
#include "support/prepared_folder.h"

namespace tv::login::test {
namespace {

namespace chr = std::chrono;
namespace fs = std::filesystem;

constexpr const char* kDemoPassword = "1234";

// The demo company of October 2025 with the gateway login set and the debt notices alone switched on.
void MakeDemoFolder(const fs::path& dir) {
  dbsetup::DemoOptions options;
  options.accounts = 300;
  options.seed = 3;
  options.today = dbsetup::MakeDay(2025, 10, 15);
  dbsetup::NewProgramFolder folder(dir);
  folder.CreateDatabases(data::PeriodCode::Require("k1025"));
  dbsetup::WriteDemoCompany(folder.Main(), dbsetup::GenerateDemoCompany(options));
  sql::Query main{"main", folder.Main()};
  main.Execute({"update sms set log = ?, pas = ?, st = ?", {"demo", "secret", "0100"}});
  folder.Finish();
}

// The accounts a debt notice is due to: a balance above the requisites' threshold and a number to send to.
std::multiset<std::string> DebtorsDue(sql::Query& main) {
  const double threshold = std::stod(main.Select({"select dolgsms from last", {}}).rows.at(0).at(0).AsText());
  std::multiset<std::string> phones;
  for (const auto& row : main.Select({"select n_tel, saldo from kart1025", {}}).rows) {
    const auto digits = notify::RecipientDigits(row[0].AsText());
    if (digits && row[1].AsNumber().value_or(0) > threshold) phones.insert(*digits);
  }
  return phones;
}

// The gateway: a balance that never runs out, every send taken.
class Gateway {
 public:
  Gateway() {
    server.SetHandler([](const tv::test::HttpRequest& r) {
      if (r.path == "/sys/balance.php") return tv::test::HttpReply{200, "1000.00"};
      return tv::test::HttpReply{200, "OK - 1 SMS, ID - 1"};
    });
  }
  // The numbers the debt notices from the request `from` on went to.
  std::multiset<std::string> DebtPhones(size_t from) const {
    std::multiset<std::string> phones;
    const auto requests = server.Requests();
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i].path == "/sys/send.php" &&
          requests[i].Query("mes").starts_with(notify::kDebtNoticeText))
        phones.insert(requests[i].Query("phones"));
    return phones;
  }
  size_t Count() const { return server.Requests().size(); }

  tv::test::FakeHttpServer server;
};

TEST(NoticeStart, EachOfTenLoginsInARowSendsTheDebtNoticesDue) {
  sql::UseUtf8FileNames();
  const fs::path made = tv::test::PreparedFolder("login: 300-account demo, October 2025, SMS on", MakeDemoFolder);
  Gateway gateway;
  notify::NoticeRunSetup notices;
  notices.gateway = gateway.server.BaseUrl();
  notices.pauses = {chr::milliseconds(0), chr::milliseconds(0), chr::milliseconds(0), chr::milliseconds(0)};
  // Wednesday the 15th at 10:00: the debt notices' days, inside the sending window.
  notices.now = [] {
    return chr::time_point_cast<chr::milliseconds>(
        chr::local_days{chr::year{2025} / chr::October / 15} + chr::hours{10});
  };

  std::multiset<std::string> due;
  {
    sql::Connection connection("main");
    connection.Configure((made / dbsetup::kMainDatabaseFile).string(), tv::test::EmbeddedCredentials());
    sql::Query main{"main", connection};
    due = DebtorsDue(main);
  }
  ASSERT_GT(due.size(), 10u);

  for (int login = 1; login <= 10; ++login) {
    SCOPED_TRACE(login);
    // Each login on a fresh copy, so that no notice is stamped as sent before.
    tv::test::TempDir dir;
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile, data::kIniFileName})
      fs::copy_file(made / file, dir.Path() / file);
    dbsetup::NewConnFile(dir.Path() / dbsetup::kMainDatabaseFile).Save(dir.Path() / data::ConnFile::kFileName);
    const size_t before = gateway.Count();
    Workstation station(dir.Path(), notices);
    station.LogIn(kDemoPassword);
    EXPECT_TRUE(station.WaitFor([&] { return gateway.DebtPhones(before).size() >= due.size(); }));
    EXPECT_EQ(gateway.DebtPhones(before), due);
  }
}

}  // namespace
}  // namespace tv::login::test

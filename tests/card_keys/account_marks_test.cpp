// The account mark through the card's keys: each key's word in the month's row and in memory with its
// message, whatever panel is open; the court mark's SMS through a gateway of the test's own; an older
// month that refuses the mark and sends nothing; a gateway failure told while the mark stays.

#include <gtest/gtest.h>

#include <fstream>

#include "card_fixture.h"
#include "data/db_settings.h"
#include "notify/sms_settings.h"
#include "support/fake_http_server.h"

namespace tv::cards::test {
namespace {

using tv::test::FormFields;
using tv::test::HttpReply;
using tv::test::HttpRequest;

class AccountMarks : public CardFixture {
 protected:
  AccountMarks() {
    std::ofstream(dir.Path() / data::kIniFileName, std::ios::app)
        << notify::kGatewayKey << " = " << gateway.BaseUrl() << "\n";
    program.g.polzovatel = "Петрова";
    program.g.polzovateld = "Юрист";
    Sms("login", "secret", "0010");
    Sql("update kart0325 set SOOD = 'Договор.' where ID = '1'");
    gateway.SetHandler([](const HttpRequest& r) {
      return r.path == "/sys/balance.php" ? HttpReply{200, "150.00"} : HttpReply{200, "OK"};
    });
  }
  void Sql(const std::string& text) { program.db.PassTable.Execute({text, {}}); }
  void Sms(const std::string& log, const std::string& pas, const std::string& st) {
    program.db.PassTable.Execute({"update sms set log = ?, pas = ?, st = ?", {log, pas, st}});
    auto rows = program.db.PassTable.Open({"select * from sms", {}});
    program.tables.smscentr.LoadFrom(*rows);
  }
  // The mark of 101 in the database's March row and in the card's row.
  std::string Marks() {
    std::string stored = Run("sql select SOOD from kart0325 where ID = '1'\n");
    auto hold = program.tables.KartMemTable.Hold();
    return stored + program.tables.KartMemTable.FieldByName("SOOD").AsString();
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const HttpRequest& r : gateway.Requests()) paths.push_back(r.path);
    return paths;
  }

  tv::test::FakeHttpServer gateway;
};

TEST_F(AccountMarks, EachKeyWritesItsMarkAndSaysSoWhateverPanelIsOpen) {
  Sms("login", "secret", "0000");
  Open("101");
  Run("key Down x2\nkey Enter\n");  // the service panel
  struct Case {
    const char* key;
    const char* mark;
    const char* message;
  };
  for (const Case& c : {Case{"F8", "Договор.", "1Пометка \"Договор.\""}, Case{"F9", "Извещение.", "1Пометка \"Извещение.\""},
                        Case{"F10", "В суде.", "1Пометка \"В суде.\""}, Case{"F12", "ФССП.", "1Пометка \"ФССП.\""},
                        Case{"F11", "", "1Пометка снята."}, Case{"F11", "", "1Пометка снята."}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Run(std::string("key ") + c.key + "\nmessages\n"), std::string(c.message) + "\n");
    EXPECT_EQ(Marks(), std::string(c.mark) + "\n" + c.mark);
  }
  EXPECT_EQ(Run("get focKart\nshow Image391\n"), "focKart=31\nImage391.Visible=False\n");
  // Account 102 keeps its own.
  EXPECT_EQ(Run("sql select SOOD from kart0325 where ID = '2'\n"), "\n");
  EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(AccountMarks, TheCourtMarkSendsTheNoticeToTheAccountsPhone) {
  Open("101");
  EXPECT_EQ(Run("key F10\nwait idle\nmessages\n"), "1Пометка \"В суде.\"\n");
  // The balance is the card's: opening it charged 101's March.
  const auto requests = gateway.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, (FormFields{{"login", "login"}, {"psw", "secret"}}));
  EXPECT_EQ(requests[1].path, "/sys/send.php");
  EXPECT_EQ(requests[1].query,
            (FormFields{{"login", "login"},
                        {"psw", "secret"},
                        {"phones", "79001234567"},
                        {"mes", "Завершена подготовка документов для передачи в суд на сумму 786,00. Юрист Петрова"}}));
  // The other marks send nothing.
  Run("key F8\nkey F9\nkey F11\nkey F12\nwait idle\n");
  EXPECT_EQ(gateway.Requests().size(), 2u);
}

// Another workstation took a payment after this card was read: the notice names the balance stored with it.
TEST_F(AccountMarks, TheCourtNoticeNamesTheStoredBalance) {
  Open("101");
  Sql("insert into plat0325 (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB) values ('1', '00000009', '0', 286, "
      "'05.03.2025', '00000009', '1')");
  Sql("update kart0325 set SALDO = SALDO - 286 where ID = '1'");
  EXPECT_EQ(Run("key F10\nwait idle\nmessages\n"), "1Пометка \"В суде.\"\n");
  const auto requests = gateway.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].query,
            (FormFields{{"login", "login"},
                        {"psw", "secret"},
                        {"phones", "79001234567"},
                        {"mes", "Завершена подготовка документов для передачи в суд на сумму 500,00. Юрист Петрова"}}));
}

TEST_F(AccountMarks, AnOlderMonthRefusesTheMarkAndSendsNothing) {
  Open("101");
  ASSERT_EQ(Run("key Up x2\nkey Enter\nshow L2 Text\n"), "L2.Text=Иванов (февраль)\n");
  EXPECT_EQ(Run("key F10\nwait idle\nmessages\n"), "1В данном периоде редактирование запрещено!\n");
  EXPECT_EQ(Run("sql select SOOD from kart0225 where ID = '1'\n"), "\n");
  auto hold = program.tables.KartMemTable.Hold();
  EXPECT_EQ(program.tables.KartMemTable.FieldByName("SOOD").AsString(), "");
  EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(AccountMarks, AGatewayFailureIsToldAndTheMarkStays) {
  gateway.SetHandler([](const HttpRequest&) { return HttpReply{500, "down"}; });
  Open("101");
  EXPECT_EQ(Run("key F10\nwait idle\nmessages\n"),
            "1Пометка \"В суде.\"\n1СМС о подготовке документов в суд не отправлено: " + gateway.BaseUrl() +
                "/sys/balance.php ответил ошибкой HTTP 500\n");
  EXPECT_EQ(Marks(), "В суде.\nВ суде.");
  // The balance answered, the message refused.
  gateway.SetHandler([](const HttpRequest& r) {
    return r.path == "/sys/balance.php" ? HttpReply{200, "150"} : HttpReply{502, ""};
  });
  EXPECT_EQ(Run("key F10\nwait idle\nmessages\n"),
            "1Пометка \"В суде.\"\n1СМС о подготовке документов в суд не отправлено: " + gateway.BaseUrl() +
                "/sys/send.php ответил ошибкой HTTP 502\n");
}

}  // namespace
}  // namespace tv::cards::test

// The SMS settings panel: filled from the settings copy with the balance asked of a gateway of the test's
// own, each field saved on Enter or Down (the database first), the password masked, the link below the
// last switch, Esc from the fields and from the link.

#include <fstream>
#include <string>

#include "data/db_settings.h"
#include "notify/sms_panel.h"
#include "screen_fixture.h"
#include "support/fake_http_server.h"

namespace tv::dispatch::test {
namespace {

class SmsPanel : public ScreenFixture {
 protected:
  SmsPanel() {
    notify::AttachSmsPanel(program);
    SetSettings("", "", "1010");
    std::ofstream(dir.Path() / data::kIniFileName, std::ios::app) << "sms.gateway = " << gateway.BaseUrl() << "\n";
  }
  void SetSettings(const std::string& log, const std::string& pas, const std::string& st) {
    program.db.PassTable.Execute({"update sms set log = ?, pas = ?, st = ?", {log, pas, st}});
    auto rows = program.db.PassTable.Open({"SELECT * FROM sms", {}});
    program.tables.smscentr.LoadFrom(*rows);
  }
  // Service menu, item "Отправка СМС".
  std::string Open() { return Run("key Down x3\nkey Enter\nkey Down x3\nkey Enter\n"); }
  std::string Stored() {
    const auto row = program.db.PassTable.Select({"SELECT log, pas, st FROM sms", {}}).rows.at(0);
    return row[0].AsText() + "|" + row[1].AsText() + "|" + row[2].AsText();
  }
  std::string InMemory() {
    auto& t = program.tables.smscentr;
    auto hold = t.Hold();
    return t.FieldByName("log").AsString() + "|" + t.FieldByName("pas").AsString() + "|" +
           t.FieldByName("st").AsString();
  }

  tv::test::FakeHttpServer gateway;
};

TEST_F(SmsPanel, OpensWithTheSettingsAndTheSwitchesOfSt) {
  SetSettings("", "секрет", "101");
  Open();
  EXPECT_EQ(Run("show Image371\nshow Edit129\nshow Edit130 DisplayText\nshow CheckBox4\nshow CheckBox5\n"
                "show CheckBox6\nshow CheckBox7\nshow CheckBox4 Opacity\nshow Label285\nfocused\n"),
            "Image371.Visible=True\nEdit129.Text=\nEdit130.DisplayText=••••••\nCheckBox4.IsChecked=True\n"
            "CheckBox5.IsChecked=False\nCheckBox6.IsChecked=True\nCheckBox7.IsChecked=False\n"
            "CheckBox4.Opacity=0.8\nLabel285.Text=Баланс: 0\nEdit129\n");
  // Without a login the gateway is not asked.
  Run("wait idle\n");
  EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(SmsPanel, TheBalanceIsAskedWithTheLoginAndPasswordEachEncodedOnItsOwn) {
  gateway.SetHandler([](const tv::test::HttpRequest&) { return tv::test::HttpReply{200, "123.45\n"}; });
  SetSettings("вода&co=1", "p+w d", "0000");
  Open();
  EXPECT_EQ(Run("focused\nwait idle\nshow Label285\nmessages\n"), "Edit129\nLabel285.Text=Баланс: 123.45\n");
  const auto requests = gateway.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/sys/balance.php");
  EXPECT_EQ(requests[0].query, (tv::test::FormFields{{"login", "вода&co=1"}, {"psw", "p+w d"}}));
}

TEST_F(SmsPanel, AGatewayThatAnswersAnErrorLeavesTheBalanceAndSaysSo) {
  gateway.SetHandler([](const tv::test::HttpRequest&) { return tv::test::HttpReply{500, "down"}; });
  SetSettings("login", "secret", "0000");
  Open();
  // The message names the gateway's page, never the query that holds the password.
  const std::string told = "1Баланс не получен: " + gateway.BaseUrl() + "/sys/balance.php ответил ошибкой HTTP 500";
  EXPECT_EQ(Run("wait until mes=" + told + "\nshow Label285\nfocused\nmessages\n"),
            "Label285.Text=Баланс: 0\nEdit129\n" + told + "\n");
}

TEST_F(SmsPanel, AnAnswerThatIsNoAmountLeavesTheBalanceAndSaysSo) {
  gateway.SetHandler([](const tv::test::HttpRequest&) { return tv::test::HttpReply{200, "ERROR = 2 (auth)"}; });
  SetSettings("login", "secret", "0000");
  Open();
  const std::string told = "1Баланс не получен: шлюз СМС вместо баланса ответил: ERROR = 2 (auth)";
  EXPECT_EQ(Run("wait until mes=" + told + "\nshow Label285\n"), "Label285.Text=Баланс: 0\n");
}

TEST_F(SmsPanel, EachFieldSavesItsColumnAndTheSwitchesWalkDownToTheLink) {
  Open();
  EXPECT_EQ(Run("type a&b=c+д\nkey Enter\nfocused\n"), "Edit130\n");
  EXPECT_EQ(Stored(), "a&b=c+д||1010");
  EXPECT_EQ(Run("type p'w\nkey Down\nfocused\nshow CheckBox4 Opacity\n"), "CheckBox4\nCheckBox4.Opacity=1\n");
  EXPECT_EQ(Stored(), "a&b=c+д|p'w|1010");
  // Space ticks the second switch; Down saves all four and moves on, dimming the one left behind.
  EXPECT_EQ(Run("key Down\nkey Space\nkey Down\nfocused\nshow CheckBox5 Opacity\n"), "CheckBox6\nCheckBox5.Opacity=0.8\n");
  EXPECT_EQ(Stored(), "a&b=c+д|p'w|1110");
  EXPECT_EQ(InMemory(), Stored());
  EXPECT_EQ(Run("key Down\nkey Enter\nget focus\nshow Image380\nfocused\n"), "focus=441\nImage380.Visible=True\nEdit2\n");
  // From the link Up returns to the last switch, Down to the login.
  EXPECT_EQ(Run("key Up\nget focus\nfocused\nshow Image380\n"), "focus=44\nCheckBox7\nImage380.Visible=False\n");
  EXPECT_EQ(Run("key Down\nkey Down\nfocused\nshow Edit129 SelLength\n"), "Edit129\nEdit129.SelLength=7\n");
  // Up walks back: switch to switch, then to the password.
  program.form.CheckBox5.SetFocus();
  EXPECT_EQ(Run("key Up\nfocused\nkey Up\nfocused\nkey Up\nfocused\nkey Up\nfocused\n"),
            "CheckBox4\nEdit130\nEdit129\nEdit129\n");
}

TEST_F(SmsPanel, EscClosesThePanelFromAFieldAndFromTheLink) {
  Open();
  EXPECT_EQ(Run("key Esc\nshow Image371\nget focus\nfocused\nshow Imser\n"), "Image371.Visible=False\nfocus=44\nEdit2\nImser.Visible=True\n");
  Run("key Enter\n");
  program.g.focus = "441";
  program.form.Image380.Show();
  program.form.Edit2.SetFocus();
  EXPECT_EQ(Run("key Esc\nshow Image371\nshow Image380\nget focus\n"), "Image371.Visible=False\nImage380.Visible=False\nfocus=44\n");
}

TEST_F(SmsPanel, AnOlderMonthRefusesTheSaveAndKeepsTheOldLogin) {
  SetSettings("old", "", "0000");
  Open();
  SelectMonth("k0225");
  EXPECT_EQ(Run("type new\nkey Enter\nmessages\nfocused\n"), "1В данном периоде редактирование запрещено!\nEdit129\n");
  EXPECT_EQ(Stored(), "old||0000");
  EXPECT_EQ(InMemory(), "old||0000");
}

}  // namespace
}  // namespace tv::dispatch::test

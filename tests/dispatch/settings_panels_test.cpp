// The settings menu's panels: the connection parameters read afresh from conn.txt, and the web pages of
// the product item and of the SMS panel's link, whose addresses come from tarvelon.ini.

#include <fstream>
#include <string>
#include <vector>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "program/connection_settings.h"
#include "screen_fixture.h"
#include "support/fake_opener.h"

namespace tv::dispatch::test {
namespace {

constexpr const char* kSettings = "key Down x4\nkey Enter\n";

class SettingsPanels : public ScreenFixture {
 protected:
  std::string OpenItem(int downs) { return Run(std::string(kSettings) + "key Down x" + std::to_string(downs) + "\nkey Enter\n"); }
  void AddSetting(const std::string& line) {
    std::ofstream out(dir.Path() / data::kIniFileName, std::ios::app);
    out << line << "\n";
  }
};

TEST_F(SettingsPanels, TheConnectionParametersShowWhatConnTxtHoldsNow) {
  data::ConnFile lines = program.parconn;
  lines.SetConnection("server7", "/base/DATA.FDB", "server7:/base/DATA.FDB");
  lines.Save(program::ConnFilePath(program));
  OpenItem(6);
  EXPECT_EQ(Run("show Image362\nshow Edit128\nshow Edit127\nshow Edit126\nfocused\n"),
            "Image362.Visible=True\nEdit128.Text=server7\nEdit127.Text=/base/DATA.FDB\n"
            "Edit126.Text=server7:/base/DATA.FDB\nEdit128\n");
  // Esc hides the panel and saves nothing; the item stays highlighted.
  EXPECT_EQ(Run("type other\nkey Esc\nshow Image362\nget focus\nfocused\n"), "Image362.Visible=False\nfocus=57\nEdit2\n");
  EXPECT_EQ(data::ConnFile::Load(program::ConnFilePath(program)).Line(0), "server7");
}

TEST_F(SettingsPanels, AMissingConnTxtIsToldAfterThePanelHasOpened) {
  std::filesystem::remove(program::ConnFilePath(program));
  OpenItem(6);
  const std::string shown = Run("show Image362\nmessages\n");
  EXPECT_TRUE(shown.starts_with("Image362.Visible=True\n1")) << shown;
}

TEST_F(SettingsPanels, WebPagesOpenAtTheAddressesOfTheSettingsFile) {
  AddSetting("product.page = https://example.org/about?a=1&b=2");
  AddSetting("sms.signup_page = https://example.org/sms signup");
  tv::test::FakeOpener opener;
  OpenItem(7);
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.org/about?a=1&b=2"});
  BackToMainMenu();
  // The SMS panel's link: the last switch leads to it.
  program.g.focus = "441";
  program.form.Image371.Show();
  program.form.Image380.Show();
  Run("key Enter\n");
  EXPECT_EQ(opener.Opened(2), (std::vector<std::string>{"https://example.org/about?a=1&b=2", "https://example.org/sms signup"}));
}

TEST_F(SettingsPanels, APageThatCannotBeOpenedIsTold) {
  tv::test::FakeOpener opener;
  opener.Remove();
  OpenItem(7);
  EXPECT_EQ(Run("messages\n"), "1Не удалось открыть страницу https://tarvelon.example/\n");
}

}  // namespace
}  // namespace tv::dispatch::test

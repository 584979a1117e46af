/*
 * Checks how LoadFiscalSettings turns the "fiscal." keys of an ini file into a FiscalSettings, and
 * how OpenRegister builds a working register from that result. With no keys, the device is
 * "journal", the journal is fiscal_journal.txt in the folder passed as the second argument, and
 * the password is 30. A relative journal path is joined onto that folder, while an absolute one is
 * taken as it is. Unusable values end in a FiscalError, thrown either by the loading or by the
 * opening.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/fiscal/fiscal_error.h"
#include "platform/fiscal/fiscal_settings.h"
#include "platform/fiscal/journal_register.h"
#include "support/temp_dir.h"

namespace tv::fiscal {
namespace {

// Each call rewrites the same tarvelon.ini, so the cases in a loop never see the keys of an
// earlier case.
os::IniFile Ini(const test::TempDir& dir, const std::string& text) {
  auto file = dir.Path() / "tarvelon.ini";
  std::ofstream(file) << text;
  return os::IniFile::Load(file);
}

TEST(FiscalSettings, WithoutSettingsTheJournalBesideTheProgramAndTheFactoryPassword) {
  test::TempDir dir;
  // An empty IniFile holds no keys at all, so every value here is a default.
  FiscalSettings s = LoadFiscalSettings(os::IniFile{}, dir.Path());
  EXPECT_EQ(s.device, "journal");
  EXPECT_EQ(s.journal, dir.Path() / "fiscal_journal.txt");
  EXPECT_EQ(s.password, 30);
  auto reg = OpenRegister(s);
  EXPECT_TRUE(reg->Sale().Ok());
  // The journal file is there after the first sale, so the register makes the file itself.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "fiscal_journal.txt"));
}

TEST(FiscalSettings, SettingsNameTheJournalAndThePassword) {
  test::TempDir dir;
  auto elsewhere = dir.Path() / "kassa.log";
  // The journal path is absolute, so the "/nowhere" folder is never used for it.
  FiscalSettings s = LoadFiscalSettings(Ini(dir, "fiscal.journal = " + elsewhere.string() + "\nfiscal.password = 7\n"), "/nowhere");
  EXPECT_EQ(s.journal, elsewhere);
  EXPECT_EQ(s.password, 7);
  EXPECT_EQ(LoadFiscalSettings(Ini(dir, "fiscal.journal = kassa/j.txt\n"), dir.Path()).journal, dir.Path() / "kassa/j.txt");
}

TEST(FiscalSettings, AFailureSetInTheSettingsIsTheRegistersAnswer) {
  test::TempDir dir;
  // The value is read as a call name, a code, and then the rest as the message: "CloseCheck 80 Нет
  // бумаги" gives code 80 and message "Нет бумаги".
  auto reg = OpenRegister(LoadFiscalSettings(Ini(dir, "fiscal.journal.fail = CloseCheck 80 Нет бумаги\n"), dir.Path()));
  ASSERT_TRUE(reg->Sale().Ok());
  FiscalResult r = reg->CloseCheck();
  EXPECT_EQ(r.code, 80);
  EXPECT_EQ(r.message, "Нет бумаги");
  EXPECT_TRUE(reg->CancelCheck().Ok());
}

TEST(FiscalSettings, UnusableSettingsAreRefusedWithTheirKey) {
  test::TempDir dir;
  // These are a letter O in place of a zero, a negative number, an empty value and 99999999999
  // (above 2^31-1), and the error of each must name the key.
  for (const char* text : {"fiscal.password = 3O\n", "fiscal.password = -1\n", "fiscal.password =\n",
                           "fiscal.password = 99999999999\n"}) {
    try {
      LoadFiscalSettings(Ini(dir, text), dir.Path());
      ADD_FAILURE() << "accepted " << text;
    } catch (const FiscalError& e) {
      EXPECT_NE(std::string(e.what()).find("fiscal.password"), std::string::npos) << e.what();
    }
  }
  // Both the loading and the opening sit inside one expression, so a throw from either one passes
  // the check: an unknown device, a failure with no code, a failure with code 0, or a code that is
  // not a number.
  for (const char* text : {"fiscal.device = com1\n", "fiscal.journal.fail = Sale\n", "fiscal.journal.fail = Sale 0 ok\n",
                           "fiscal.journal.fail = Sale x\n"})
    EXPECT_THROW(OpenRegister(LoadFiscalSettings(Ini(dir, text), dir.Path())), FiscalError) << text;
}

}  // namespace
}  // namespace tv::fiscal

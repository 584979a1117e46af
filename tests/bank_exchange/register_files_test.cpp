// The register writer and the bank file's check, on texts written here.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/desktop_folder.h"
#include "platform/os/whole_file.h"
#include "platform/text/register_lines.h"
#include "platform/text/text.h"
#include "support/temp_dir.h"
#include "worker/bank_file.h"

namespace tv::worker::test {
namespace {

TEST(RegisterLines, Windows1251WithCrLfAndFieldsThatCannotShiftTheColumns) {
  text::RegisterLines lines;
  lines.AddText("#Date_Begin:01.03.2025");
  lines.AddFields({"1001", "Иванов; Иван", "Лесная\r\n1", ""});
  lines.AddFields({"a", "b"}, text::RegisterLines::Last::Separated);
  EXPECT_EQ(lines.LineCount(), 3u);
  EXPECT_EQ(lines.Bytes(), text::ToCp1251("#Date_Begin:01.03.2025\r\n1001;Иванов  Иван;Лесная  1;\r\na;b;\r\n"));
  EXPECT_EQ(lines.Bytes().find("\xEF\xBB\xBF"), std::string::npos);
}

// A month's register runs to megabytes and is kept in blocks: lines of Cyrillic text across many of them
// come out whole, in order, each character converted once.
TEST(RegisterLines, AMonthOfLinesComesOutAsOneText) {
  text::RegisterLines lines;
  std::string expected;
  const std::string long_name(3'000'000, 'x');  // one line longer than a block
  for (int i = 0; i < 40'000; ++i) {
    const std::string number = std::to_string(i);
    const std::string name = i == 20'000 ? long_name : "Сидорова Анна Петровна " + number;
    lines.AddFields({number, name, "с. Ключи, ул. Северная д." + number}, text::RegisterLines::Last::Separated);
    expected += number + ";" + name + ";с. Ключи, ул. Северная д." + number + ";\r\n";
  }
  EXPECT_EQ(lines.LineCount(), 40'000u);
  EXPECT_EQ(lines.Bytes(), text::ToCp1251(expected));
}

TEST(WholeFile, ReplacedWholeOrLeftAsItWas) {
  const tv::test::TempDir dir;
  const auto file = dir.Path() / "r.txt";
  os::WriteWholeFile(file, "old");
  os::WriteWholeFile(file, "new\r\n");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\r\n");
  EXPECT_THROW(os::WriteWholeFile(dir.Path() / "no such folder" / "r.txt", "x"), os::WholeFileError);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left behind
}

TEST(DesktopFolder, TheSessionsDesktopElseDesktopElseHome) {
  const tv::test::TempDir home;
  const std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() / "cfg").c_str(), 1);
  EXPECT_EQ(os::DesktopFolder(), home.Path());
  std::filesystem::create_directory(home.Path() / "Desktop");
  EXPECT_EQ(os::DesktopFolder(), home.Path() / "Desktop");
  std::filesystem::create_directories(home.Path() / "cfg");
  std::filesystem::create_directory(home.Path() / "Рабочий стол");
  std::ofstream(home.Path() / "cfg" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n";
  EXPECT_EQ(os::DesktopFolder(), home.Path() / "Рабочий стол");
  setenv("HOME", old_home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

// A line of the bank's file: date, account number in field 6, amount in field 34, a ";" after it.
std::string BankLine(const std::string& date, const std::string& kod, const std::string& amount) {
  return date + ";;;;;" + kod + std::string(28, ';') + amount + ";";
}

const std::unordered_map<std::string, std::string> kAccounts = {{"1001", "1"}, {"1002", "2"}, {"a7", "7"}};

TEST(BankFile, ReadsUpToTheEqualsLineAndKeepsEachLinesPlace) {
  const std::vector<std::string> lines = {
      BankLine("05-03-2025", "1001", "1234,5"),
      BankLine("06-03-2025", "1002", "10"),
      BankLine("06-03-2025", "9999", "50,00"),  // unknown: skipped, its place still counts
      BankLine("07-03-2025", "1001", "20,25"),  // a second payment of one account
      BankLine("07-03-2025", "A7", "1"),        // the number compared without regard to letter case
      "=ИТОГО;5",
      BankLine("08-03-2025", "1002", "99"),  // after the end mark: not read
  };
  const BankFileCheck c = CheckBankFile(lines, kAccounts);
  EXPECT_TRUE(c.errors.empty());
  ASSERT_EQ(c.payments.size(), 4u);
  EXPECT_EQ(c.payments[0].account_id, "1");
  EXPECT_EQ(c.payments[0].date, "05.03.2025");
  EXPECT_DOUBLE_EQ(c.payments[0].amount, 1234.5);
  EXPECT_EQ(c.payments[0].amount_text, "1234.5");
  EXPECT_EQ(c.payments[2].index, 3);
  EXPECT_EQ(c.payments[2].account_id, "1");
  EXPECT_EQ(c.payments[3].account_id, "7");
  EXPECT_EQ(c.skipped, std::vector<std::string>{"Строка 3: лицевой счет 9999 не найден"});
}

TEST(BankFile, ALineThatCannotBePostedStopsTheWholeFileAndIsNamed) {
  struct Case {
    std::string line, error;
  };
  const Case cases[] = {
      {BankLine("05-03-2025", "1001", ""), "Строка 500: сумма не указана"},
      {BankLine("05-03-2025", "1001", "12a"), "Строка 500: сумма \"12a\" не число"},
      {BankLine("31-02-2025", "1001", "12"), "Строка 500: дата оплаты \"31.02.2025\" не читается"},
      // No ";" after field 34: the amount reads as empty.
      {"05-03-2025;;;;;1001" + std::string(28, ';') + "12", "Строка 500: сумма не указана"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines(1000, BankLine("05-03-2025", "1002", "1,00"));
    lines[499] = k.line;
    const BankFileCheck c = CheckBankFile(lines, kAccounts);
    EXPECT_EQ(c.errors, std::vector<std::string>{k.error}) << k.line;
  }
}

TEST(BankFile, LinesOfWindows1251OrUtf8WithItsMark) {
  EXPECT_EQ(BankFileLines(text::ToCp1251("а;б\r\nв\n")), (std::vector<std::string>{"а;б", "в"}));
  EXPECT_EQ(BankFileLines("\xEF\xBB\xBF" "а;б\r\n"), (std::vector<std::string>{"а;б"}));
}

}  // namespace
}  // namespace tv::worker::test

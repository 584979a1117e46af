// The register writer and the bank file's check, on texts written here.

#include <gtest/gtest.h>
#include <ibase.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>
#include <stdexcept>

#include <string>
#include <unordered_map>
#include <vector>

#include "data/connections.h"
#include "platform/os/desktop_folder.h"
#include "platform/os/whole_file.h"
#include "platform/sql/db_error.h"
#include "platform/sql/status_vector.h"
#include "platform/text/register_lines.h"
#include "platform/text/text.h"
#include "support/temp_dir.h"
#include "worker/exchange/bank_file.h"
#include "worker/month/import_values.h"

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
      // Dates named as the bank writes them, with the bank's own shape.
      {BankLine("31-02-2025", "1001", "12"),
       "Строка 500: дата оплаты \"31-02-2025\" неверна: такого дня в календаре нет. Исправьте дату в файле"},
      {BankLine("вчера", "1001", "12"), "Строка 500: дата оплаты \"вчера\" не читается: нужна дата вида дд-мм-гггг"},
      {BankLine("08-12-Л026", "1001", "12"),
       "Строка 500: дата оплаты \"08-12-Л026\" не читается: нужна дата вида дд-мм-гггг"},
      // Real days outside the years a payment can be dated in.
      {BankLine("05-12-1800", "1001", "12"),
       "Строка 500: дата оплаты \"05-12-1800\" вне пределов: с 01.01.1990 по 31.12.2100"},
      {BankLine("31-12-1989", "1001", "12"),
       "Строка 500: дата оплаты \"31-12-1989\" вне пределов: с 01.01.1990 по 31.12.2100"},
      {BankLine("01-01-2101", "1001", "12"),
       "Строка 500: дата оплаты \"01-01-2101\" вне пределов: с 01.01.1990 по 31.12.2100"},
      // A long value is quoted by its first characters only.
      {BankLine("05-03-2025", "1001", "0x10"), "Строка 500: сумма \"0x10\" не число"},
      {BankLine("05-03-2025", "1001", "1" + std::string(5000, 'x')),
       "Строка 500: сумма \"1" + std::string(39, 'x') + "…\" не число"},
      // What the card refuses as an amount the file cannot post either.
      {BankLine("05-03-2025", "1001", "nan"), "Строка 500: сумма \"nan\" не число"},
      {BankLine("05-03-2025", "1001", "inf"), "Строка 500: сумма \"inf\" не число"},
      {BankLine("05-03-2025", "1001", "1e308"), "Строка 500: сумма \"1e308\" не число"},
      {BankLine("05-03-2025", "1001", "1E+20"), "Строка 500: сумма \"1E+20\" не число"},
      // The amount named as the bank wrote it, and why it is refused.
      {BankLine("05-03-2025", "1001", "150,505"), "Строка 500: сумма \"150,505\" не в целых копейках"},
      {BankLine("05-03-2025", "1001", "100000000000000"),
       "Строка 500: сумма \"100000000000000\" больше наибольшего допустимого 99 999 999,99"},
      {BankLine("05-03-2025", "1001", "90000000000000,01"),
       "Строка 500: сумма \"90000000000000,01\" больше наибольшего допустимого 99 999 999,99"},
      {BankLine("05-03-2025", "1001", "100000000,00"),
       "Строка 500: сумма \"100000000,00\" больше наибольшего допустимого 99 999 999,99"},
      {BankLine("05-03-2025", "1001", "1e-300"), "Строка 500: сумма \"1e-300\" не число"},
      {BankLine("05-03-2025", "1001", "0,000000000000000000001"),
       "Строка 500: сумма \"0,000000000000000000001\" не в целых копейках"},
      {BankLine("05-03-2025", "1001", "0,00"),
       "Строка 500: сумма \"0,00\" не больше нуля: оплата должна быть больше нуля"},
      {BankLine("05-03-2025", "1001", "-12,50"),
       "Строка 500: сумма \"-12,50\" не больше нуля: оплата должна быть больше нуля"},
      // No ";" after field 34: the amount reads as empty.
      {"05-03-2025;;;;;1001" + std::string(28, ';') + "12", "Строка 500: сумма не указана"},
      // Cut just after (or within) the account number: the file is not whole, whatever account it names.
      {"05-03-2025;;;;;1001", "Строка 500: строка обрывается на номере лицевого счета 1001: суммы в ней нет, файл "
                              "записан не целиком"},
      {"05-03-2025;;;;;100", "Строка 500: строка обрывается на номере лицевого счета 100: суммы в ней нет, файл "
                             "записан не целиком"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines(1000, BankLine("05-03-2025", "1002", "1,00"));
    lines[499] = k.line;
    const BankFileCheck c = CheckBankFile(lines, kAccounts);
    EXPECT_EQ(c.errors, std::vector<std::string>{k.error}) << k.line;
  }
  // The payment years' first and last days are taken.
  for (const char* day : {"01-01-1990", "31-12-2100"}) {
    const BankFileCheck c = CheckBankFile({BankLine(day, "1001", "12")}, kAccounts);
    EXPECT_TRUE(c.errors.empty()) << day << ": " << c.errors.front();
    EXPECT_EQ(c.payments.size(), 1u) << day;
  }
}

TEST(BankFile, LinesOfWindows1251OrUtf8WithItsMark) {
  EXPECT_EQ(BankFileLines(text::ToCp1251("а;б\r\nв\n")), (std::vector<std::string>{"а;б", "в"}));
  EXPECT_EQ(BankFileLines("\xEF\xBB\xBF" "а;б\r\n"), (std::vector<std::string>{"а;б"}));
}

// UTF-16 code units of a UTF-8 text, after the byte-order mark of that order.
std::string Utf16(std::string_view utf8, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char32_t c : text::Decode(utf8)) {
    std::vector<char32_t> units;
    if (c >= 0x10000) {
      units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
    } else {
      units = {c};
    }
    for (char32_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
  }
  return out;
}

TEST(BankFile, EveryLineEndAndByteOrderMarkGiveTheSameLines) {
  const std::vector<std::string> expected{"1;Иванов", "", "2;Пётр 𝄞", "3"};
  const std::string lf = "1;Иванов\n\n2;Пётр 𝄞\n3";
  const std::string cr = "1;Иванов\r\r2;Пётр 𝄞\r3\r";
  const std::string crlf = "1;Иванов\r\n\r\n2;Пётр 𝄞\r\n3\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8, LF", "\xEF\xBB\xBF" + lf},
      {"UTF-8, CR alone", "\xEF\xBB\xBF" + cr},
      {"UTF-8, CR LF", "\xEF\xBB\xBF" + crlf},
      {"UTF-16 LE, CR LF", Utf16(crlf, false)},
      {"UTF-16 BE, CR alone", Utf16(cr, true)},
      {"UTF-16 LE, LF", Utf16(lf, false)},
  };
  for (const Case& k : cases) EXPECT_EQ(BankFileLines(k.bytes), expected) << k.what;
  // Windows-1251 has no clef: the same lines without it, CR alone ending them.
  EXPECT_EQ(BankFileLines(text::ToCp1251("1;Иванов\r\r2;Пётр\r3")),
            (std::vector<std::string>{"1;Иванов", "", "2;Пётр", "3"}));
}

TEST(BankFile, TextItsMarkDoesNotHoldIsRefusedNamingTheLine) {
  struct Case {
    const char* what;
    std::string bytes, error;
  };
  const Case cases[] = {
      {"UTF-16 cut in a unit", Utf16("1;а\r\n2;б\r\n3", false) + "\x33",
       "Строка 3: файл в UTF-16 обрывается или испорчен"},
      // Cut just after the last line's end, or between its CR and LF: the last line the file holds.
      {"UTF-16 cut after a line end", Utf16("1;а\r\n2;б\r\n", false) + "\x33",
       "Строка 2: файл в UTF-16 обрывается или испорчен"},
      {"UTF-16 cut inside a line end", Utf16("1;а\r\n2;б\r", false) + "\x0A",
       "Строка 2: файл в UTF-16 обрывается или испорчен"},
      {"UTF-16 surrogate alone", Utf16("1;а\n", true) + std::string("\xD8\x00\x00\x41", 4),
       "Строка 2: файл в UTF-16 обрывается или испорчен"},
      {"UTF-8 mark over Windows-1251", "\xEF\xBB\xBF" "1;a\r\n2;b\r\n" + text::ToCp1251("3;Иванов"),
       "Строка 3: текст не в кодировке UTF-8, хотя файл помечен ею"},
  };
  for (const Case& k : cases) {
    try {
      BankFileLines(k.bytes);
      ADD_FAILURE() << k.what << ": read";
    } catch (const BankFileError& e) {
      EXPECT_EQ(e.what(), k.error) << k.what;
    }
  }
}

// A rewrite of the same payments reads as the same records; other payments read otherwise.
TEST(BankFile, TheRecordsOfARewriteAreTheSame) {
  const std::unordered_map<std::string, std::string> accounts{{"1001", "1"}, {"1002", "2"}};
  const std::string file = BankLine("05-03-2025", "1001", "100,50") + "\r\n" + BankLine("06-03-2025", "1002", "7") +
                           "\r\n" + BankLine("06-03-2025", "5555", "1") + "\r\n=итого\r\n";
  const auto records = [&](const std::string& bytes) { return CheckBankFile(BankFileLines(bytes), accounts).records; };
  const std::vector<std::string> first = records(text::ToCp1251(file));
  EXPECT_EQ(first.size(), 3u);  // the unknown account's line too
  std::string lf = file;
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
  EXPECT_EQ(records(text::ToCp1251(lf)), first);
  EXPECT_EQ(records("\xEF\xBB\xBF" + file), first);
  // 100,5 is 100,50; "7" is 7,00; the account number in other letter case the same.
  std::string same = file;
  same.replace(same.find("100,50"), 6, "100.5");
  EXPECT_EQ(records(text::ToCp1251(same)), first);
  std::string other = file;
  other.replace(other.find("100,50"), 6, "100,51");
  EXPECT_NE(records(text::ToCp1251(other)), first);
}

// What the database refuses is told in the operator's words; the program's own refusals as they were thrown;
// the engine's, the driver's and the libraries' English never: a Russian headline of its kind, the English on
// standard error.
TEST(ImportFailure, TheDatabasesRefusalsInTheOperatorsWords) {
  const std::string conflict =
      "другое рабочее место сейчас записывает те же лицевые счета (загружает файл или закрывает месяц). Ничего не "
      "записано; загрузите файл ещё раз, когда та работа закончится";
  struct Case {
    const char* what;
    std::shared_ptr<std::exception> error;
    std::string said;
    bool logged = false;  // the error's own text written to standard error
  };
  const Case cases[] = {
      {"deadlock", std::make_shared<sql::DbError>("deadlock\nupdate conflicts with concurrent update",
                                                  std::vector<long>{isc_deadlock, isc_update_conflict}, 0, false),
       conflict},
      {"lock conflict", std::make_shared<sql::DbError>("lock conflict on no wait transaction", isc_lock_conflict),
       conflict},
      {"month closed",
       std::make_shared<sql::DbError>("exception 1\nTV_MONTH_CLOSED\nМесяц закрыт", isc_except),
       "месяц сейчас закрывается на другом рабочем месте, запись в него запрещена. Когда закрытие закончится, "
       "войдите в программу заново и загрузите файл в новый месяц"},
      {"lost", std::make_shared<sql::DbError>("connection shutdown", isc_network_error, true),
       "связь с базой данных прервалась. Ничего не записано; загрузите файл ещё раз, когда связь восстановится"},
      {"other database error", std::make_shared<sql::DbError>("Значение \"x\" не является числом"),
       "Значение \"x\" не является числом"},
      {"not the database's", std::make_shared<std::runtime_error>("Месяц k0325 уже закрыт"), "Месяц k0325 уже закрыт"},
      {"the engine's truncation",
       std::make_shared<sql::DbError>("arithmetic exception, numeric overflow, or string truncation\nstring right "
                                      "truncation\nexpected length 10, actual 11",
                                      std::vector<long>{isc_arith_except, isc_string_truncation}, 0, false),
       "Текст длиннее, чем помещается в поле базы данных.", true},
      {"the engine's text without a code",
       std::make_shared<sql::DbError>(sql::ErrorFromStatus("Malformed string", std::vector<ISC_STATUS>{isc_arg_end})),
       "Ошибка базы данных.", true},
      {"the driver's text", std::make_shared<sql::DbError>(sql::DbError::FromLibrary("Null value fetched")),
       "Ошибка базы данных.", true},
      {"out of memory", std::make_shared<std::bad_alloc>(), "Не хватило памяти.", true},
      {"the operating system's",
       std::make_shared<std::filesystem::filesystem_error>(
           "cannot open", std::filesystem::path("/srv/plat.xlsx"),
           std::make_error_code(std::errc::permission_denied)),
       "Операционная система отказала в работе с файлом.", true},
      {"a fault of the program", std::make_shared<std::out_of_range>("vector::_M_range_check: __n >= this->size()"),
       "Внутренняя ошибка программы.", true},
      // The engine's full disk, named with the database's folder as the closing names it.
      {"a full disk",
       std::make_shared<sql::DbError>("I/O error during \"write\" operation for file \"/srv/tarvelon/DATA.FDB\"\n"
                                      "Error while trying to write to file\nNo space left on device",
                                      std::vector<long>{isc_io_error, isc_io_write_err}, ENOSPC, false),
       "недостаточно места на диске в папке /srv/tarvelon. Ничего не записано; освободите место и загрузите файл "
       "ещё раз",
       true},
  };
  data::Connections db;  // no database: the failures name what they are about
  for (const Case& k : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ImportFailureText(*k.error, db), k.said) << k.what;
    const std::string logged = testing::internal::GetCapturedStderr();
    if (k.logged) EXPECT_NE(logged.find(k.error->what()), std::string::npos) << k.what << ": " << logged;
    else EXPECT_EQ(logged, "") << k.what;
    EXPECT_EQ(IsMonthClosedRefusal(*k.error), std::string(k.what) == "month closed") << k.what;
  }
}

}  // namespace
}  // namespace tv::worker::test

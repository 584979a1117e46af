// The first load through job 41 on the panels' folder (three months, March 2025 open): workbooks
// generated here, chosen through the driver's dialog answers, and the rows checked by SQL.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "input_sheets.h"
#include "panel_fixture.h"
#include "platform/os/workstation_format.h"
#include "worker/input_workbook.h"

namespace tv::panels::test {
namespace {

using tv::test::AccountRow;
using tv::test::InputDay;
using tv::test::InputRow;

class FirstLoadJob : public PanelFixture {
 protected:
  FirstLoadJob() {
    const auto today = os::Today();
    clock = data::PeriodCode::FromMonth(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())))
                .Suffix();
    program.g.polzovatel = "Смирнова Е.В.";
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  std::string One(const std::string& statement) { return Sql(statement).at(0); }
  std::string Path(const std::string& name) { return (dir.Path() / name).string(); }

  // Runs the job on the file; returns the word it left.
  std::string Load(const std::string& name) {
    driver.Answer(name.empty() ? std::string() : Path(name));
    program.jobs.HandOver("41");
    driver.WaitIdle();
    const auto said = driver.Messages();
    return said.empty() ? std::string() : said.back();
  }
  std::vector<std::string> Board() {
    std::vector<std::string> lines;
    const int n = std::stoi(Show("Memo1", "LineCount"));
    for (int i = 0; i < n; ++i) lines.push_back(Show("Memo1", "Lines[" + std::to_string(i) + "]"));
    return lines;
  }
  std::string Kart() { return "KART" + clock; }

  // Three accounts of two settlements, one of them a legal entity with its flat "0".
  void WriteAccounts(const std::string& name = "ls.xlsx") {
    InputRow legal = AccountRow("1003", "ООО Ромашка", "Берёзовка", "Садовая", "7", "0", "1");
    legal[11] = std::string("ООО \"Ромашка\"");
    legal[12] = std::string("Берёзовка, Садовая 7");
    legal[13] = std::string("7701234567");
    legal[18] = std::string("Д-15");
    InputRow first = AccountRow("1001", "Иванов Иван", "Сосновка", "Лесная", "12", "3", "2");
    first[8] = std::string("89001112233");
    first[9] = std::string("Участок 1");
    first[10] = std::string("Петрова Анна");
    first[17] = InputDay{1970, 5, 17};
    first[21] = InputDay{2020, 1, 15};
    tv::test::WriteInputSheet(dir.Path() / name, tv::test::AccountHeaders(),
                              {first, AccountRow("1002", "Петров Пётр", "Сосновка", "лесная", "14", "", "1"), legal});
  }

  std::string clock;  // MMYY of the clock's month
};

TEST_F(FirstLoadJob, TheAccountsWorkbookMakesTheClockMonthAndLoadsItsAccounts) {
  WriteAccounts();
  EXPECT_EQ(Load("ls.xlsx"), "1Загружено 3, пропущено 0. Создан месяц k" + clock);
  EXPECT_EQ(One("select per from period where id = (select max(id) from period)"), "k" + clock);
  EXPECT_EQ(One("select id from period where per = 'k" + clock + "'"), "4");
  EXPECT_EQ(Sql("select ID, KOD, N_DU, NAME, ADR, NP, KOD_UL, DOM, KORP, KV, N_TEL, K_CHEL, DATA_N, DATA_R, UF, DOMI, "
                "ULI, NPI, KVI, GRAF from " + Kart() + " order by KOD"),
            (std::vector<std::string>{
                "1\t1001\t1\tИванов Иван\tСосновка ул.Лесная д.12 кв.3\t1\t1\t12\t\t3\t89001112233\t2\t01." +
                    clock.substr(0, 2) + ".20" + clock.substr(2) + "\t17.05.1970\tФиз. Лицо\t12\tЛесная\tСосновка\t3"
                    "\t0,0,0,0,0,0,0,0,0,0,0,0,",
                "2\t1002\t1\tПетров Пётр\tСосновка ул.лесная д.14\t1\t1\t14\t\t\t\t1\t01." + clock.substr(0, 2) +
                    ".20" + clock.substr(2) + "\t\tФиз. Лицо\t14\tлесная\tСосновка\t0\t0,0,0,0,0,0,0,0,0,0,0,0,",
                "3\t1003\t1\tООО Ромашка\tБерёзовка ул.Садовая д.7\t2\t2\t7\t\t\t\t1\t01." + clock.substr(0, 2) +
                    ".20" + clock.substr(2) + "\t\tЮр. Лицо\t7\tСадовая\tБерёзовка\t0\t0,0,0,0,0,0,0,0,0,0,0,0,"}));
  EXPECT_EQ(Sql("select UNAME, UNAMEALL, UADRES, INN, DOG from " + Kart() + " where KOD = '1003'"),
            (std::vector<std::string>{"ООО \"Ромашка\"\tООО \"Ромашка\"\tБерёзовка, Садовая 7\t7701234567\tД-15"}));
  // The books took the names once, "лесная" found as "Лесная" in its own settlement.
  EXPECT_EQ(Sql("select id, name from np order by id"), (std::vector<std::string>{"1\tСосновка", "2\tБерёзовка"}));
  EXPECT_EQ(Sql("select id, kod, punkt, name from ulic order by id"),
            (std::vector<std::string>{"1\t1\t1\tЛесная", "2\t2\t2\tСадовая"}));
  EXPECT_EQ(Sql("select r.name, k.name from " + Kart() + " a join route r on cast(r.id as varchar(11)) = a.raute join kont k on "
                "cast(k.id as varchar(11)) = a.kont"),
            (std::vector<std::string>{"Участок 1\tПетрова Анна"}));
  // The screen shows the new month with its accounts and the books with the new rows.
  EXPECT_EQ(SelectedMonth(), "k" + clock);
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 3);
  EXPECT_EQ(program.tables.kartdMemTable.RecordCount(), 3);
  EXPECT_EQ(program.tables.UlMemTable.RecordCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ls (ошибки).xlsx"));
}

TEST_F(FirstLoadJob, ABadRowIsSkippedWithItsReasonInColumn20AndTheFirstEmptyRowEndsTheLoad) {
  std::vector<InputRow> rows;
  for (int i = 1; i <= 8; ++i)
    rows.push_back(AccountRow(std::to_string(2000 + i), "Жилец " + std::to_string(i), "Сосновка", "Лесная",
                              std::to_string(i), "", "1"));
  rows[3] = AccountRow("2004", "", "Сосновка", "Лесная", "4", "", "1");  // sheet row 5: no holder
  rows[4] = AccountRow("2005", "Жилец 5", "Сосновка", "Лесная", "12а", "", "1");
  rows[5] = AccountRow("2006", "Жилец 6", "Сосновка", "Лесная", "6", "1б", "1");
  rows[6] = AccountRow("", "", "", "", "", "", "");  // ends the load: row 9 is never read
  tv::test::WriteInputSheet(dir.Path() / "abonents_ls.xlsx", tv::test::AccountHeaders(), rows);

  EXPECT_EQ(Load("abonents_ls.xlsx"), "1Загружено 3, пропущено 3. Создан месяц k" + clock);
  EXPECT_EQ(Sql("select KOD from " + Kart() + " order by KOD"), (std::vector<std::string>{"2001", "2002", "2003"}));
  const std::vector<std::string> board = Board();
  const std::vector<std::string> expected = {
      "Пропущены строки файла abonents_ls.xlsx:",
      "Строка 5: Пустое значение поля \"ФИО\" недопустимо!",
      "Строка 6: Номер дома \"12а\" не число",
      "Строка 7: Номер квартиры \"1б\" не число",
      "Причины записаны в столбец 20 копии " + Path("abonents_ls (ошибки).xlsx")};
  ASSERT_GE(board.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(board.end() - static_cast<long>(expected.size()), board.end()), expected);

  // The copy carries the reasons; the operator's own file is as it was.
  worker::InputWorkbook copy(dir.Path() / "abonents_ls (ошибки).xlsx");
  EXPECT_EQ(copy.Text(5, 20), "Пустое значение поля \"ФИО\" недопустимо!");
  EXPECT_EQ(copy.Text(6, 20), "Номер дома \"12а\" не число");
  EXPECT_EQ(copy.Text(4, 20), "");
  EXPECT_EQ(worker::InputWorkbook(dir.Path() / "abonents_ls.xlsx").Text(5, 20), "");
}

TEST_F(FirstLoadJob, TheSameAccountsTwiceAddNobodyAndKeepTheirStartDates) {
  WriteAccounts();
  Load("ls.xlsx");
  const std::string first_day = "01." + clock.substr(0, 2) + ".20" + clock.substr(2);
  // A new account starts with the month; column 22 is for the accounts already there.
  EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " order by ID"),
            (std::vector<std::string>{"1\t1001\t" + first_day, "2\t1002\t" + first_day, "3\t1003\t" + first_day}));
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Load("ls.xlsx"), "1Загружено 0, пропущено 0, уже были: 3");
    // Only the account whose column 22 holds a date takes it; the empty ones keep theirs.
    EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " order by ID"),
              (std::vector<std::string>{"1\t1001\t15.01.2020", "2\t1002\t" + first_day, "3\t1003\t" + first_day}));
  }
  EXPECT_EQ(One("select count(*) from period"), "4");
}

TEST_F(FirstLoadJob, ANewAccountTakesTheIdAfterTheLargestAndAStartDateOnlyFromADate) {
  WriteAccounts();
  Load("ls.xlsx");
  // An account the operator added with a large id meanwhile.
  Sql("insert into " + Kart() + " (ID, KOD, DATA_N) values ('200001', '5000', '01.02.2021')");
  InputRow changed = AccountRow("1002", "Петров Пётр", "Сосновка", "Лесная", "14", "", "1");
  changed[21] = InputDay{2019, 3, 1};
  InputRow kept = AccountRow("5000", "Новиков", "Сосновка", "Лесная", "1", "", "1");
  tv::test::WriteInputSheet(dir.Path() / "more ls.xlsx", tv::test::AccountHeaders(),
                            {changed, kept, AccountRow("1004", "Новый", "Ивановка", "Мира", "2", "5", "3")});
  EXPECT_EQ(Load("more ls.xlsx"), "1Загружено 1, пропущено 0, уже были: 2");
  EXPECT_EQ(Sql("select ID, KOD, DATA_N from " + Kart() + " where KOD in ('1002', '5000', '1004') order by KOD"),
            (std::vector<std::string>{"2\t1002\t01.03.2019", "200002\t1004\t01." + clock.substr(0, 2) + ".20" +
                                                                 clock.substr(2),
                                      "200001\t5000\t01.02.2021"}));
}

TEST_F(FirstLoadJob, TheKindIsTakenFromTheFilesOwnName) {
  std::filesystem::create_directory(dir.Path() / "ls.xlsx.d");
  WriteAccounts("ls.xlsx.d/abonents.xlsx");
  EXPECT_EQ(Load("ls.xlsx.d/abonents.xlsx"),
            "1Файл abonents.xlsx не загружен: его имя должно содержать ls.xlsx, plat.xlsx, pribor.xlsx, nach.xlsx "
            "или saldo.xlsx");
  EXPECT_EQ(One("select count(*) from period"), "3");
  // A cancelled dialog ends the job without a word.
  EXPECT_EQ(Load(""), "");
}

}  // namespace
}  // namespace tv::panels::test

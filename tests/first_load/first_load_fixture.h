#pragma once
// The first load through job 41 on the panels' folder (three months, March 2025 open): workbooks generated
// here, chosen through the driver's dialog answers, the job's words, the board and the rows read back by SQL.

#include <string>
#include <vector>

#include "data/period_code.h"
#include "input_sheets.h"
#include "panel_fixture.h"
#include "platform/os/workstation_format.h"

namespace tv::panels::test {

using tv::test::AccountRow;
using tv::test::InputCell;
using tv::test::InputDay;
using tv::test::InputRow;
using tv::test::InputShown;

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

  // Cold water charged to account 1001 by its norm, as the charges' workbook gives it.
  static InputRow ColdWater() {
    InputRow charge(12);
    charge[0] = std::string("1001");
    charge[1] = std::string("Холодная вода");
    charge[2] = std::string("Норма ХВС");
    charge[3] = 45.5;
    charge[4] = 4.2;
    charge[5] = std::string("1");
    charge[10] = InputDay{2021, 2, 1};
    return charge;
  }
  // The kitchen meter of account 1001 as the meters' workbook gives it, its reading's date left empty.
  static InputRow KitchenMeter() {
    InputRow meter(12);
    meter[0] = std::string("1001");
    meter[1] = std::string("СВ-15");
    meter[2] = std::string("Кухня");
    meter[3] = InputDay{2020, 6, 1};
    meter[4] = InputDay{2026, 6, 1};
    meter[5] = 10.0;
    meter[6] = std::string("12,5");
    meter[7] = std::string("N-77");
    return meter;
  }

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

}  // namespace tv::panels::test

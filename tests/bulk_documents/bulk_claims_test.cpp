// Pre-court claims in bulk (job 18): item 2104 of the individuals' menu prints a claim for every debtor of
// the selection above 3000 without a mark or with the notice mark, one page each, in one print job read
// back from a CUPS queue of the test's own; the marks and chronology rows are checked in the database,
// and an older month and a selection naming nothing are refused with nothing printed or marked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bulk_month.h"
#include "work_file.h"
#include "platform/os/workstation_format.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::panels::test {
namespace {

class BulkClaims : public BulkMonth {
 protected:
  BulkClaims() {
    std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / "preds.xlsx", dir.Path() / "preds.xlsx");
    // 1005 exactly at 3000: no claim; 1006 marked "Извещение." a kopeck above: a second claim; 1007 in court:
    // none; 1008 without a birth date: a claim with the line to fill in; 1009 above 3000 now but in credit at
    // the month's start: no debt to claim at that date. A claim's sum is the debt at the month's start (the
    // balance rows), which the card's claim panel offers, not the balance now.
    const char* debtors[] = {
        "('5', '1005', 'Орлов Олег', 'Сосновка, Лесная 5-1', '1', 3000, 'Физ. Лицо', 'Сосновка', 'Лесная', 5, 1, '', "
        "'01.01.1980')",
        "('6', '1006', 'Зайцев Захар', 'Сосновка, Лесная 6-1', '1', 3000.01, 'Физ. Лицо', 'Сосновка', 'Лесная', 6, 1, "
        "'Извещение.', '02.02.1981')",
        "('7', '1007', 'Волков Вадим', 'Сосновка, Лесная 7-1', '1', 5000, 'Физ. Лицо', 'Сосновка', 'Лесная', 7, 1, "
        "'В суде.', '03.03.1982')",
        "('8', '1008', 'Гусев Глеб', 'Сосновка, Лесная 8-1', '1', 4261.1, 'Физ. Лицо', 'Сосновка', 'Лесная', 8, 1, "
        "'', '')",
        "('9', '1009', 'Лебедев Лев', 'Сосновка, Лесная 9-1', '1', 3500, 'Физ. Лицо', 'Сосновка', 'Лесная', 9, 1, '', "
        "'04.04.1984')",
    };
    for (const char* d : debtors)
      Sql(std::string("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, SALDO, UF, NPI, ULI, DOMI, KVI, SOOD, "
                      "DATA_R) values ") +
          d);
    Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('6', 0, 2500.5, '1', '1')");
    Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('8', 0, 1216.21, '1', '1')");
    Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('8', 0, 1000, '2', '2')");
    Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('9', 0, 150.25, '1', '1')");
    Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('9', 0, -150.25, '2', '2')");
    auto rows = program.db.PassTable.Open({"select * from KART0325", {}});
    program.tables.KartMemTable.LoadFrom(*rows);
  }
  std::string Marks() {
    std::string all;
    for (const std::string& row : Sql("select kod, sood from KART0325 order by kod")) all += row + "\n";
    return all;
  }
  std::vector<std::string> Chronology() { return Sql("select id, oper, dei from NEW_TABLE order by id"); }

  static constexpr const char* kClaims = "key Down x11\nkey Enter\nwait idle\nmessages\n";
  tv::test::PrivateCups cups;
};

TEST_F(BulkClaims, EveryDebtorGetsAClaimPageInOneJobAndIsMarked) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  const std::string before = Marks();
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + kClaims), "");
  const auto memo = program.form.Memo1.Lines();
  ASSERT_GE(memo.size(), 2u);
  EXPECT_EQ(memo[memo.size() - 2], "Лицевой счет 1009: долга на 01.03.2025 нет, претензия не печатается");
  EXPECT_EQ(memo.back(), "Предсудебных претензий: 2");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  EXPECT_EQ(tv::test::PdfPages(cups.Output()), 2);
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
  const std::string text = tv::test::PdfText(cups.Output());
  const size_t second_page = text.find('\f');
  ASSERT_NE(second_page, std::string::npos) << text;
  const std::string pages[] = {text.substr(0, second_page), text.substr(second_page + 1)};
  EXPECT_NE(pages[0].find("Лицевой счет: 1006"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("2500,50"), std::string::npos) << pages[0];
  EXPECT_EQ(pages[0].find("3000,01"), std::string::npos) << "the balance now is not the debt on 01.03";
  EXPECT_NE(pages[1].find("2216,21"), std::string::npos) << pages[1];
  EXPECT_EQ(pages[1].find("4261,10"), std::string::npos) << "the balance now is not the debt on 01.03";
  EXPECT_NE(pages[1].find("Лицевой счет: 1008"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("Уважаемый(ая) Гусев Глеб"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("холодное водоснабжение, водоотведение."), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find(std::string(28, '_')), std::string::npos) << "no birth date: the line to fill in";

  std::string after = before;
  for (const char* kod : {"1008"}) {
    const std::string line = std::string(kod) + "\t\n";
    after.replace(after.find(line), line.size(), std::string(kod) + "\tИзвещение.\n");
  }
  EXPECT_EQ(Marks(), after) << "1006 keeps its mark, the others (1009 too) are untouched";
  const std::string today = os::FormatShortDate(os::Today());
  EXPECT_EQ(Sql("select id, dat, oper, dei from NEW_TABLE order by id"),
            (std::vector<std::string>{"6\t" + today + "\tСмирнова\tИзвещение о задолженности в сумме 2500,50",
                                      "8\t" + today + "\tСмирнова\tИзвещение о задолженности в сумме 2216,21"}));
}

// Refused runs print and mark nothing.
TEST_F(BulkClaims, AControllerNoBookHasIsRefusedInsteadOfSelectingEveryDebtor) {
  const std::string before = Marks();
  ASSERT_EQ(Run(kIndividualsMenu), "");
  program.form.Edit90.SetText("Никто Такой");
  EXPECT_EQ(Run(kClaims), "1В справочнике не найдено: Контролёр \"Никто Такой\"\n");
  EXPECT_EQ(Marks(), before);
  EXPECT_TRUE(Chronology().empty());
}

// February's debtor list heads its balances as owed on the 1st of March, the day the closing carried them
// into March's opening rows; the claims made in March state that opening as the debt on the 1st of March.
// For each account on both, the two documents state one debt at one date.
TEST_F(BulkClaims, TheDebtorListAndTheClaimStateOneDebtAtOneDate) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / "sdol.xlsx", dir.Path() / "sdol.xlsx");
  // February's balances of 1006 and 1008, as March's opening rows hold them.
  for (const char* a : {"('6', '1006', 'Зайцев Захар', 'Сосновка, Лесная 6-1', '1', 2500.5, 'Физ. Лицо', 'Сосновка', "
                        "'Лесная', 6, 1, '', '02.02.1981')",
                        "('8', '1008', 'Гусев Глеб', 'Сосновка, Лесная 8-1', '1', 2216.21, 'Физ. Лицо', 'Сосновка', "
                        "'Лесная', 8, 1, '', '')"})
    Sql(std::string("insert into KART0225 (ID, KOD, NAME, ADR, K_CHEL, SALDO, UF, NPI, ULI, DOMI, KVI, SOOD, DATA_R) "
                    "values ") +
        a);
  program.g.rejimprint = 1;  // the list to its work file
  ASSERT_EQ(Run(std::string(kIndividuals) + "type 02.2025\nkey Right\nkey Down x4\nkey Enter\nkey Backspace\n"
                "type 2000\nkey Enter\nwait idle\nmessages\n"),
            "");
  WorkFileReader work_file;
  office::Worksheet& list = work_file.Read(dir.Path());
  const std::string heading = list.Cells(5, 5).Text();
  ASSERT_TRUE(heading.starts_with("К оплате на\n")) << heading;
  const auto on = os::ParseShortDate(heading.substr(heading.find('\n') + 1));
  ASSERT_TRUE(on.has_value()) << heading;
  std::vector<std::pair<std::string, std::string>> listed;  // account number, debt
  for (int r = 7; r <= 8; ++r) {
    const std::string holder = list.Cells(r, 2).Text();
    const size_t kod = holder.find("Лицевой счет: ") + std::string("Лицевой счет: ").size();
    listed.emplace_back(holder.substr(kod, holder.find('\n', kod) - kod), list.Cells(r, 5).Text());
  }
  ASSERT_EQ(listed.size(), 2u);

  program.g.focus = "1";
  program.form.Edit2.SetFocus();
  ASSERT_EQ(Run(std::string(kIndividuals) + "type 03.2025\nkey Right\n" + kClaims), "");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  const std::string text = tv::test::PdfText(cups.Output());
  std::vector<std::string> pages;
  for (size_t start = 0, end; start <= text.size(); start = end + 1) {
    end = std::min(text.find('\f', start), text.size());
    pages.push_back(text.substr(start, end - start));
  }
  for (const auto& [kod, debt] : listed) {
    SCOPED_TRACE(kod);
    const auto page = std::find_if(pages.begin(), pages.end(),
                                   [&](const std::string& p) { return p.find("Лицевой счет: " + kod) != std::string::npos; });
    ASSERT_NE(page, pages.end()) << text;
    std::string flat;  // the page's words one blank apart
    for (char c : *page) {
      const bool blank = c == ' ' || c == '\n';
      if (!blank) flat += c;
      else if (!flat.empty() && flat.back() != ' ') flat += ' ';
    }
    EXPECT_NE(flat.find(debt + " на " + os::FormatShortDate(*on) + "г."), std::string::npos) << flat;
  }
}

TEST_F(BulkClaims, AnOlderMonthIsRefused) {
  const std::string before = Marks();
  SelectMonth("k0225");
  EXPECT_EQ(Run(std::string(kIndividualsMenu) + kClaims), "1В данном периоде редактирование запрещено!\n");
  EXPECT_EQ(Marks(), before);
  EXPECT_TRUE(Chronology().empty());
}

}  // namespace
}  // namespace tv::panels::test

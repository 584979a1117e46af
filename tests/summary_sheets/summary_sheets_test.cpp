// The month's summary sheets handed over from their panels on a small month (March 2025, February before
// it), in preview mode so that no printer is needed. The work file buf.xls is read back through the
// workbook engine, and every line's cells are compared with what SQL over the same month's tables and the
// same selection gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "memtable/rows.h"
#include "panel_fixture.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "program/document_output.h"
#include "support/long_text.h"
#include "support/temp_dir.h"
#include "work_file.h"
#include "support/xlsx_cells.h"

namespace tv::panels::test {
namespace {

constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

struct Account {
  const char* id;
  const char* uf;
  const char* np;
  const char* raion;
  double saldo;          // the month's closing balance
  double saldo_before;   // February's
};
// Individuals in four settlements and one that no settlement book row has (np 9); legal entities of the
// municipal budget (2), budget 5 and a budget the book lacks (99).
const Account kAccounts[] = {
    {"1", "Физ. Лицо", "1", "", 500, 400},   {"2", "Физ. Лицо", "1", "", -50, -10},
    {"3", "Физ. Лицо", "2", "", 60, 0},      {"4", "Физ. Лицо", "2", "", 0, 30},
    {"5", "Физ. Лицо", "3", "", 0, 50},      {"6", "Физ. Лицо", "9", "", 10, 0},
    {"7", "Физ. Лицо", "5", "", 0, 0},       {"8", "Физ. Лицо", "6", "", -40, 0},
    {"11", "Юр. Лицо", "1", "2", 0, 0},
    {"12", "Юр. Лицо", "2", "2", 0, 0},      {"13", "Юр. Лицо", "2", "99", 0, 0},
    {"14", "Юр. Лицо", "2", "5", 0, 0},
};

struct Charge {
  const char* id;
  const char* kind;
  double kol, summa;
};
const Charge kCharges[] = {
    // Сосновка: 300 for 10 of kind 1 and 100 for 5 of kind 2, then 100 of the service user's payments
    {"1", "1", 10, 300}, {"1", "2", 5, 100},
    // Берёзовка: kind 3 counts with kind 1 for individuals; account 4 has kind 2 alone
    {"3", "1", 4, 120}, {"3", "3", 2, 60}, {"4", "2", 3, 90},
    // Ивановка: paid exactly what was charged
    {"5", "1", 2, 50},
    {"6", "1", 1, 10},
    // Кедровка: charges that cancel out, with a payment of the service user
    {"7", "1", 1, 100}, {"7", "2", -1, -100},
    // legal entities: a kind-3 charge only in the closing balance; account 12 charged with no quantity
    {"11", "1", 10, 300}, {"11", "2", 5, 100}, {"11", "3", 1, 50}, {"12", "1", 0, 0}, {"13", "1", 2.5, 40},
};

struct Payment {
  const char* id;
  double summa;
  const char* kind;
  const char* user;
};
const Payment kPayments[] = {
    {"1", 100, "о", "Vned"}, {"1", 200, "о", "Иванова"}, {"2", 0, "о", "Иванова"}, {"2", -30, "к", "Иванова"},
    {"3", 120, "в", "Иванова"}, {"4", 90, "о", "Иванова"}, {"4", 15, "к", "Иванова"}, {"5", 50, "о", "Иванова"},
    {"7", 10, "о", "Vned"}, {"8", 40, "о", "Иванова"}, {"11", 250, "о", "Иванова"}, {"11", -20, "о", "Иванова"}, {"11", 30, "к", "Иванова"},
    {"11", 10, "о", "Vned"},
};

struct Meter {
  const char* id;
  const char* due;
};
// Due on the month's last day: not valid in the month; due the day after: valid.
// A due date that no calendar has is told and the meter left out.
const Meter kMeters[] = {{"1", "31.03.2025"}, {"2", "01.04.2025"}, {"3", "01.04.2025"}, {"5", "15.02.2025"},
                         {"6", "нет даты"}};

const std::vector<std::pair<const char*, double>> kBalanceRows = {{"1", 400}, {"2", -10}, {"11", 1000},
                                                                  {"11", -200}, {"12", 0}, {"14", 75}};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class SummarySheets : public PanelFixture {
 protected:
  SummarySheets() {
    for (const char* name : {"sved.xlsx", "real.xlsx", "real2.xlsx", "dbal.xlsx"})
      std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    for (const Account& a : kAccounts)
      for (const auto& [mm, saldo] : {std::pair{"0325", a.saldo}, {"0225", a.saldo_before}})
        Sql(std::string("insert into KART") + mm + " (ID, KOD, NAME, UF, NP, NPI, RAION, SALDO) values (" +
            Quote(a.id) + ", " + Quote(std::string("10") + a.id) + ", 'Абонент', " + Quote(a.uf) + ", " +
            Quote(a.np) + ", 'Нас. пункт', " + Quote(a.raion) + ", " + Number(saldo) + ")");
    for (const Charge& c : kCharges)
      Sql("insert into NACH0325 (ID, PR_NACH, KOL, SUMMA) values (" + Quote(c.id) + ", " + Quote(c.kind) + ", " +
          Number(c.kol) + ", " + Number(c.summa) + ")");
    for (const Payment& pay : kPayments)
      Sql("insert into PLAT0325 (ID, SUMMA, PR_SUB, RAB_M) values (" + Quote(pay.id) + ", " + Number(pay.summa) +
          ", " + Quote(pay.kind) + ", " + Quote(pay.user) + ")");
    for (const Meter& m : kMeters)
      Sql("insert into COUNTS0325 (ID, VM_DK) values (" + Quote(m.id) + ", " + Quote(m.due) + ")");
    for (const auto& [id, summa] : kBalanceRows)
      Sql("insert into SALDO0325 (ID, SUMMA, PR_NACH) values (" + Quote(id) + ", " + Number(summa) + ", '1')");
    tv::testing::Load(program.tables.NPMemTable, {{"ID", F}, {"NAME", T}},
                      {{1.0, "Сосновка"}, {2.0, "Берёзовка"}, {3.0, "Ивановка"}, {4.0, "Пустошь"}, {5.0, "Кедровка"},
                       {6.0, "Дубки"}});
    tv::testing::Load(program.tables.lastMemTable,
                      {{"PRED", T}, {"DIR", T}, {"FIODIR", T}, {"GBUH", T}, {"FABO", T}},
                      {{"МУП Водоканал", "Директор", "Орлов О.О.", "Белова Б.Б.", "Зуева З.З."}});
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  static std::string Number(double n) { return std::to_string(n); }

 public:
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  double Value(const std::string& statement) {
    const auto rows = Sql(statement);
    if (rows.empty() || rows[0] == "\\N") return 0;
    std::string text = rows[0];
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
  }


 protected:
  // The work file as the workbook engine reads it back, once LibreOffice has turned it into .xlsx again.
  office::Worksheet& WorkFile() {
    const auto xls = dir.Path() / program::kBufXls;
    EXPECT_TRUE(std::filesystem::exists(xls));
    const auto xlsx = back_.Path() / "buf.xlsx";
    office::LibreOffice::Shared().Convert(xls, xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }
  // The last work file read, for an independent reader.
  std::filesystem::path WorkFileXlsx() const { return back_.Path() / "buf.xlsx"; }

  // Runs a job from its panel's menu: keys in, then waits for the worker.
  std::string HandOver(const std::string& panel, const std::string& item) {
    return Run(panel + "key Right\n" + item + "key Enter\nwait idle\nmessages\n");
  }

 private:
  tv::test::TempDir back_;
  std::unique_ptr<office::Workbook> book_;
};

constexpr const char* kIndividualsPanel = "key Down\nkey Enter\n";
constexpr const char* kLegalPanel = "key Down x2\nkey Enter\n";

// A group of the sheet as SQL selects its accounts: k is the month's account table.
struct Group {
  std::string name;
  std::string accounts;  // condition on k
};

const std::vector<Group> kSettlements = {{"Сосновка", "k.np = '1'"},
                                         {"Берёзовка", "k.np = '2'"},
                                         {"Ивановка", "k.np = '3'"},
                                         {"Кедровка", "k.np = '5'"},
                                         {"Дубки", "k.np = '6'"},
                                         {"Прочие", "k.np not in ('1', '2', '3', '4', '5', '6')"}};

std::vector<Group> Budgets() {
  std::vector<Group> budgets;
  for (int i = 1; i <= 12; ++i)
    budgets.push_back({i == 2 ? "Муниципальный бюджет" : "Бюджет " + std::to_string(i),
                       "k.raion = '" + std::to_string(i) + "'"});
  budgets.push_back({"Прочие", "k.raion not in ('1','2','3','4','5','6','7','8','9','10','11','12')"});
  return budgets;
}

// SQL over the month's tables for the accounts of a selection and a group.
class MonthSql {
 public:
  MonthSql(SummarySheets& t, std::string mm, std::string selection) : t_(t), mm_(std::move(mm)), sel_(std::move(selection)) {}

  double Charges(const Group& g, const std::string& what, const std::string& kinds) {
    return t_.Value("select coalesce(sum(n." + what + "), 0) from NACH" + mm_ + " n join KART" + mm_ +
                    " k on k.id = n.id where " + sel_ + " and " + g.accounts + " and " + kinds);
  }
  double Payments(const Group& g, const std::string& which) {
    return t_.Value("select coalesce(sum(p.summa), 0) from PLAT" + mm_ + " p join KART" + mm_ +
                    " k on k.id = p.id where " + sel_ + " and " + g.accounts + " and " + which);
  }
  double Accounts(const Group& g, const std::string& which = "1 = 1", const std::string& kart = {}) {
    return t_.Value("select count(*) from KART" + (kart.empty() ? mm_ : kart) + " k where " + sel_ + " and " +
                    g.accounts + " and " + which);
  }
  double Balances(const Group& g, const std::string& sign, const std::string& kart) {
    return t_.Value("select coalesce(sum(k.saldo), 0) from KART" + kart + " k where " + sel_ + " and " + g.accounts +
                    " and k.saldo " + sign);
  }
  double BalanceRows(const Group& g, const std::string& sign) {
    return t_.Value("select coalesce(sum(s.summa), 0) from SALDO" + mm_ + " s join KART" + mm_ +
                    " k on k.id = s.id where " + sel_ + " and " + g.accounts + " and s.summa " + sign);
  }
  // The month's rows summed per account: opening balance rows plus charges less payments, by sign.
  double Closing(const Group& g, const std::string& sign) {
    return t_.Value("select coalesce(sum(b), 0) from (select (select coalesce(sum(s.summa), 0) from SALDO" + mm_ +
                    " s where s.id = k.id) + (select coalesce(sum(n.summa), 0) from NACH" + mm_ +
                    " n where n.id = k.id) - (select coalesce(sum(p.summa), 0) from PLAT" + mm_ +
                    " p where p.id = k.id) b from KART" + mm_ + " k where " + sel_ + " and " + g.accounts +
                    ") where b " + sign);
  }

 private:
  SummarySheets& t_;
  std::string mm_, sel_;
};

constexpr const char* kNotKind2 = "n.pr_nach <> '2'";
constexpr const char* kKind2 = "n.pr_nach = '2'";
constexpr const char* kVned = "p.rab_m = 'Vned'";
constexpr const char* kCorrection = "(p.summa < 0 or p.pr_sub in ('б', 'и', 'к', 'п', 'ф'))";
constexpr const char* kIndividualsSelection = "k.uf like 'Ф%'";
constexpr const char* kLegalSelection = "k.uf like 'Ю%'";

// The service user's payments shared in proportion to the amounts, the quantities at the average price.
struct Shares {
  double k1 = 0, k2 = 0, s1 = 0, s2 = 0;
};
Shares Share(double vned, double k1, double k2, double s1, double s2) {
  Shares d;
  if (vned == 0 || s1 + s2 == 0) return d;
  const double v = std::abs(vned);
  d.s1 = v * s1 / (s1 + s2);
  d.s2 = v * s2 / (s1 + s2);
  d.k1 = s1 != 0 ? d.s1 / (s1 / k1) : 0;
  d.k2 = s2 != 0 ? d.s2 / (s2 / k2) : 0;
  return d;
}

using Figures = std::vector<double>;

// The figures rounded as shown (decimals per column).
Figures Shown(Figures f, const std::vector<int>& decimals) {
  for (size_t c = 0; c < f.size(); ++c) f[c] = os::Round(f[c], decimals[c]);
  return f;
}

// Compares the lines from `first_row`, the total line (the signed sum of the lines unless `total` mends
// columns) and the signatures beneath.
void ExpectSheet(office::Worksheet& sheet, int first_row, const std::vector<std::pair<std::string, Figures>>& lines,
                 const std::vector<int>& decimals, const std::function<void(Figures&)>& total_fix = {}) {
  Figures total(decimals.size(), 0);
  int r = first_row;
  auto expect_row = [&](int row, const std::string& name, const Figures& f) {
    EXPECT_EQ(sheet.Cells(row, 2).Text(), name) << row;
    EXPECT_TRUE(sheet.Cells(row, 2).MergeCells()) << row;
    for (size_t c = 0; c < f.size(); ++c)
      EXPECT_EQ(sheet.Cells(row, 6 + static_cast<int>(c)).Text(),
                os::FormatFloat(decimals[c] == 3 ? "0.000" : "0.00", f[c]))
          << name << " column " << 6 + c;
  };
  for (const auto& [name, figures] : lines) {
    const Figures shown = Shown(figures, decimals);
    for (size_t c = 0; c < shown.size(); ++c) total[c] += shown[c];
    expect_row(r++, name, shown);
  }
  if (total_fix) total_fix(total);
  expect_row(r, "ВСЕГО:", Shown(total, decimals));
  EXPECT_EQ(sheet.Cells(r + 1, 2).Text(), "");
  EXPECT_EQ(sheet.Cells(r + 2, 2).Text(), "Директор __________________ Орлов О.О.");
  EXPECT_EQ(sheet.Cells(r + 4, 2).Text(), "Гл. бухгалтер __________________ Белова Б.Б.");
  EXPECT_EQ(sheet.Cells(r + 6, 2).Text(), "Начальник АБО __________________ Зуева З.З.");
}

void ExpectHeading(office::Worksheet& sheet, const std::string& title, const std::string& filter,
                   const std::string& caption) {
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "МУП Водоканал");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), title);
  EXPECT_EQ(sheet.Cells(4, 2).Text(), filter);
  EXPECT_EQ(sheet.Cells(5, 2).Text(), caption);
}

// The individuals' balance sheet of month mm: opening balances from the previous month's accounts, or
// the month's own balance rows when it is the first month (previous empty).
std::vector<std::pair<std::string, Figures>> IndividualsBalance(SummarySheets& t, const std::string& mm,
                                                                const std::string& previous) {
  MonthSql q(t, mm, kIndividualsSelection);
  std::vector<std::pair<std::string, Figures>> lines;
  for (const Group& g : kSettlements) {
    if (q.Accounts(g) == 0) continue;
    const double k1 = q.Charges(g, "kol", kNotKind2), k2 = q.Charges(g, "kol", kKind2);
    const double s1 = q.Charges(g, "summa", kNotKind2), s2 = q.Charges(g, "summa", kKind2);
    const Shares d = Share(q.Payments(g, kVned), k1, k2, s1, s2);
    const std::string own = std::string("p.rab_m <> 'Vned' and ");
    lines.push_back({g.name,
                     {previous.empty() ? q.BalanceRows(g, "> 0") : q.Balances(g, "> 0", previous),
                      previous.empty() ? q.BalanceRows(g, "<= 0") : q.Balances(g, "<= 0", previous), k1 - d.k1,
                      k2 - d.k2, s1 - d.s1, s2 - d.s2, q.Payments(g, own + kCorrection),
                      q.Payments(g, own + "not " + kCorrection), q.Balances(g, "> 0", mm), q.Balances(g, "<= 0", mm)}});
  }
  return lines;
}

TEST_F(SummarySheets, IndividualsBalanceSheetAgreesWithTheMonth) {
  // A card left the screen's accounts on one account: the sheet reads the month on its own.
  program.tables.KartMemTable.SetFilter("id='7'");
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(HandOver(kIndividualsPanel, "key Down x3\n"),
            "1Кедровка: платежи Vned (10,00) не вычтены из начислений: начисления в сумме равны нулю\n");
  const auto lines = IndividualsBalance(*this, "0325", "0225");
  // The service user's 100 against 300 and 100: 225 and 75 left, 7.5 and 3.75 of the quantities.
  EXPECT_DOUBLE_EQ(lines[0].second[4], 225);
  EXPECT_DOUBLE_EQ(lines[0].second[3], 3.75);
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Итоговая ведомость за Март 2025", "", "Населенный пункт");
  ExpectSheet(sheet, 7, lines, std::vector<int>(10, 2));
  // A payment of exactly 0 is an ordinary payment; Сосновка's 200 and 0 and nothing of the service user.
  EXPECT_EQ(sheet.Cells(7, 13).Text(), "200,00");
  EXPECT_EQ(sheet.Cells(7, 12).Text(), "-30,00");
  EXPECT_EQ(program.tables.KartMemTable.Filter(), "id='7'");
  EXPECT_TRUE(program.tables.KartMemTable.Filtered());
  EXPECT_EQ(SelectedMonth(), "k0325");
}

TEST_F(SummarySheets, BalanceSheetOfAnOlderMonthIsThatMonthsOwn) {
  // February: its own accounts and balances, November's accounts (none) for the opening balances.
  EXPECT_EQ(Run(std::string(kIndividualsPanel) + "type 02.2025\nkey Right\nkey Down x3\nkey Enter\nwait idle\n"
                "messages\n"),
            "");
  EXPECT_EQ(SelectedMonth(), "k0225");
  const auto lines = IndividualsBalance(*this, "0225", "1124");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_DOUBLE_EQ(lines[0].second[8], 400);
  ExpectSheet(WorkFile(), 7, lines, std::vector<int>(10, 2));
}

TEST_F(SummarySheets, BalanceSheetOfTheFirstMonthOpensWithItsBalanceRows) {
  for (const char* statement :
       {"insert into KART1124 (ID, UF, NP, SALDO) values ('1', 'Физ. Лицо', '1', 55)",
        "insert into KART1124 (ID, UF, NP, SALDO) values ('3', 'Физ. Лицо', '2', -5)",
        "insert into SALDO1124 (ID, SUMMA) values ('1', 70)", "insert into SALDO1124 (ID, SUMMA) values ('1', -20)",
        "insert into SALDO1124 (ID, SUMMA) values ('3', 15)"})
    Sql(statement);
  EXPECT_EQ(Run(std::string(kIndividualsPanel) + "type 11.2024\nkey Right\nkey Down x3\nkey Enter\nwait idle\n"
                "messages\n"),
            "");
  const auto lines = IndividualsBalance(*this, "1124", "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].second[0], 70);
  EXPECT_DOUBLE_EQ(lines[0].second[1], -20);
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Итоговая ведомость за Ноябрь 2024", "", "Населенный пункт");
  ExpectSheet(sheet, 7, lines, std::vector<int>(10, 2));
}

TEST_F(SummarySheets, LegalBalanceSheetListsEveryBudgetAndTheOthers) {
  EXPECT_EQ(HandOver(kLegalPanel, "key Down x3\n"), "");
  MonthSql q(*this, "0325", kLegalSelection);
  std::vector<std::pair<std::string, Figures>> lines;
  for (const Group& g : Budgets())
    lines.push_back({g.name,
                     {q.BalanceRows(g, "> 0"), q.BalanceRows(g, "<= 0"), q.Charges(g, "kol", "n.pr_nach = '1'"),
                      q.Charges(g, "kol", kKind2), q.Charges(g, "summa", "n.pr_nach = '1'"),
                      q.Charges(g, "summa", kKind2), q.Payments(g, kCorrection),
                      q.Payments(g, std::string("not ") + kCorrection), q.Closing(g, "> 0"), q.Closing(g, "<= 0")}});
  // The municipal budget closes at 1000 - 200 + 450 - 270: the kind-3 charge is in, the service user's too.
  EXPECT_DOUBLE_EQ(lines[1].second[8], 980);
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Итоговая ведомость за Март 2025", "", "Бюджет");
  ExpectSheet(sheet, 7, lines, {2, 2, 3, 3, 2, 2, 2, 2, 2, 2});
}

TEST_F(SummarySheets, IndividualsRealisationTakesTheServiceUsersShareOff) {
  EXPECT_EQ(HandOver(kIndividualsPanel, "key Down x2\n"),
            "1Кедровка: платежи Vned (10,00) не вычтены из начислений: начисления в сумме равны нулю\n");
  MonthSql q(*this, "0325", kIndividualsSelection);
  std::vector<std::pair<std::string, Figures>> lines;
  double positive_rows = 0;
  for (const Group& g : kSettlements) {
    const double k1 = q.Charges(g, "kol", kNotKind2), k2 = q.Charges(g, "kol", kKind2);
    const double s1 = q.Charges(g, "summa", kNotKind2), s2 = q.Charges(g, "summa", kKind2);
    const Shares d = Share(q.Payments(g, kVned), k1, k2, s1, s2);
    const double rows = q.Charges(g, "kol * 0 + 1", std::string(kNotKind2) + " and n.kol > 0");
    positive_rows += rows;
    const Figures shown = Shown({k1 - d.k1, k2 - d.k2, s1 - d.s1, s2 - d.s2}, {2, 2, 2, 2});
    lines.push_back({g.name, {shown[0], shown[1], shown[2], shown[3], rows * 100 / q.Accounts(g), shown[2] + shown[3]}});
  }
  const double month_accounts = Value("select count(*) from KART0325");
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Фактическая реализация за Март 2025", "", "Населенный пункт");
  // The total's share is taken of every account of the month, legal entities included.
  ExpectSheet(sheet, 7, lines, std::vector<int>(6, 2),
              [&](Figures& total) { total[4] = positive_rows * 100 / month_accounts; });
  EXPECT_EQ(sheet.Cells(7, 8).Text(), "225,00");
  EXPECT_EQ(sheet.Cells(7, 7).Text(), "3,75");
  EXPECT_EQ(sheet.Cells(5, 10).Text(), "С потреблением, %") << "column 10 is the share of rows with consumption";
}

TEST_F(SummarySheets, LegalRealisationCountsAccountsWithoutConsumption) {
  EXPECT_EQ(HandOver(kLegalPanel, "key Down x2\n"), "");
  MonthSql q(*this, "0325", kLegalSelection);
  const std::string charged = "exists (select 1 from NACH0325 n where n.id = k.id)";
  const std::string idle = charged + " and not exists (select 1 from NACH0325 n where n.id = k.id and n.kol <> 0)";
  std::vector<std::pair<std::string, Figures>> lines;
  double all_counted = 0, all_idle = 0;
  for (const Group& g : Budgets()) {
    const double counted = q.Accounts(g, charged), idle_accounts = q.Accounts(g, idle);
    all_counted += counted;
    all_idle += idle_accounts;
    const Figures shown = Shown({q.Charges(g, "kol", "n.pr_nach = '1'"), q.Charges(g, "kol", kKind2),
                                 q.Charges(g, "summa", "n.pr_nach = '1'"), q.Charges(g, "summa", kKind2)},
                                {3, 3, 2, 2});
    lines.push_back({g.name,
                     {shown[0], shown[1], shown[2], shown[3], counted == 0 ? 0 : idle_accounts * 100 / counted,
                      shown[2] + shown[3]}});
  }
  EXPECT_DOUBLE_EQ(lines[1].second[4], 50) << "account 12 charged nothing of its quantity";
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Фактическая реализация за Март 2025", "", "Бюджет");
  ExpectSheet(sheet, 7, lines, {3, 3, 2, 2, 2, 2},
              [&](Figures& total) { total[4] = all_idle * 100 / all_counted; });
  EXPECT_EQ(sheet.Cells(5, 10).Text(), "Без потребления, %");
}

TEST_F(SummarySheets, AnIndependentReaderFindsTheSheetsFiguresAsNumbers) {
  EXPECT_EQ(HandOver(kLegalPanel, "key Down x2\n"), "");
  office::Worksheet& sheet = WorkFile();
  const auto cells = tv::test::XlsxCells(WorkFileXlsx());
  int figures = 0;
  for (int row = 7; !sheet.Cells(row - 1, 2).Text().starts_with("ВСЕГО"); ++row) {
    ASSERT_LT(row, 40) << "no total line";
    for (int col = 6; col <= 11; ++col) {
      const std::string address = office::CellName({row, col});
      ASSERT_TRUE(cells.contains(address)) << address;
      EXPECT_EQ(cells.at(address).kind, 'n') << address;
      EXPECT_TRUE(cells.at(address).format == "0.00" || cells.at(address).format == "0.000") << address;
      ++figures;
    }
    EXPECT_EQ(cells.at(office::CellName({row, 2})).kind, 's');
  }
  EXPECT_GT(figures, 6);
  EXPECT_EQ(cells.at("B3").kind, 's');
}

TEST_F(SummarySheets, MeterRealisationSplitsByAMeterValidAfterTheMonth) {
  // The first note on the notice panel, every one on the message board.
  EXPECT_EQ(HandOver(kIndividualsPanel, "key Down x8\n"),
            "1Лицевой счет 106: срок поверки прибора \"нет даты\" не читается, прибор не учтен\n");
  EXPECT_EQ(program.loop.Invoke([this] { return program.form.Memo1.Lines(); }),
            (std::vector<std::string>{
                "Лицевой счет 106: срок поверки прибора \"нет даты\" не читается, прибор не учтен",
                "Кедровка: платежи Vned (10,00) не вычтены из начислений: начисления в сумме равны нулю"}));
  MonthSql q(*this, "0325", kIndividualsSelection);
  const std::string metered =
      "exists (select 1 from COUNTS0325 c where c.id = k.id and case when c.vm_dk similar to "
      "'[0-9]{2}.[0-9]{2}.[0-9]{4}' then cast(substring(c.vm_dk from 7 for 4) || '-' || substring(c.vm_dk from 4 for 2) "
      "|| '-' || substring(c.vm_dk from 1 for 2) as date) end > date '2025-03-31')";
  std::vector<std::pair<std::string, Figures>> lines;
  for (const Group& g : kSettlements) {
    const Group with{g.name, g.accounts + " and " + metered}, without{g.name, g.accounts + " and not " + metered};
    const double mk1 = q.Charges(with, "kol", kNotKind2), mk2 = q.Charges(with, "kol", kKind2);
    const double ms1 = q.Charges(with, "summa", kNotKind2), ms2 = q.Charges(with, "summa", kKind2);
    const double ok1 = q.Charges(without, "kol", kNotKind2), ok2 = q.Charges(without, "kol", kKind2);
    const double os1 = q.Charges(without, "summa", kNotKind2), os2 = q.Charges(without, "summa", kKind2);
    const Shares d = Share(q.Payments(g, kVned), mk1 + ok1, mk2 + ok2, ms1 + os1, ms2 + os2);
    lines.push_back({g.name,
                     {mk1 - d.k1, mk2 - d.k2, ok1, ok2, ms1 - d.s1, ms2 - d.s2, os1, os2,
                      ms1 + ms2 + os1 + os2 - d.s1 - d.s2}});
  }
  // Account 1's meter is due on the 31st: Сосновка's charges are all unmetered, the share comes off the
  // metered columns all the same.
  EXPECT_DOUBLE_EQ(lines[0].second[2], 10);
  EXPECT_DOUBLE_EQ(lines[0].second[4], -75);
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Фактическая реализация за Март 2025", "", "Населенный пункт");
  ExpectSheet(sheet, 8, lines, std::vector<int>(9, 2));
}

// Column 13 of the imbalance: the uncovered part of the charges in percent, 0 without charges.
double Uncovered(const Figures& c) { return c[2] + c[3] == 0 ? 0 : 100 - (c[4] + c[5]) * 100 / (c[2] + c[3]); }

std::vector<std::pair<std::string, Figures>> Imbalance(SummarySheets& t, const std::string& selection,
                                                       const std::vector<Group>& groups) {
  MonthSql q(t, "0325", selection);
  const std::string kind2_account = "exists (select 1 from NACH0325 n2 where n2.id = k.id and n2.pr_nach = '2')";
  const std::string money = "p.rab_m <> 'Vned' and p.summa > 0 and p.pr_sub not in ('б', 'и', 'к', 'п', 'ф')";
  std::vector<std::pair<std::string, Figures>> lines;
  for (const Group& g : groups) {
    if (q.Accounts(g) == 0) continue;
    const Group kind2{g.name, g.accounts + " and " + kind2_account},
        others{g.name, g.accounts + " and not " + kind2_account};
    const Figures charged = Shown({q.Charges(g, "kol", kNotKind2), q.Charges(g, "kol", kKind2),
                                   q.Charges(g, "summa", kNotKind2), q.Charges(g, "summa", kKind2)},
                                  {2, 2, 2, 2});
    const double sss2 = q.Charges(kind2, "summa", "1 = 1");
    const double p = charged[3] == 0 || sss2 == 0 ? 0 : q.Charges(g, "summa", kKind2) * 100 / sss2;
    const double platop = q.Payments(kind2, money), platkor = q.Payments(others, money);
    const Shares d = Share(q.Payments(g, kVned), charged[0], charged[1], charged[2], charged[3]);
    Figures c = Shown({charged[0] - d.k1, charged[1] - d.k2, charged[2] - d.s1, charged[3] - d.s2,
                       platop - platop / 100 * p + platkor, platop / 100 * p, 0, 0},
                      std::vector<int>(8, 2));
    c[6] = c[2] + c[3] - c[4] - c[5];
    c[7] = Uncovered(c);
    lines.push_back({g.name, c});
  }
  return lines;
}

void ExpectImbalance(office::Worksheet& sheet, const std::vector<std::pair<std::string, Figures>>& lines) {
  // The total's column 13 is computed from the total's columns, not summed.
  ExpectSheet(sheet, 7, lines, std::vector<int>(8, 2),
              [](Figures& total) { total[7] = Uncovered(Shown(total, std::vector<int>(8, 2))); });
}

TEST_F(SummarySheets, ImbalanceSplitsPaymentsByTheSewerageShare) {
  EXPECT_EQ(HandOver(kIndividualsPanel, "key Down x9\n"),
            "1Кедровка: платежи Vned (10,00) не вычтены из начислений: начисления в сумме равны нулю\n");
  const auto lines = Imbalance(*this, kIndividualsSelection, kSettlements);
  // Ивановка paid what it was charged: nothing left uncovered. Дубки paid and was charged nothing: its
  // payment is over the charges, and no share of nothing is taken.
  EXPECT_DOUBLE_EQ(lines[2].second[6], 0);
  EXPECT_DOUBLE_EQ(lines[2].second[7], 0);
  ASSERT_EQ(lines[4].first, "Дубки");
  EXPECT_DOUBLE_EQ(lines[4].second[6], -40);
  EXPECT_DOUBLE_EQ(lines[4].second[7], 0);
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Дисбалансовая ведомость за Март 2025", "", "Населенный пункт");
  ExpectImbalance(sheet, lines);
}

TEST_F(SummarySheets, LegalImbalanceTakesTheLegalPanelsSettlement) {
  ASSERT_EQ(Run(kLegalPanel), "");
  program.loop.Invoke([this] {
    program.form.Edit62.SetText("Бер");
    program.form.Edit69.SetText("Сос");  // the individuals' field is not this sheet's
  });
  EXPECT_EQ(HandOver("", "key Down x7\n"), "");
  const auto lines = Imbalance(*this, std::string(kLegalSelection) + " and k.np = '2'", kSettlements);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "Берёзовка");
  office::Worksheet& sheet = WorkFile();
  ExpectHeading(sheet, "Дисбалансовая ведомость за Март 2025", "Фильтр:  Бер   ", "Населенный пункт");
  ExpectImbalance(sheet, lines);
}

TEST_F(SummarySheets, ASelectionThatMatchesNothingOpensNoWorkbook) {
  for (const char* item : {"key Down x3\n", "key Down x2\n", "key Down x8\n", "key Down x9\n"}) {
    EXPECT_EQ(Run(std::string(kIndividualsPanel) + "key Down x3\ntype Нет такого\nkey Right\n" + item +
                  "key Enter\nwait idle\nmessages\n"),
              "1По указанному фильтру лицевых счетов не найдено!\n")
        << item;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls)) << item;
    EXPECT_EQ(program.documents.Ap(), nullptr);
    program.g.focus = "1";
    program.form.Edit2.SetFocus();
  }
}

// Each sheet at the longest names its books and requisites hold and at real ones: settlements of 50
// letters, budgets of 100 and a real one of 54 ("Муниципальный бюджет Сосновского муниципального района"),
// the supplier's name of 200, the signatories' positions and names of 100 each. The work file's print is
// checked as it is read: the names wrap between words and their lines grow, nothing is cut, crosses a
// border or another text, or leaves the page.
struct LongSheet {
  const char* panel;
  const char* item;
};
class SheetsWithLongNames : public SummarySheets, public ::testing::WithParamInterface<LongSheet> {};

TEST_P(SheetsWithLongNames, PrintEveryNameWhole) {
  using tv::test::LongText;
  std::vector<std::vector<tv::Value>> budgets, settlements;
  for (int i = 1; i <= 12; ++i)
    budgets.push_back({double(i), LongText("Бюджет " + std::to_string(i) + " муниципального образования Сосновский "
                                           "муниципальный район Челябинской области ", 100)});
  budgets[1][1] = std::string("Муниципальный бюджет Сосновского муниципального района");
  for (int i = 1; i <= 6; ++i)
    settlements.push_back({double(i), LongText("Посёлок " + std::to_string(i) + " при железнодорожной станции Сосновка ", 50)});
  settlements[0][1] = std::string("Посёлок при железнодорожной станции Красноармейская");
  tv::testing::Load(program.tables.RaionMemTable, {{"ID", F}, {"NAME", T}}, budgets);
  tv::testing::Load(program.tables.NPMemTable, {{"ID", F}, {"NAME", T}}, settlements);
  tv::testing::Load(
      program.tables.lastMemTable, {{"PRED", T}, {"DIR", T}, {"FIODIR", T}, {"GBUH", T}, {"FABO", T}},
      {{LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200),
        LongText("Исполняющий обязанности генерального директора по общим вопросам ", 100),
        LongText("Константинопольская-Преображенская Александра Викторовна ", 100),
        LongText("Константинопольская Анастасия Владимировна ", 100),
        LongText("Преображенская-Константинопольская Ксения Петровна ", 100)}});
  HandOver(GetParam().panel, GetParam().item);
  panels::test::WorkFileReader reader;
  office::Worksheet& sheet = reader.Read(dir.Path());
  EXPECT_EQ(text::Length(sheet.Cells(2, 2).Text()), 200u);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetsWithLongNames,
                         ::testing::Values(LongSheet{kIndividualsPanel, "key Down x3\n"},  // balance
                                           LongSheet{kLegalPanel, "key Down x3\n"},
                                           LongSheet{kIndividualsPanel, "key Down x2\n"},  // realisation
                                           LongSheet{kLegalPanel, "key Down x2\n"},
                                           LongSheet{kIndividualsPanel, "key Down x8\n"},  // meter realisation
                                           LongSheet{kIndividualsPanel, "key Down x9\n"}));  // imbalance

}  // namespace
}  // namespace tv::panels::test

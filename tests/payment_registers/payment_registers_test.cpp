// The register of one payment kind (job 8, from the registers dialog), the payment register by day and
// kind (job 10) and the ledger of account 62.01 (job 25) on small months, in preview mode so that no
// printer is needed. The work file buf.xls is read back through the workbook engine and compared with
// what the month's own rows say.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "memtable/rows.h"
#include "panel_fixture.h"
#include "work_file.h"
#include "support/xlsx_cells.h"
#include "platform/office/styles.h"
#include "platform/office/workbook.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "program/document_output.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"

namespace tv::panels::test {
namespace {

struct Account {
  const char* id;
  const char* kod;
  const char* name;
  const char* street;
  const char* uf;
  const char* uname;
  const char* unameall;
  double saldo;
};

// Names counted in characters, not bytes: 35 and 36 Cyrillic letters.
const std::string kName35 = [] {
  std::string s;
  for (int i = 0; i < 35; ++i) s += "Ж";
  return s;
}();
const std::string kName36 = kName35 + "Ж";

struct Payment {
  const char* id;
  double summa;
  const char* dat;
  const char* pr_sub;
  const char* rab_m;
};

// March 2025: individuals on two streets and legal entities. Kinds: "о" Касса, "в" Сбербанк, "а" Контролер.
const Payment kPayments[] = {
    {"1", 500, "03.03.2025", "о", "Иванова"},
    {"1", 300, "05.03.2025", "о", "Иванова"},
    {"2", -100, "05.03.2025", "о", "Иванова"},
    {"2", 200, "05.03.2025", "о", "Vned"},      // the service user's: never counted
    {"2", 150, "20,03,2025", "в", "Петрова"},  // typed with commas: still the 20th
    {"3", 700, "05.03.2025", "о", "Иванова"},
    {"3", 50, "06.03.2025", "а", "Иванова"},   // the only payment of its kind, on the other street
    {"1", 40, "31.02.2025", "о", "Иванова"},   // no such day: skipped with a note
    {"1", 25, "10.04.2025", "о", "Иванова"},   // after the month
    {"8", 250, "10.03.2025", "о", "Иванова"},
    {"9", 100, "11.03.2025", "в", "Иванова"},
    {"9", -30, "12.03.2025", "в", "Иванова"},  // a refund lowers the payments
    {"11", 50, "12.03.2025", "о", "Vned"},
};

class PaymentRegisters : public PanelFixture {
 protected:
  PaymentRegisters() {
    for (const char* name : {"rs.xlsx", "ro.xlsx", "62.xlsx"})
      std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    const Account accounts[] = {
        {"1", "1001", "Иванов Иван", "Лесная", "Физ. Лицо", "", "", 0},
        {"2", "1002", "Петров Пётр", "Лесная", "Физ. Лицо", "", "", 0},
        {"3", "1003", "Сидоров Семён", "Мира", "Физ. Лицо", "", "", 0},
        // The closing balance as the charge computation keeps it: not the ledger's opening.
        {"8", "2001", "Директор", "Мира", "Юр. Лицо", "", "ООО Ромашка", 1150},
        {"9", "2002", "Директор", "Мира", "Юр. Лицо", kName35.c_str(), "", -470},
        {"10", "2003", "Директор", "Мира", "Юр. Лицо", kName36.c_str(), "", 0},
        {"11", "2004", "ИП Орлов", "Мира", "Юр. Лицо", "", "", 0},
    };
    for (const Account& a : accounts)
      Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, UF, UNAME, UNAMEALL, SALDO) values ('" +
          std::string(a.id) + "', '" + a.kod + "', '" + a.name + "', 'Сосновка, " + a.street + " " + a.id +
          "', 'Сосновка', '" + a.street + "', '" + a.uf + "', '" + a.uname + "', '" + a.unameall + "', " +
          std::to_string(a.saldo) + ")");
    for (const Payment& p : kPayments)
      Sql("insert into PLAT0325 (ID, SUMMA, DAT, PR_SUB, RAB_M) values ('" + std::string(p.id) + "', " +
          std::to_string(p.summa) + ", '" + p.dat + "', '" + p.pr_sub + "', '" + p.rab_m + "')");
    // Opening 1000 over two kinds, charges of 300 and 100: the issue's own example.
    for (auto [id, kind, summa] : {std::tuple{"8", "1", 700.0}, {"8", "2", 300.0}, {"9", "1", -500.0}, {"11", "1", 50.0}})
      Sql("insert into SALDO0325 (ID, PR_NACH, SUMMA) values ('" + std::string(id) + "', '" + kind + "', " +
          std::to_string(summa) + ")");
    for (auto [id, kind, summa] : {std::tuple{"8", "1", 300.0}, {"8", "2", 100.0}, {"9", "1", 100.0}, {"10", "3", 200.0}})
      Sql("insert into NACH0325 (ID, PR_NACH, SUMMA) values ('" + std::string(id) + "', '" + kind + "', " +
          std::to_string(summa) + ")");
    tv::testing::Load(program.tables.lastMemTable, {{"PRED", FieldType::Text}}, {{"МУП Водоканал"}});
    program.g.polzovatel = "Иванова И.И.";
    program.g.polzovateld = "Кассир";
    program.g.rejimprint = 1;  // preview: the work files without a printer
  }

  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }

  office::Worksheet& WorkFile() { return work_file_.Read(dir.Path()); }
  std::filesystem::path WorkFileXlsx() const { return work_file_.Xlsx(); }
  // The work file as printed, once WorkFile() has read it.
  std::filesystem::path WorkFilePdf() const { return work_file_.Xlsx().parent_path() / "buf.pdf"; }

  std::string HandOver(const std::string& keys) { return Run(keys + "wait idle\nmessages\n"); }
  void SetField(tv::form::Edit program::TForm1::*field, const std::string& text) {
    program.loop.Invoke([&] { (program.form.*field).SetText(text); });
  }
  std::vector<std::string> Notes() {
    return program.loop.Invoke([this] { return program.form.Memo1.Lines(); });
  }

  // The registers dialog from the individuals' menu, the first kind ("Касса") picked from its list, the
  // keyboard on the start of the range.
  static constexpr const char* kDialogOnFrom =
      "key Down\nkey Enter\nkey Right\nkey Enter\nkey Enter\nkey Down\nkey Enter\n";
  static constexpr const char* kPaymentRegister = "key Down\nkey Enter\nkey Right\nkey Down x7\nkey Enter\n";
  static constexpr const char* kLedger = "key Down x2\nkey Enter\nkey Right\nkey Enter\n";

 private:
  WorkFileReader work_file_;
};

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
    out.push_back(row.substr(start, tab - start));
  out.push_back(row.substr(start));
  return out;
}

std::string Money(const std::string& sql_number) { return os::FormatFloat("0.00", std::stod(sql_number)); }

TEST_F(PaymentRegisters, KindRegisterListsTheSelectionsPaymentsOfTheKindInTheRange) {
  EXPECT_EQ(Run(kDialogOnFrom), "");
  SetField(&program::TForm1::Edit70, "Лесная");
  // The range typed with commas, the end left at its default (the selected month is past: its last day).
  EXPECT_EQ(HandOver("type 01,03,2025\nkey Enter\nkey Enter\n"), "");
  EXPECT_EQ(Show("Edit75"), "01.03.2025");
  EXPECT_EQ(Show("Edit76"), "31.03.2025");
  EXPECT_EQ(Show("Image169", "Visible"), "False");
  EXPECT_EQ(Get("focus"), "211");

  const auto expected = Sql(
      "select p.dat, k.kod, k.name, k.adr, p.summa, p.rab_m from PLAT0325 p join KART0325 k on k.id = p.id "
      "where p.pr_sub = 'о' and p.rab_m <> 'Vned' and k.uli = 'Лесная' and k.uf like 'Ф%' and p.dat like '%.03.2025'");
  ASSERT_EQ(expected.size(), 3u);  // 500, 300 and -100; not the service user's 200, nor the other street

  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Реестр \"Касса\"   с 01.03.2025 по 31.03.2025");
  for (size_t i = 0; i < expected.size(); ++i) {
    const int r = 4 + static_cast<int>(i);
    const auto want = Fields(expected[i]);
    for (int c = 1; c <= 6; ++c)
      EXPECT_EQ(sheet.Cells(r, c).Text(), c == 5 ? Money(want[4]) : want[static_cast<size_t>(c - 1)]) << r << "," << c;
  }
  EXPECT_EQ(sheet.Cells(7, 1).Text(), "Всего абонентов 3. Оплачено 800,00. Изменено 100,00.");
  EXPECT_TRUE(sheet.Cells(7, 6).MergeCells());
  EXPECT_EQ(sheet.Cells(9, 1).Text(), "Кассир ______________ Иванова И.И.");
  // The payment dated on a day no calendar has is told, not listed.
  EXPECT_EQ(Notes(), (std::vector<std::string>{"Оплата л/с 1001 на 40,00: дата \"31.02.2025\" не читается, оплата не "
                                               "внесена в реестр"}));
}

TEST_F(PaymentRegisters, AnIndependentReaderFindsTheKindRegistersAmountsAsNumbersAndAccountsAsTexts) {
  EXPECT_EQ(Run(kDialogOnFrom), "");
  SetField(&program::TForm1::Edit70, "Лесная");
  EXPECT_EQ(HandOver("type 01.03.2025\nkey Enter\nkey Enter\n"), "");
  WorkFile();
  const auto cells = tv::test::XlsxCells(WorkFileXlsx());
  for (int r = 4; r <= 6; ++r) {
    const std::string row = std::to_string(r);
    EXPECT_EQ(cells.at("A" + row).kind, 'd') << r;
    EXPECT_EQ(cells.at("B" + row).kind, 's') << "the account number " << cells.at("B" + row).value;
    EXPECT_EQ(cells.at("E" + row).kind, 'n') << r;
    EXPECT_EQ(cells.at("E" + row).format, "0.00") << r;
  }
  EXPECT_EQ(cells.at("B4").value, "1001");
}

TEST_F(PaymentRegisters, KindRegisterWithNothingListedPutsTheSummaryOnRowFour) {
  // The range holds no payment: the summary and the signature right under the head.
  EXPECT_EQ(HandOver(std::string(kDialogOnFrom) + "type 01.01.2025\nkey Enter\nkey Backspace\ntype 31.01.2025\n"
                                                  "key Enter\n"),
            "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(4, 1).Text(), "Всего абонентов 0. Оплачено 0,00. Изменено 0,00.");
  EXPECT_EQ(sheet.Cells(6, 1).Text(), "Кассир ______________ Иванова И.И.");
}

// What the dialog's end field and kind can hold that makes no register: each leaves the dialog open and
// the work file unwritten.
TEST_F(PaymentRegisters, KindRegisterRefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    const char* kind;  // Edit77 after the kind was picked
    const char* to;    // typed into Edit76
    const char* message;
    const char* to_after;
  };
  const Case cases[] = {
      {"blank end: the default date, nothing printed", "Касса", " ", "", "31.03.2025"},
      {"an end that is no date", "Касса", "32.03.2025",
       "1Дата \"32.03.2025\" не читается, реестр не построен\n", "31.03.2025"},
      {"a kind the book does not have", "Нет такого", "31.03.2025",
       "1Вид оплаты \"Нет такого\" не найден в справочнике, реестр не построен\n", "31.03.2025"},
  };
  // The dialog stays open after each refusal with the keyboard on the end of the range.
  EXPECT_EQ(Run(std::string(kDialogOnFrom) + "key Enter\n"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetField(&program::TForm1::Edit77, c.kind);
    SetField(&program::TForm1::Edit76, c.to);
    EXPECT_EQ(HandOver("key Enter\n"), c.message);
    EXPECT_EQ(Show("Edit76"), c.to_after);
    EXPECT_EQ(Show("Image169", "Visible"), "True");
    EXPECT_EQ(Get("focus"), "2111");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
  }
}

TEST_F(PaymentRegisters, PaymentRegisterSumsTheSelectionByDayAndKind) {
  program.tables.KartMemTable.SetFilter("id='1'");  // a card's filter on the screen's accounts stays
  program.tables.KartMemTable.SetFiltered(true);
  EXPECT_EQ(HandOver(kPaymentRegister), "");
  std::map<std::pair<std::string, std::string>, double> paid;  // (day, kind) -> sum
  for (const std::string& row :
       Sql("select p.dat, p.pr_sub, sum(p.summa) from PLAT0325 p join KART0325 k on k.id = p.id where k.uf like 'Ф%' "
           "and p.rab_m <> 'Vned' group by p.dat, p.pr_sub")) {
    const auto f = Fields(row);
    paid[{text::Trim(f[0]) == "20,03,2025" ? "20.03.2025" : f[0], f[1]}] += std::stod(f[2]);
  }

  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Реестр оплат за Март 2025");
  EXPECT_EQ(sheet.Cells(2, 1).Text(), "Фильтр:     ");
  EXPECT_TRUE(sheet.Cells(1, 4).MergeCells());
  EXPECT_EQ(sheet.Cells(3, 1).Text(), "Дата");
  const std::vector<std::pair<std::string, std::string>> kinds = {{"о", "Касса"}, {"в", "Сбербанк"}, {"а", "Контролер"}};
  for (size_t k = 0; k < kinds.size(); ++k) {
    const int col = 2 + static_cast<int>(k);
    EXPECT_EQ(sheet.Cells(3, col).Text(), kinds[k].second);
    double total = 0;
    for (int d = 1; d <= 31; ++d) {
      const std::string day = os::FormatShortDate(std::chrono::year{2025} / 3 / d);
      if (k == 0) {
        EXPECT_EQ(sheet.Cells(d + 3, 1).Text(), day);
      }
      const double sum = paid.contains({day, kinds[k].first}) ? paid[{day, kinds[k].first}] : 0;
      EXPECT_EQ(sheet.Cells(d + 3, col).Text(), os::FormatFloat("0.00", sum)) << day << " " << kinds[k].second;
      total += sum;
    }
    EXPECT_EQ(sheet.Cells(35, col).Text(), os::FormatFloat("0.00", total)) << kinds[k].second;
  }
  EXPECT_EQ(sheet.Cells(8, 2).Text(), "900,00") << "5 March: 300 - 100 + 700, not the service user's 200";
  EXPECT_EQ(sheet.Cells(35, 1).Text(), "Итого:");
  EXPECT_EQ(sheet.Cells(3, 5).Text(), "") << "three kinds, three columns";
  EXPECT_EQ(sheet.Cells(38, 1).Text(),
            "Кассир ______________ Иванова И.И. " + os::FormatShortDate(os::Today()));
  EXPECT_EQ(Notes(), (std::vector<std::string>{
                         "Оплата л/с 1001 на 40,00: дата \"31.02.2025\" не читается, оплата не учтена",
                         "Оплата л/с 1001 на 25,00: дата \"10.04.2025\" вне месяца, оплата не учтена"}));
  EXPECT_EQ(program.tables.KartMemTable.Filter(), "id='1'");
  EXPECT_TRUE(program.tables.KartMemTable.Filtered());
}

TEST_F(PaymentRegisters, PaymentRegisterKeepsAColumnForAKindPaidOnlyOutsideTheSelection) {
  EXPECT_EQ(Run("key Down\nkey Enter\n"), "");  // the panel empties its fields as it opens
  SetField(&program::TForm1::Edit70, "Лесная");
  EXPECT_EQ(HandOver("key Right\nkey Down x7\nkey Enter\n"), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 1).Text(), "Фильтр:    Лесная ");
  EXPECT_EQ(sheet.Cells(3, 4).Text(), "Контролер");
  EXPECT_EQ(sheet.Cells(9, 4).Text(), "0,00");
  EXPECT_EQ(sheet.Cells(35, 4).Text(), "0,00");
  EXPECT_EQ(sheet.Cells(8, 2).Text(), "200,00") << "5 March on Лесная: 300 - 100";
  EXPECT_EQ(sheet.Cells(35, 2).Text(), "700,00");
}

// Rows follow the month's length, also when no kind has a payment in it.
TEST_F(PaymentRegisters, PaymentRegisterRowsFollowTheMonth) {
  Sql("insert into KART1124 (ID, KOD, NAME, UF) values ('1', '1001', 'Иванов Иван', 'Физ. Лицо')");
  Sql("insert into PLAT1124 (ID, SUMMA, DAT, PR_SUB, RAB_M) values ('1', 75, '30.11.2024', 'в', 'Иванова')");
  struct Case {
    const char* month;
    int days;
    int columns;
    const char* title;
  };
  for (const Case& c : {Case{"k1124", 30, 2, "Реестр оплат за Ноябрь 2024"}, Case{"k0225", 28, 1, "Реестр оплат за Февраль 2025"}}) {
    SCOPED_TRACE(c.month);
    SelectMonth(c.month);
    std::filesystem::remove(dir.Path() / program::kBufXls);
    // The first run comes from the main menu, the next from the item it leaves current.
    EXPECT_EQ(HandOver(Get("focus") == "218" ? "key Enter\n" : kPaymentRegister), "");
    office::Worksheet& sheet = WorkFile();
    EXPECT_EQ(sheet.Cells(1, 1).Text(), c.title);
    EXPECT_EQ(sheet.Cells(4, 1).Text().substr(0, 3), "01.");
    EXPECT_EQ(sheet.Cells(c.days + 3, 1).Text().substr(0, 2), std::to_string(c.days));
    EXPECT_EQ(sheet.Cells(c.days + 4, 1).Text(), "Итого:");
    EXPECT_TRUE(sheet.Cells(c.days + 7, 1).Text().starts_with("Кассир ______________ Иванова И.И. "));
    EXPECT_EQ(sheet.Cells(3, c.columns + 1).Text(), "");
    if (c.columns == 2) {
      EXPECT_EQ(sheet.Cells(c.days + 3, 2).Text(), "75,00");
      EXPECT_EQ(sheet.Cells(c.days + 4, 2).Text(), "75,00");
    }
    EXPECT_EQ(SelectedMonth(), c.month) << "the screen stays on its month";
  }
}

// The ledger's amount columns by their head's captions (row 5, from column 6 on).
std::map<std::string, int> LedgerColumns(office::Worksheet& sheet) {
  std::map<std::string, int> columns;
  for (int col = 6; !sheet.Cells(5, col).Text().empty(); ++col) columns[sheet.Cells(5, col).Text()] = col;
  return columns;
}

// Checks each legal entity's line and the totals against the month's own rows, read independently: its
// name, its balance rows, each charge kind's charges under the kind's name (`kinds`: code, name), every
// charge in the sum and the closing balance, its payments.
void ExpectLedgerEqualsTheRows(office::Worksheet& sheet, const std::vector<std::pair<std::string, std::string>>& kinds,
                               const std::function<std::vector<std::string>(const std::string&)>& sql) {
  const auto columns = LedgerColumns(sheet);
  ASSERT_EQ(columns.size(), kinds.size() + 4) << "the opening, a column per kind, the sum, payments, closing";
  std::string kind_sums;
  for (const auto& [code, name] : kinds) {
    ASSERT_TRUE(columns.contains("Начислено: " + name)) << name;
    kind_sums += ", (select coalesce(sum(n.summa), 0) from NACH0325 n where n.id = k.id and n.pr_nach = '" + code + "')";
  }
  const auto rows = sql("select coalesce(nullif(k.uname, ''), nullif(k.unameall, ''), k.name), "
                        "(select coalesce(sum(s.summa), 0) from SALDO0325 s where s.id = k.id), "
                        "(select coalesce(sum(n.summa), 0) from NACH0325 n where n.id = k.id), "
                        "(select coalesce(sum(p.summa), 0) from PLAT0325 p where p.id = k.id)" +
                        kind_sums + " from KART0325 k where k.uf like 'Ю%'");
  ASSERT_FALSE(rows.empty());
  auto at = [&](int row, const std::string& caption) { return sheet.Cells(row, columns.at(caption)).Text(); };
  auto money = [](double v) { return os::FormatFloat("0.00", v); };
  double debit = 0, credit = 0, closing_debit = 0, closing_credit = 0, charged_total = 0, paid_total = 0;
  std::vector<double> kind_totals(kinds.size());
  int r = 7;
  for (const std::string& row : rows) {
    const auto f = Fields(row);
    const double opening = std::stod(f[1]), charged = std::stod(f[2]), paid = std::stod(f[3]);
    const double closing = opening + charged - paid;
    EXPECT_EQ(sheet.Cells(r, 2).Text(), f[0]) << r;
    EXPECT_EQ(at(r, "Сальдо на начало месяца"), money(opening)) << r;
    for (size_t k = 0; k < kinds.size(); ++k) {
      EXPECT_EQ(at(r, "Начислено: " + kinds[k].second), money(std::stod(f[4 + k]))) << r << " " << kinds[k].second;
      kind_totals[k] += std::stod(f[4 + k]);
    }
    EXPECT_EQ(at(r, "Начислено всего"), money(charged)) << r;
    EXPECT_EQ(at(r, "Оплачено"), money(paid)) << r;
    EXPECT_EQ(at(r, "Сальдо на конец месяца"), money(closing)) << r;
    (opening < 0 ? credit : debit) += opening;
    (closing < -0.005 ? closing_credit : closing_debit) += closing;
    charged_total += charged;
    paid_total += paid;
    r += text::Length(f[0]) > 35 ? 2 : 1;
  }
  EXPECT_EQ(sheet.Cells(r, 2).Text(), "Итого");
  EXPECT_EQ(sheet.Cells(r, 4).Text(), "Дебет:");
  EXPECT_EQ(sheet.Cells(r + 1, 4).Text(), "Кредит:");
  EXPECT_EQ(at(r, "Сальдо на начало месяца"), money(debit));
  EXPECT_EQ(at(r + 1, "Сальдо на начало месяца"), money(credit));
  for (size_t k = 0; k < kinds.size(); ++k) EXPECT_EQ(at(r, "Начислено: " + kinds[k].second), money(kind_totals[k]));
  EXPECT_EQ(at(r, "Начислено всего"), money(charged_total));
  EXPECT_EQ(at(r, "Оплачено"), money(paid_total));
  EXPECT_TRUE(sheet.Cells(r + 1, columns.at("Оплачено")).MergeCells());
  EXPECT_EQ(at(r, "Сальдо на конец месяца"), money(closing_debit));
  EXPECT_EQ(at(r + 1, "Сальдо на конец месяца"), money(closing_credit));
  // The totals as the books hold them, summed by the database.
  const auto books = Fields(sql("select sum(n.summa) from NACH0325 n join KART0325 k on k.id = n.id where k.uf like 'Ю%'")[0]);
  EXPECT_EQ(at(r, "Начислено всего"), money(std::stod(books[0])));
}

TEST_F(PaymentRegisters, LedgerOpensWithTheBalanceRowsAndClosesWithTheMonthsTurnover) {
  EXPECT_EQ(HandOver(kLedger), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "МУП Водоканал");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Оборотно-сальдовая ведомость по счету 62.01 за Март 2025");
  // The book's two kinds and the kind 3 it lacks, in the order of their codes, then the sum, the payments and
  // the closing balance, numbered on from the opening's 2.
  const std::vector<std::string> head = {"Сальдо на начало месяца", "Начислено: Холодное водоснабжение",
                                         "Начислено: Водоотведение", "Начислено: вид 3", "Начислено всего", "Оплачено",
                                         "Сальдо на конец месяца"};
  for (size_t i = 0; i < head.size(); ++i) {
    EXPECT_EQ(sheet.Cells(5, 6 + static_cast<int>(i)).Text(), head[i]);
    EXPECT_EQ(sheet.Cells(6, 6 + static_cast<int>(i)).Text(), std::to_string(2 + i));
  }
  EXPECT_EQ(sheet.Cells(5, 13).Text(), "");
  ExpectLedgerEqualsTheRows(sheet, {{"1", "Холодное водоснабжение"}, {"2", "Водоотведение"}, {"3", "вид 3"}},
                            [this](const std::string& q) { return Sql(q); });
  // The example: opening 1000, charges 300 and 100, payments 250.
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "ООО Ромашка");
  EXPECT_EQ(sheet.Cells(7, 6).Text(), "1000,00");
  EXPECT_EQ(sheet.Cells(7, 10).Text(), "400,00");
  EXPECT_EQ(sheet.Cells(7, 12).Text(), "1150,00");
  // 35 characters on one row, 36 on two merged rows, every amount merged over both.
  EXPECT_FALSE(sheet.Cells(8, 6).MergeCells());
  EXPECT_EQ(sheet.Cells(8, 11).Text(), "70,00") << "a refund lowers the payments";
  EXPECT_TRUE(sheet.Cells(10, 2).MergeCells());
  EXPECT_TRUE(sheet.Cells(10, 12).MergeCells());
  // A charge of a kind the book lacks counts in its own column, the sum and the closing balance.
  EXPECT_EQ(sheet.Cells(9, 9).Text(), "200,00");
  EXPECT_EQ(sheet.Cells(9, 10).Text(), "200,00");
  EXPECT_EQ(sheet.Cells(9, 12).Text(), "200,00");
  EXPECT_EQ(sheet.Cells(12, 2).Text(), "Итого");
  EXPECT_EQ(sheet.Cells(13, 12).Text(), "-470,00");
  // Both total rows are framed: the bottom of the credit row, the closing column's right edge.
  const auto book = office::Workbook::Open(WorkFileXlsx());
  office::Worksheet& again = book->ActiveSheet();
  const office::Styles& styles = book->GetStyles();
  for (int col = 2; col <= 12; ++col)
    EXPECT_TRUE(styles.HasEdge(again.StyleOf({13, col}), office::Edge::Bottom)) << col;
  for (int row : {12, 13}) EXPECT_TRUE(styles.HasEdge(again.StyleOf({row, 12}), office::Edge::Right)) << row;
}

// Kind codes are handed out in the order kinds first appear in the first load's workbook: kind 1 need not
// be water. A third kind of the book ("Полив", 300,00 charged to ООО Ромашка), the kinds in another order
// and a kind's name at its column's length: each column is headed with its kind's name, and every charge
// counts in the row's sum and its closing balance, the totals equal to the books'.
TEST_F(PaymentRegisters, LedgerHeadsAColumnPerKindWithItsName) {
  using Kinds = std::vector<std::pair<std::string, std::string>>;
  Sql("delete from NACH0325 where pr_nach = '3'");
  Sql("insert into NACH0325 (ID, PR_NACH, SUMMA) values ('8', '3', 300)");
  // The third book's second kind at the 50 letters the book's column holds: its caption is printed whole.
  const std::string longest = tv::test::LongText("Водоснабжение холодное централизованное для нужд ", 50);
  for (const Kinds& book : {Kinds{{"1", "Холодное водоснабжение"}, {"2", "Водоотведение"}, {"3", "Полив"}},
                            Kinds{{"1", "Водоотведение"}, {"2", "Полив"}, {"3", "Холодное водоснабжение"}},
                            Kinds{{"1", "Водоотведение"}, {"2", longest}, {"3", "Полив"}}}) {
    SCOPED_TRACE(book[0].second);
    std::vector<std::vector<Value>> rows;
    for (const auto& [code, name] : book) rows.push_back({std::stod(code), name});
    tv::testing::Load(program.tables.vid_nachisMemTable, {{"ID", FieldType::Float}, {"NAME", FieldType::Text}}, rows);
    program.g.focus = "1";
    program.form.Edit2.SetFocus();
    ASSERT_EQ(HandOver(kLedger), "");
    office::Worksheet& sheet = WorkFile();
    for (size_t i = 0; i < book.size(); ++i)
      EXPECT_EQ(sheet.Cells(5, 7 + static_cast<int>(i)).Text(), "Начислено: " + book[i].second);
    ExpectLedgerEqualsTheRows(sheet, book, [this](const std::string& q) { return Sql(q); });
    // ООО Ромашка: 300 and 100 of kinds 1 and 2, 300 of kind 3; closing 1000 + 700 - 250.
    EXPECT_EQ(sheet.Cells(7, 9).Text(), "300,00");
    EXPECT_EQ(sheet.Cells(7, 10).Text(), "700,00");
    EXPECT_EQ(sheet.Cells(7, 12).Text(), "1450,00");
  }
}

TEST_F(PaymentRegisters, LedgerWalksTheLegalEntitiesInAddressOrder) {
  // Account 2001 moves to the last street, 2003 to a higher house than 2004 on its street.
  Sql("update KART0325 set ULI = 'Яблоневая' where ID = '8'");
  Sql("update KART0325 set DOMI = 12 where ID = '10'");
  Sql("update KART0325 set DOMI = 3 where ID = '11'");
  Sql("update KART0325 set DOMI = 3, KVI = 7 where ID = '9'");
  EXPECT_EQ(HandOver(kLedger), "");
  const auto names = Sql(
      "select coalesce(nullif(k.uname, ''), nullif(k.unameall, ''), k.name) from KART0325 k where k.uf like 'Ю%' "
      "order by k.npi, k.uli, k.domi nulls first, k.korp, k.kvi nulls first");
  ASSERT_EQ(names.size(), 4u);
  ASSERT_EQ(names.back(), "ООО Ромашка");
  office::Worksheet& sheet = WorkFile();
  int r = 7;
  for (const std::string& name : names) {
    EXPECT_EQ(sheet.Cells(r, 2).Text(), name) << r;
    r += text::Length(name) > 35 ? 2 : 1;
  }
  EXPECT_EQ(sheet.Cells(r, 2).Text(), "Итого");
}

TEST_F(PaymentRegisters, AnIndependentReaderFindsTheLedgersAmountsAsNumbers) {
  EXPECT_EQ(HandOver(kLedger), "");
  WorkFile();
  const auto cells = tv::test::XlsxCells(WorkFileXlsx());
  // Row 7 is "ООО Ромашка": opening 1000, charges 300 and 100, payments 250, closing 1150.
  const std::pair<const char*, double> amounts[] = {{"F7", 1000}, {"G7", 300}, {"H7", 100}, {"I7", 0},   {"J7", 400},
                                                    {"K7", 250},  {"L7", 1150}, {"L13", -470}, {"I12", 200}};
  for (const auto& [address, value] : amounts) {
    ASSERT_TRUE(cells.contains(address)) << address;
    EXPECT_EQ(cells.at(address).kind, 'n') << address;
    EXPECT_DOUBLE_EQ(std::stod(cells.at(address).value), value) << address;
    EXPECT_EQ(cells.at(address).format, "0.00") << address;
  }
  for (const char* address : {"B2", "B3", "B7", "B12", "D12"}) EXPECT_EQ(cells.at(address).kind, 's') << address;
}

TEST_F(PaymentRegisters, LedgerOfAMonthWithoutLegalEntitiesHasItsTotalsOnRowsSevenAndEight) {
  SelectMonth("k0225");
  EXPECT_EQ(HandOver(kLedger), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "Оборотно-сальдовая ведомость по счету 62.01 за Февраль 2025");
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "Итого");
  EXPECT_EQ(sheet.Cells(7, 6).Text(), "0,00");
  EXPECT_EQ(sheet.Cells(5, 9).Text(), "Начислено всего") << "the book's two kinds, nothing charged";
  EXPECT_EQ(sheet.Cells(8, 11).Text(), "0,00");
  EXPECT_EQ(SelectedMonth(), "k0225");
}

// Legal entities' names at the 200 letters their column holds and at a school's real full name of about
// 170, enough of them for several pages, under a supplier's name of 200: each name is printed whole on one
// page beside its amounts (the work file's print is checked as it is read), the heading over the table's
// width.
struct LongNames {
  const char* phrase;
  size_t length;  // 0: the phrase, the mark and the real name's end once
};
class LedgerLongNames : public PaymentRegisters, public ::testing::WithParamInterface<LongNames> {};

TEST_P(LedgerLongNames, EachNameIsPrintedWholeOnOnePage) {
  using tv::test::LongText;
  const LongNames& c = GetParam();
  const std::string supplier =
      LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200);
  tv::testing::Load(program.tables.lastMemTable, {{"PRED", FieldType::Text}}, {{supplier}});
  Sql("delete from KART0325 where UF like 'Ю%'");
  // Each name carries its own mark ("№17") to find its lines by.
  auto name = [&](int i) {
    const std::string mark = "№" + std::to_string(i);
    return c.length ? LongText(c.phrase + mark + " ", c.length)
                    : c.phrase + mark + " с углублённым изучением отдельных предметов» Сосновского муниципального "
                                        "района Челябинской области";
  };
  constexpr int kAccounts = 30;
  for (int i = 1; i <= kAccounts; ++i)
    Sql("insert into KART0325 (ID, KOD, NAME, ADR, NPI, ULI, UF, UNAME, DOMI) values ('" + std::to_string(100 + i) +
        "', '" + std::to_string(3000 + i) + "', 'Директор', 'Сосновка, Мира', 'Сосновка', 'Мира', 'Юр. Лицо', '" +
        name(i) + "', " + std::to_string(i) + ")");
  EXPECT_GE(text::Length(name(kAccounts)), c.length ? c.length : 150u);
  EXPECT_EQ(HandOver(kLedger), "");
  office::Worksheet& sheet = WorkFile();
  EXPECT_EQ(sheet.Cells(2, 2).Text(), supplier);
  const auto pages = tv::test::ReadPdfLayout(WorkFilePdf());
  ASSERT_GE(pages.size(), 2u) << "the names fill more than a page";
  for (int i = 1; i <= kAccounts; ++i) {
    const std::string mark = "№" + std::to_string(i);
    std::vector<size_t> on;
    for (size_t p = 0; p < pages.size(); ++p)
      for (const tv::test::PdfWord& w : pages[p].words)
        if (w.text == mark || w.text == mark + "»") on.push_back(p + 1);
    ASSERT_FALSE(on.empty()) << mark;
    EXPECT_EQ(on.front(), on.back()) << mark << " is split between pages " << on.front() << " and " << on.back();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LedgerLongNames,
    ::testing::Values(
        LongNames{"Общество с ограниченной ответственностью «Сосновские коммунальные системы» филиал ", 200},
        LongNames{"Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа ", 0}));

}  // namespace
}  // namespace tv::panels::test

// Receipts in bulk (job 19): item 2105 of the individuals' menu prints the card's text receipt of every
// selected account on the receipt printer, in address order, one page each; the pages are read back from
// a CUPS queue of the test's own and compared with the month's rows. The chunking into print jobs and a
// printer that refuses are tested on the writer itself with a printer that records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulk_month.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/print/print_error.h"
#include "platform/text/text.h"
#include "support/pdf_layout.h"
#include "support/private_cups.h"
#include "worker/documents/bulk_receipts.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/list_columns.h"
#include "worker/month/month_data.h"

namespace tv::panels::test {
namespace {

using namespace std::chrono;

// Pads or cuts to n characters rather than bytes, since each Cyrillic letter takes two bytes in
// UTF-8; resize drops whatever runs past n.
std::string Left(const std::string& value, size_t n) {
  std::u32string s = text::Decode(value);
  s.resize(n, U' ');
  return text::Encode(s);
}
// Right-aligns in n characters; a longer value keeps only its last n. Example: Right("120", 10) is
// seven blanks and then 120.
std::string Right(const std::string& value, size_t n) {
  const std::u32string s = text::Decode(value);
  return s.size() >= n ? text::Encode(s.substr(s.size() - n)) : std::string(n - s.size(), ' ') + value;
}
// Turns the text of an SQL number into the money text the receipt prints for it, so expectations
// follow the stored rows.
std::string Money(const std::string& sql_number) { return os::FormatMoney(std::stod(sql_number)); }

// Splits a tab-separated result row into its fields; there is always at least one field, and two
// tabs in a row give an empty one.
std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
    out.push_back(row.substr(start, tab - start));
  out.push_back(row.substr(start));
  return out;
}

// Counts the lines equal to the given one in full; a line that only contains it does not count.
int Count(const std::vector<std::string>& page, const std::string& line) {
  int n = 0;
  for (const std::string& l : page) n += l == line;
  return n;
}

std::string Joined(const std::vector<std::string>& page) {
  std::string all;
  for (const std::string& l : page) all += l + "\n";
  return all;
}

class BulkReceipts : public BulkMonth {
 protected:
  // The pages printed by item 2105.
  std::vector<std::vector<std::string>> PrintFromMenu() {
    // From the individuals' menu, twelve steps down reach item 2105; the empty result means no
    // message was shown.
    EXPECT_EQ(Run(std::string(kIndividualsMenu) + "key Down x12\nkey Enter\nwait idle\nmessages\n"), "");
    // If nothing reaches the second queue in time, no pages are returned, so the callers'
    // page-count checks fail instead of reading a missing file.
    if (!cups.WaitForOutput(60, tv::test::PrivateCups::kSecondPrinter)) return {};
    EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(tv::test::PrivateCups::kSecondPrinter)));
    return Pages(cups.Output(tv::test::PrivateCups::kSecondPrinter));
  }
  tv::test::PrivateCups cups;
};

TEST_F(BulkReceipts, EverySelectedAccountGetsItsReceiptTwiceOnAPageInAddressOrder) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  // The panel's selection in the same order: individuals only (2001 is left out) in address order,
  // which puts 1003, 1001, 1002 one after another.
  const auto accounts =
      Sql("select kod, name, saldo, id from KART0325 where uf like 'Ф%' order by npi, uli, domi, korp, kvi");
  const auto pages = PrintFromMenu();
  ASSERT_EQ(pages.size(), accounts.size());
  for (size_t i = 0; i < accounts.size(); ++i) {
    const auto a = Split(accounts[i]);
    const auto& page = pages[i];
    SCOPED_TRACE(Joined(page));
    // Both copies on the page carry the holder line, with two blanks between the account number
    // and the name.
    EXPECT_EQ(Count(page, "Лицевой счет: " + a[0] + "  ФИО: " + a[1]), 2);
    EXPECT_EQ(Count(page, "Квитанция №____________ от 05 Март 2025г."), 2);
    EXPECT_EQ(Count(page, "Бухгалтер: ________________ Смирнова"), 2);
    EXPECT_EQ(Count(page, std::string(90, '-')), 1);
    const double saldo = std::stod(a[2]);
    // A negative balance prints as an overpayment, as with 1002 at -12.5.
    EXPECT_EQ(Count(page, saldo < 0 ? "Переплата на конец периода: " + Money(a[2])
                                    : "Задолженность на конец периода: " + Money(a[2])),
              2);
    // One charge row per balance row, with its opening debt, tariff, charge and the sum to pay.
    const auto rows = Sql("select s.summa, t.tarif, coalesce(n.summa, 0), s.summa + coalesce(n.summa, 0) "
                          "from SALDO0325 s join TARIF0325 t on t.kod = s.id_tarif "
                          "left join nach0325 n on n.id = s.id and n.pr_nach = s.pr_nach where s.id = '" +
                          a[3] + "' order by s.pr_nach");
    // Columns are 13, 7, 11 and 10 characters wide. For 1001's first row: 1000 opening, tariff 30,
    // charge 150, to pay 1150; its second row has no charge, so the left join gives 0 and 50.5 to
    // pay.
    for (const std::string& row : rows) {
      const auto r = Split(row);
      const std::string columns = "|" + Right(Money(r[0]), 13) + "|" + Right(Money(r[1]), 7) + "|" +
                                  Right(Money(r[2]), 11) + "|" + Right(Money(r[3]), 10);
      int found = 0;
      // Lines that begin with ИТОГО: are skipped, so a total row with the same figures cannot be
      // counted as a charge row.
      for (const std::string& l : page) found += l.find(columns) != std::string::npos && l.rfind("ИТОГО:", 0) != 0;
      EXPECT_EQ(found, 2) << columns;
    }
  }
}

TEST_F(BulkReceipts, PaymentsStandBesideTheChargesWithTheirSignedTotal) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  const auto pages = PrintFromMenu();
  ASSERT_EQ(pages.size(), 3u);
  // The second page, as address order puts 1003 first.
  const auto& page = pages[1];  // 1001
  SCOPED_TRACE(Joined(page));
  const auto payments = Sql("select dat, summa from PLAT0325 where id = '1'");
  double total = 0;
  for (const std::string& row : payments) {
    const auto p = Split(row);
    total += std::stod(p[1]);
    int found = 0;
    // Written from the 69th character of the line on.
    const std::u32string payment = text::Decode(p[0] + " |" + Right(Money(p[1]), 9));
    // Index 68 in characters is the 69th character; the match must start exactly there, not
    // anywhere in the line.
    for (const std::string& l : page) found += text::Decode(l).find(payment) == 68;
    EXPECT_EQ(found, 2) << row;
  }
  int totals = 0;
  // The refund of -50 and the payment of 100 give a total of 50.
  for (const std::string& l : page) totals += l.find("ИТОГО:     |" + Right(os::FormatMoney(total), 9)) != std::string::npos;
  EXPECT_EQ(totals, 2) << "the refund of 50 lowers the total to 50";
  // The meter's consumption and the service with its norm and coefficient as stored, with a comma.
  int meter = 0, service = 0;
  for (const std::string& l : page) {
    // The meter row: the name padded to 13 characters, then start reading, end reading,
    // consumption 5 and the check date.
    meter += l == Left("ХВС", 13) + "|" + Right("120", 10) + "|" + Right("125", 11) + "|" + Right("5", 10) + "|" +
                      Right("01.01.2030", 14);
    // The norm 5.1 prints with a comma and two decimals, and the coefficient 1.5 as stored.
    service += l == "Степень благоустройства: Водопровод (5,10m³*1,5),";
  }
  EXPECT_EQ(meter, 2);
  EXPECT_EQ(service, 2);
}

// With February selected on the panel the receipts are February's as stored: its accounts (1002 came in
// March), its balances, charges, tariffs and payments, while the screen holds March. Each is headed with
// February, whose figures it shows, though printed on the 5th of March.
TEST_F(BulkReceipts, AnOlderMonthSelectedPrintsThatMonthsReceipts) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Sql("insert into KART0225 (ID, KOD, NAME, ADR, K_CHEL, SALDO, UF, NPI, ULI, DOMI, KVI, SOOD, DATA_R) values "
      "('1', '1001', 'Иванов Иван', 'Сосновка, Лесная 2-1', '3', 980.4, 'Физ. Лицо', 'Сосновка', 'Лесная', 2, 1, '', "
      "'01.02.1960')");
  Sql("insert into KART0225 (ID, KOD, NAME, ADR, K_CHEL, SALDO, UF, NPI, ULI, DOMI, KVI, SOOD, DATA_R) values "
      "('3', '1003', 'Сидоров Семён', 'Сосновка, Лесная 1-1', '2', 75, 'Физ. Лицо', 'Сосновка', 'Лесная', 1, 1, '', "
      "'')");
  Sql("insert into SALDO0225 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 900, '1', '1')");
  Sql("insert into TARIF0225 (ID, KOD, NAME, TARIF) values (1, '1', 'ХВС', 28)");
  Sql("insert into nach0225 (ID, KOL, SUMMA, PR_NACH) values ('1', 4, 112, '1')");
  Sql("insert into PLAT0225 (ID, SUMMA, DAT) values ('1', 31.6, '10.02.2025')");

  // Typing 02.2025 on the panel before the menu selects February; the same twelve steps down then
  // run item 2105.
  EXPECT_EQ(Run("key Down\nkey Enter\ntype 02.2025\nkey Right\nkey Down x12\nkey Enter\nwait idle\nmessages\n"), "");
  ASSERT_TRUE(cups.WaitForOutput(60, tv::test::PrivateCups::kSecondPrinter)) << "nothing printed";
  const auto pages = Pages(cups.Output(tv::test::PrivateCups::kSecondPrinter));
  // Two pages, as KART0225 holds only 1003 and 1001.
  ASSERT_EQ(pages.size(), 2u);
  struct Expected {
    const char* holder;
    const char* closing;
  };
  const Expected expected[] = {{"Лицевой счет: 1003  ФИО: Сидоров Семён", "Задолженность на конец периода: 75,00"},
                               {"Лицевой счет: 1001  ФИО: Иванов Иван", "Задолженность на конец периода: 980,40"}};
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(Joined(pages[i]));
    EXPECT_EQ(Count(pages[i], expected[i].holder), 2);
    EXPECT_EQ(Count(pages[i], expected[i].closing), 2);
    // The month heading, right-aligned in 15 characters after 75 blanks.
    EXPECT_EQ(Count(pages[i], std::string(75, ' ') + Right("Февраль 2025г.", 15)), 2);
    EXPECT_EQ(Count(pages[i], "Квитанция №____________ от 05 Март 2025г."), 2) << "the day it is printed";
  }
  // February's charge row at February's tariff, and February's payment beside it.
  const std::string charge = "|" + Right("900,00", 13) + "|" + Right("28,00", 7) + "|" + Right("112,00", 11) + "|" +
                             Right("1012,00", 10);
  const std::u32string payment = text::Decode("10.02.2025 |" + Right("31,60", 9));
  int charges = 0, payments = 0;
  // The second page is 1001's, as 1003 comes first in address order.
  for (const std::string& l : pages[1]) {
    charges += l.find(charge) != std::string::npos && l.rfind("ИТОГО:", 0) != 0;
    payments += text::Decode(l).find(payment) == 68;
  }
  EXPECT_EQ(charges, 2) << Joined(pages[1]);
  EXPECT_EQ(payments, 2) << Joined(pages[1]);
}

TEST_F(BulkReceipts, TheBulkOperatorSignsWithALineAlone) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  // With this user name the test expects a signature line with no name beside it.
  program.g.polzovatel = "Vned";
  const auto pages = PrintFromMenu();
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(Count(pages[0], " _______________________"), 2) << Joined(pages[0]);
}

// A printer that keeps the pages of each job, refusing the job numbered `refuse` (1-based).
class RecordingPrinter : public print::TextPrinter {
 public:
  // With the default 0 no job is refused, since the job number compared is never below 1.
  explicit RecordingPrinter(int refuse = 0) : refuse_(refuse) {}
  void Print(const print::TextJob& job, const std::string&) override {
    // Throws before recording, so a refused job's pages are not kept in jobs.
    if (static_cast<int>(jobs.size()) + 1 == refuse_) throw print::PrintError("Принтер не принял задание");
    jobs.push_back(job.Pages());
  }
  std::vector<std::vector<print::TextPage>> jobs;

 private:
  int refuse_;
};

// Builds the month tables straight from the database, so the receipt writer can be run without the
// panel.
class ReceiptChunks : public BulkMonth {
 protected:
  ReceiptChunks() {
    const data::PeriodCode open = worker::LoadPeriods(program.db.PassTable, month);
    worker::LoadMonthTables(program.db.PassTable, open, month, worker::kReceiptTables);
    // The books are copied from the program's tables, where the login (here the fixture) loaded
    // them.
    month.vid_nachisMemTable.CopyFrom(program.tables.vid_nachisMemTable);
    month.pribuchMemTable.CopyFrom(program.tables.pribuchMemTable);
    worker::Select(month.KartMemTable, "UF = 'Физ. Лицо'", worker::kAddressOrder);
    setup.work_date = 2025y / March / 5d;
    setup.month = 2025y / March;
    // At most two receipts to a print job, so the three selected accounts need two jobs.
    setup.chunk_pages = 2;
  }
  // The month as the job reads it: only the columns a receipt prints, the selection in address order.
  void ReadReceiptColumns(data::Tables& columns) {
    const data::PeriodCode open = worker::LoadPeriods(program.db.PassTable, columns);
    worker::LoadMonthColumns(program.db.PassTable, open, columns, worker::kReceiptMonth);
    columns.vid_nachisMemTable.CopyFrom(program.tables.vid_nachisMemTable);
    columns.pribuchMemTable.CopyFrom(program.tables.pribuchMemTable);
    worker::Select(columns.KartMemTable, "UF = 'Физ. Лицо'", worker::kAddressOrder);
  }
  data::Tables month;
  worker::BulkReceiptSetup setup;
};

TEST_F(ReceiptChunks, ReceiptsGoInJobsOfAtMostTheChunksPages) {
  RecordingPrinter printer;
  std::vector<int> told;
  // The callback receives the running count of printed receipts after each job.
  const auto done = worker::PrintBulkReceipts(month, setup, printer, [&](int n) { told.push_back(n); });
  EXPECT_EQ(done.printed, 3);
  EXPECT_EQ(done.error, "");
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_EQ(printer.jobs[0].size(), 2u);
  EXPECT_EQ(printer.jobs[1].size(), 1u);
  // Counts after each job: 2 after the first, 3 after the second.
  EXPECT_EQ(told, (std::vector<int>{2, 3}));
}

TEST_F(ReceiptChunks, ARefusedJobStopsTheRunAndTheJobsBeforeStayPrinted) {
  // The second job is refused; the first job's two receipts (1003, 1001) stay printed and 1002
  // opens the refused job.
  RecordingPrinter printer(2);
  const auto done = worker::PrintBulkReceipts(month, setup, printer);
  EXPECT_EQ(done.printed, 2);
  EXPECT_EQ(done.failed_account, "1002") << "the first account of the refused job";
  EXPECT_EQ(done.error, "Принтер не принял задание");
}

// The job reads only the columns a receipt prints and its selection reads: its receipts are those of the
// whole tables, line for line.
TEST_F(ReceiptChunks, TheReceiptsColumnsGiveTheReceiptsOfTheWholeTables) {
  data::Tables columns;
  ReadReceiptColumns(columns);
  // whole reads the full month tables, read only the receipt columns; the same setup makes their
  // receipts comparable text for text.
  const worker::ReceiptComposer whole(month, setup), read(columns, setup);
  ASSERT_EQ(read.AccountCount(), 3u);
  ASSERT_EQ(whole.AccountCount(), read.AccountCount());
  for (size_t a = 0; a < whole.AccountCount(); ++a)
    EXPECT_EQ(cards::TextReceipt(read.Receipt(a)), cards::TextReceipt(whole.Receipt(a))) << a;
}

TEST_F(ReceiptChunks, AReadingThatIsNoNumberStopsTheRunAtItsAccountWithoutANegativeConsumption) {
  // An empty reading and one with letters in it; if either were read as 0, the consumption would
  // print as 0 - 120 = -120.
  for (const char* reading : {"''", "'12a'"}) {
    SCOPED_TRACE(reading);
    Sql(std::string("update COUNTS0325 set VM_POKK = ") + reading + " where ID = '1'");
    data::Tables bad;
    ReadReceiptColumns(bad);
    RecordingPrinter printer;
    const auto done = worker::PrintBulkReceipts(bad, setup, printer);
    EXPECT_EQ(done.failed_account, "1001");
    EXPECT_NE(done.error.find("Лицевой счет 1001"), std::string::npos) << done.error;
    // 1003 is printed before the run stops at 1001.
    EXPECT_EQ(done.printed, 1) << "the account before it in address order is printed";
    for (const auto& job : printer.jobs)
      for (const auto& page : job) EXPECT_EQ(Joined(page).find("-120"), std::string::npos);
  }
}

TEST_F(ReceiptChunks, AnEmptySelectionPrintsNothing) {
  // A condition that matches no account leaves the selection empty.
  worker::Select(month.KartMemTable, "UF = 'никто'", worker::kAddressOrder);
  RecordingPrinter printer;
  const auto done = worker::PrintBulkReceipts(month, setup, printer);
  EXPECT_EQ(done.printed, 0);
  // No job at all is sent for an empty selection, not even an empty one.
  EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
}  // namespace tv::panels::test

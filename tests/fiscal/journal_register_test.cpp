/*
 * Tests JournalRegister, a FiscalRegister that answers every call itself and appends one
 * time-stamped line per call to a text file. JournalCalls strips the stamps, and SellOne runs one
 * full check, so the tests can compare the journal line by line. Several things are pinned here:
 * lines from a second register on the same file follow the first's, the password is masked, and
 * line breaks in a value become spaces. A failure set with FailOn is returned without opening or
 * closing a check, closing with no sale gives kNoOpenCheck, and an unwritable path gives
 * kJournalUnavailable on each call shown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/fiscal/journal_register.h"
#include "support/temp_dir.h"

namespace tv::fiscal {
namespace {

using Lines = std::vector<std::string>;

// The journal's lines without their time stamps, which must be there.
Lines JournalCalls(const std::filesystem::path& file) {
  std::ifstream in(file);
  Lines calls;
  // The stamp is "dd.mm.yyyy hh:mm:ss " at the start of a line, so "05.12.2026 10:00:00 Sale"
  // becomes "Sale".
  std::regex stamp(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d )");
  for (std::string line; std::getline(in, line);) {
    // A line without a stamp fails the test but is still kept unchanged, so the comparison that
    // follows also shows it.
    EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    calls.push_back(std::regex_replace(line, stamp, ""));
  }
  return calls;
}

void SellOne(FiscalRegister& reg, double amount) {
  // A braced list evaluates its elements left to right, so the calls reach the register in the
  // order of one check: password, price, quantity, tax flags, sale, print line, payment, close.
  for (const FiscalResult& r :
       {reg.SetPassword(30), reg.SetPrice(amount), reg.SetQuantity(1), reg.SetTax1(1), reg.SetTax2(1), reg.SetTax3(0),
        reg.SetTax4(0), reg.Sale(), reg.SetStringForPrinting("Водоснабжение, Водоотведение."), reg.SetSumm1(amount),
        reg.CloseCheck()})
    EXPECT_TRUE(r.Ok()) << r.code << " " << r.message;
}

class JournalRegisterTest : public testing::Test {
 protected:
  test::TempDir dir_;
  std::filesystem::path journal_ = dir_.Path() / "fiscal_journal.txt";
};

TEST_F(JournalRegisterTest, EachCallIsOneLineAppendedToTheJournal) {
  JournalRegister reg(journal_);
  SellOne(reg, 1234.5);
  EXPECT_FALSE(reg.CheckOpen());
  // A new register on the same file must append: the expected lines are the first sale's followed
  // by the second's.
  JournalRegister after_restart(journal_);
  SellOne(after_restart, 0.1);
  auto sale = [](const std::string& amount) {
    // The password's value always shows as "***", whatever was set. Amounts are written in
    // shortest form, so 1234.5 and 0.1 appear as given.
    return Lines{"Password = ***", "Price = " + amount, "Quantity = 1", "Tax1 = 1", "Tax2 = 1", "Tax3 = 0", "Tax4 = 0", "Sale",
                 "StringForPrinting = Водоснабжение, Водоотведение.", "Summ1 = " + amount, "CloseCheck"};
  };
  Lines expected = sale("1234.5");
  for (std::string& line : sale("0.1")) expected.push_back(line);
  EXPECT_EQ(JournalCalls(journal_), expected);
}

TEST_F(JournalRegisterTest, TheOperatorPasswordIsNotWrittenDown) {
  JournalRegister reg(journal_);
  reg.SetPassword(4817);
  std::ifstream in(journal_);
  std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text.find("4817"), std::string::npos) << text;
}

TEST_F(JournalRegisterTest, AValueWithLineBreaksStaysOnItsLine) {
  JournalRegister reg(journal_);
  // Each "\n" and "\r" becomes one space, so the value stays on one journal line. An empty value
  // is still written, with nothing after "= ".
  reg.SetStringForPrinting("Вода,\nстоки.\r");
  reg.SetStringForPrinting("");
  EXPECT_EQ(JournalCalls(journal_), (Lines{"StringForPrinting = Вода, стоки. ", "StringForPrinting = "}));
}

TEST_F(JournalRegisterTest, AFailureSetForACallIsItsAnswerAndChangesNothing) {
  JournalRegister reg(journal_);
  // From here on, CloseCheck answers 80 with its message, and the journal records it as
  // "CloseCheck -> 80 Нет бумаги".
  reg.FailOn("CloseCheck", 80, "Нет бумаги");
  ASSERT_TRUE(reg.Sale().Ok());
  FiscalResult closed = reg.CloseCheck();
  EXPECT_EQ(closed.code, 80);
  EXPECT_EQ(closed.message, "Нет бумаги");
  EXPECT_TRUE(reg.CheckOpen()) << "a failed close leaves the check open";
  FiscalResult cancelled = reg.CancelCheck();
  EXPECT_TRUE(cancelled.Ok()) << cancelled.message;
  EXPECT_EQ(cancelled.message, "Ошибок нет");
  EXPECT_FALSE(reg.CheckOpen());
  EXPECT_EQ(JournalCalls(journal_), (Lines{"Sale", "CloseCheck -> 80 Нет бумаги", "CancelCheck"}));

  // A failed Sale opens no check. ClearFailures then drops the failure, so the same call succeeds.
  reg.FailOn("Sale", 115, "Ошибка связи");
  EXPECT_EQ(reg.Sale().code, 115);
  EXPECT_FALSE(reg.CheckOpen());
  reg.ClearFailures();
  EXPECT_TRUE(reg.Sale().Ok());
}

TEST_F(JournalRegisterTest, ClosingWithoutASaleIsRefused) {
  JournalRegister reg(journal_);
  EXPECT_EQ(reg.CloseCheck().code, kNoOpenCheck);
  // A cancel with no check open still answers Ok.
  EXPECT_TRUE(reg.CancelCheck().Ok()) << "cancelling with no check open does nothing";
}

TEST_F(JournalRegisterTest, AJournalThatCannotBeWrittenFailsEveryCall) {
  // The folder does not exist, so the journal cannot be opened. Even CancelCheck, which otherwise
  // succeeds with no check open, returns kJournalUnavailable, and its message names the path.
  JournalRegister reg(dir_.Path() / "no such folder" / "journal.txt");
  for (const FiscalResult& r : {reg.SetPrice(1), reg.Sale(), reg.CancelCheck()}) {
    EXPECT_EQ(r.code, kJournalUnavailable);
    EXPECT_NE(r.message.find("no such folder"), std::string::npos) << r.message;
  }
  EXPECT_FALSE(reg.CheckOpen());
}

}  // namespace
}  // namespace tv::fiscal

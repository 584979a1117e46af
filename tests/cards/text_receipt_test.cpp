// The text receipt's layout against whole printed texts, the fiscal receipt's text, and the reading of
// the amounts an operator types.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cards/payment.h"
#include "cards/text_receipt.h"

namespace tv::cards {
namespace {

using namespace std::chrono;

// The file is read whole in binary mode, so line endings are compared byte for byte. A file that
// cannot be opened yields an empty text.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TARVELON_SOURCE_DIR) + "/tests/cards/receipts/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// These are the account and organisation fields every receipt test starts from. Each test then
// overrides only what it checks.
ReceiptData Account() {
  ReceiptData d;
  d.number = "00000042";
  d.work_date = 2025y / March / 5d;
  d.month = 2025y / March;
  d.org = {"МУП Водоканал", "7700000001", "770001001", "40702810000000000001", "ПАО Банк", "044525000",
           "30101810400000000225", "г. Лесной, ул. Мира, 1", "8(800)100-20-30"};
  d.kod = "101";
  d.name = "Иванов И.И.";
  d.adr = "п. Лесной, ул. Садовая, д. 5";
  d.k_chel = "3";
  d.services = "Вода на человека (3,50m³*1), ";
  d.signature = "Кассир: ________________ Петрова";
  return d;
}

// No meters; a kind without a charge this month; a tariff too wide for its column; a refund among the
// payments; an overpayment at the end.
TEST(TextReceipt, WithoutMetersWithARefund) {
  ReceiptData d = Account();
  d.charges = {{"Водоснабжение", 150.25, 40, 120.0},
               {"Водоотведение по очень длинному тарифу", -20, 12345.678, std::nullopt}};
  d.payments = {{"03.03.2025", 500}, {"04.03.2025", -100}};
  d.closing = -12.5;
  EXPECT_EQ(TextReceipt(d), Fixture("no_meters_refund.txt"));
}

TEST(TextReceipt, WithAMeterAndNoPayments) {
  ReceiptData d = Account();
  d.charges = {{"Водоснабжение", 0, 40, 480.0}};
  d.meters = {{"ХВС", "100", "112", "01.01.2030"}};
  d.closing = 480;
  d.number = "";  // printed from the card before any payment panel was opened
  d.signature = " _______________________ ";
  EXPECT_EQ(TextReceipt(d), Fixture("meter_no_payments.txt"));
}

TEST(TextReceipt, AMeterReadingThatIsNoNumberIsAnErrorNamingTheAccount) {
  struct Case {
    const char* previous;
    const char* current;
    const char* consumption;  // nullptr: an error
  };
  // A comma, a point and surrounding spaces are accepted. An empty reading, letters or an inner
  // space is an error.
  const Case cases[] = {{"100", "112", "12"},      {"100,5", "112", "12"}, {" 100 ", "112.4", "12"},
                        {"100", "", nullptr},      {"", "112", nullptr},   {"100", "11a", nullptr},
                        {"100", "1 200", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.previous) + " / " + c.current);
    ReceiptData d = Account();
    d.meters = {{"ХВС", c.previous, c.current, "01.01.2030"}};
    if (c.consumption) {
      const std::string text = TextReceipt(d);
      // The consumption sits right-aligned in a 10-character cell between bars: "12" is padded
      // with 8 spaces.
      EXPECT_NE(text.find(std::string("|") + std::string(10 - std::string(c.consumption).size(), ' ') + c.consumption + "|"),
                std::string::npos)
          << text;
      continue;
    }
    try {
      TextReceipt(d);
      ADD_FAILURE() << "no error";
    } catch (const ReceiptReadingError& e) {
      // The error names the account by its kod, 101.
      EXPECT_NE(std::string(e.what()).find("Лицевой счет 101"), std::string::npos) << e.what();
    }
  }
}

TEST(TextReceipt, PaymentsPastTheEndOfTheCopyGoOnNewLines) {
  ReceiptData d = Account();
  // Thirty payments of 1 run past the copy's end. The total 30,00 lands on the second-last line,
  // and the last line is the closing rule.
  for (int i = 1; i <= 30; ++i) d.payments.push_back({"01.03.2025", 1});
  const std::vector<std::string> lines = ReceiptCopy(d);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2].substr(68), "ИТОГО:     |    30,00");
  EXPECT_EQ(lines.back(), std::string(67, ' ') + "-----------------------");
}

TEST(FiscalText, NamesTheChargeKinds) {
  // The kind names are joined with ", " and end with a point. No charges leave a lone ".".
  EXPECT_EQ(FiscalText({{"Водоснабжение", 0, 0, {}}, {"Водоотведение", 0, 0, {}}}), "Водоснабжение, Водоотведение.");
  EXPECT_EQ(FiscalText({{"Водоснабжение", 0, 0, {}}}), "Водоснабжение.");
  EXPECT_EQ(FiscalText({}), ".");
}

TEST(PaymentAmount, ReadsAPointOrACommaAndRefusesTheRest) {
  struct Case {
    const char* typed;
    std::optional<double> amount;
  };
  // Amounts have at most two decimals and at most 99999999.99 in size. A leading "+", a repeated
  // sign or a repeated separator is refused.
  for (const Case& c : {Case{"12,5", 12.5}, Case{"12.5", 12.5}, Case{" 100 ", 100}, Case{"-100,00", -100},
                        Case{"0", 0}, Case{"", std::nullopt}, Case{",", std::nullopt}, Case{"1,2,3", std::nullopt},
                        Case{"1-2", std::nullopt}, Case{"--1", std::nullopt}, Case{"+5", std::nullopt},
                        // Kopecks at most, and within the one bound of amounts.
                        Case{"150,505", std::nullopt}, Case{"0,001", std::nullopt}, Case{"0,01", 0.01},
                        Case{"99999999,99", 99999999.99}, Case{"-99999999,99", -99999999.99},
                        Case{"100000000", std::nullopt}, Case{"90000000000000,01", std::nullopt},
                        Case{"0,000000000000000000001", std::nullopt},
                        Case{"100000000000000000000", std::nullopt}, Case{"-100000000000000000000", std::nullopt}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ParseAmount(c.typed), c.amount);
  }
  // AmountText turns the comma into a point. ReceiptNumberText pads the number with zeros to eight
  // digits.
  EXPECT_EQ(AmountText("12,5"), "12.5");
  EXPECT_EQ(ReceiptNumberText(42), "00000042");
}

}  // namespace
}  // namespace tv::cards

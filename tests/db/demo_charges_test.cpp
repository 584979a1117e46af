// The demo's charges follow the charge computation, so that opening a card recomputes the same figures:
// norm days, meters, coefficients and residents combine as the rule says.

#include <gtest/gtest.h>

#include "platform/os/decimal_round.h"
#include "setup/demo_company.h"
#include "setup/demo_money.h"
#include "setup/reference_books.h"

namespace tv::dbsetup {
namespace {

// Builds accounts by hand and runs them through ComputeCharges with the demo's charge books for
// March 2025, so each expected figure is written as quantity times tariff.
class DemoChargesTest : public ::testing::Test {
 protected:
  // March 2025: 31 days. Tariff 1 (water) is 54.46, norm 1 is 5.1 per resident, norm 5 is 4.8 per account.
  DemoMonth month = DemoMonth::Of(MakeDay(2025, 3, 15));
  ReferenceBooks books = DemoReferenceBooks(month);

  // The account opens long before March, so its opening date cuts off none of the month's 31 days.
  Account Person(int residents) {
    Account a;
    a.residents = residents;
    a.opened = MakeDay(2015, 1, 1);
    return a;
  }
  // A service of kind 1 on norm 1 by default; an empty meter link means it is charged by norm. Its
  // 2015 start keeps it active for the whole month.
  static Service Water(const char* norm = "1", const char* meter = "") {
    Service s;
    s.norm = norm;
    s.kind = 1;
    s.meter_link = meter;
    s.start = MakeDay(2015, 1, 1);
    return s;
  }
  // Installed before March and verified past it, so the meter counts as valid unless a test moves
  // verified_until; its consumption is current minus previous.
  static Meter ValidMeter(const char* link, long previous, long current) {
    Meter m;
    m.key = std::string("m") + link;
    m.link = link;
    m.installed = MakeDay(2020, 1, 1);
    m.verified_until = MakeDay(2026, 1, 1);
    m.previous = previous;
    m.current = current;
    return m;
  }
  // Computes the charges, then reads only the first charge row.
  double Charged(Account& a) {
    ComputeCharges(a, DemoChargeBooks(books), month);
    return a.charges.at(0).amount;
  }
};

TEST_F(DemoChargesTest, NormForTheWholeMonthWithoutAMeter) {
  Account a = Person(3);
  a.services = {Water()};
  // Three residents at norm 5.1 give 15.3 units, and 15.3 × 54.46 = 833.238, rounded to 833.24.
  EXPECT_NEAR(Charged(a), os::Round(5.1 * 3 * 54.46, 2), 0.005);
  EXPECT_NEAR(a.charges[0].quantity, 15.3, 1e-9);
  EXPECT_EQ(a.valid_meter, "");
}

TEST_F(DemoChargesTest, AValidMeterChargesItsConsumptionOnly) {
  Account a = Person(3);
  a.services = {Water("1", "1")};
  a.meters = {ValidMeter("1", 100, 107)};
  // The meter gives 107 − 100 = 7 units, 7 × 54.46 = 381.22, and the residents' norm is not added
  // on top.
  EXPECT_NEAR(Charged(a), 7 * 54.46, 0.005);
  EXPECT_EQ(a.valid_meter, "д");
}

TEST_F(DemoChargesTest, VerificationDueOnThe20thLeavesTwelveNormDays) {
  Account a = Person(1);
  a.services = {Water("1", "1")};
  a.meters = {ValidMeter("1", 100, 104)};
  a.meters[0].verified_until = MakeDay(2025, 3, 20);
  // Verified only until the 20th: the meter's 4 units count and the norm covers the 20th to the
  // 31st, 5.1 / 31 × 12 ≈ 1.974, so (4 + 1.974) × 54.46 ≈ 325.35. The meter is then not marked
  // valid.
  EXPECT_NEAR(Charged(a), os::Round((4 + 5.1 / 31 * 12) * 54.46, 2), 0.005);
  EXPECT_EQ(a.valid_meter, "");
}

TEST_F(DemoChargesTest, OneMeterCountsOnceForTwoServicesOfAKind) {
  Account a = Person(2);
  a.services = {Water("1", "1"), Water("2", "1")};
  a.meters = {ValidMeter("1", 10, 16)};
  // Both services point at meter 1, and its 16 − 10 = 6 units are charged once: 6 × 54.46 =
  // 326.76, not twice that.
  EXPECT_NEAR(Charged(a), 6 * 54.46, 0.005);
}

TEST_F(DemoChargesTest, ServiceDaysFollowStartAndEnd) {
  // Each case gives the days of March charged by norm. For example, a start on the 11th leaves the
  // 11th to the 31st, 21 days: 5.1 / 31 × 21 × 54.46 ≈ 188.15.
  struct Case {
    const char* what;
    Day start;
    std::optional<Day> end;
    int days;
  } cases[] = {
      {"ends on the last day", MakeDay(2015, 1, 1), MakeDay(2025, 3, 31), 30},
      {"starts on the 11th", MakeDay(2025, 3, 11), std::nullopt, 21},
      {"ended before the month", MakeDay(2015, 1, 1), MakeDay(2025, 2, 10), 0},
      {"end before start: whole month", MakeDay(2025, 3, 20), MakeDay(2025, 3, 5), 31},
  };
  for (const Case& c : cases) {
    Account a = Person(1);
    a.services = {Water()};
    a.services[0].start = c.start;
    a.services[0].end = c.end;
    // The case's label is printed on failure, so the failing case can be told apart.
    EXPECT_NEAR(Charged(a), os::Round(5.1 / 31 * c.days * 54.46, 2), 0.005) << c.what;
  }
}

TEST_F(DemoChargesTest, PerAccountNormIgnoresResidentsAndCoefficientScales) {
  Account a = Person(4);
  a.services = {Water("5")};
  a.services[0].coefficient = "0.5";
  // Norm 5 is per account, so the four residents do not multiply it: 4.8 × 0.5 = 2.4 units, and
  // 2.4 × 54.46 = 130.704, rounded to 130.70.
  EXPECT_NEAR(Charged(a), os::Round(4.8 * 0.5 * 54.46, 2), 0.005);
}

TEST_F(DemoChargesTest, SameSeedSameCompanyOtherSeedOtherCompany) {
  const Day today = MakeDay(2025, 3, 15);
  // a and b are built from identical options; c differs from them only in its second option.
  const DemoCompany a = GenerateDemoCompany({60, 11, today});
  const DemoCompany b = GenerateDemoCompany({60, 11, today});
  const DemoCompany c = GenerateDemoCompany({60, 12, today});
  // Writes one line per account with name, address and balance, in account order, so any change in
  // content or order changes the string.
  auto fingerprint = [](const DemoCompany& d) {
    std::string s;
    for (const Account& x : d.accounts) s += x.name + "|" + x.Address(d.books) + "|" + Amount(x.balance) + "\n";
    return s;
  };
  EXPECT_EQ(fingerprint(a), fingerprint(b));
  EXPECT_NE(fingerprint(a), fingerprint(c));
  // Receipts are compared on their own, because the fingerprint leaves them out.
  EXPECT_EQ(a.receipts, b.receipts);
}

}  // namespace
}  // namespace tv::dbsetup

/*
 * Builds the company in memory from one random source, in a fixed order: books, accounts, then
 * each account's meters, charges and settlement, then payment numbers and the chart.
 */
#include "setup/demo_company.h"

#include "setup/demo_accounts.h"
#include "setup/demo_meters.h"
#include "setup/demo_money.h"
#include "setup/demo_writer.h"
#include "setup/reference_books.h"

namespace tv::dbsetup {

DemoCompany GenerateDemoCompany(const DemoOptions& options) {
  DemoRandom random(options.seed);
  DemoCompany company{DemoMonth::Of(options.today), {}, {}, {}, 0};
  company.books = DemoReferenceBooks(company.month);
  company.accounts = GenerateAccounts(company.books, company.month, options.accounts, random);
  const billing::ChargeBooks charge_books = DemoChargeBooks(company.books);
  long long meter_serial = 1;
  // Meters come before charges. The same seed repeats the company only while the calls draw from
  // random in this order.
  for (Account& a : company.accounts) {
    EquipMeters(a, company.month, meter_serial, random);
    ComputeCharges(a, charge_books, company.month);
    SettleAccount(a, company.books, company.month, random);
  }
  NumberPayments(company);
  MakeChart(company, random);
  return company;
}

std::vector<std::pair<std::string, size_t>> WriteDemoCompany(sql::Connection& main, const DemoCompany& company) {
  WriteReferenceBooks(main, company);
  return WriteAccounts(main, company);
}

}  // namespace tv::dbsetup

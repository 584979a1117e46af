#pragma once
// The act and invoice set of a legal entity: the act of services (AKT.xlsx), the bill (co.xlsx), the
// invoice (cf.xlsx) and the act of meter readings (A0.xlsx) under one number and one date. The account's
// charges and meters from the first month of the range to the last period are read first into values of
// the set's own, every charge priced from its own month's service, norm and tariff; the writers fill a
// sheet each from those values and read nothing of the screen.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/account_months.h"
#include "platform/office/worksheet.h"
#include "platform/os/workstation_format.h"

namespace tv::panels {

inline constexpr const char* kActTemplate = "AKT.xlsx";
inline constexpr const char* kBillTemplate = "co.xlsx";
inline constexpr const char* kInvoiceTemplate = "cf.xlsx";
inline constexpr const char* kMeterActTemplate = "A0.xlsx";
inline constexpr int kActCopies = 2;
inline constexpr data::MonthPart kActParts[] = {data::MonthPart::Nach, data::MonthPart::KartU, data::MonthPart::Udob,
                                                data::MonthPart::Tarif, data::MonthPart::Counts};

// A set that cannot be made as asked; the message is for the operator and nothing was printed.
class ActRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A charge's tax follows from the pair of prices of the tariff it was charged at: none where the two are
// equal, else the rate the price with tax holds over the price before it. The charge was computed at the
// price with tax, so its tax is the rate's share of it (20/120 at 20 %) and the rest is its amount before
// tax: the three always add up to the charge, and the tax is the rate of that amount.
struct ActCharge {
  std::string kind;  // the charge kind's name, empty when the book lacks it
  double kol = 0, summa = 0;
  double tarif = 0;  // the price with tax the charge was computed at
  double rate = 0;   // the tax rate in percent; 0: no tax
  // The tax in the charge, in kopecks, halves away from zero.
  double Tax() const;
  double Untaxed() const;
  // The price before tax the charge was computed at: the price with tax less the rate's share.
  double Price() const;
};

// The tax rate of a tariff pair in percent: 0 where the prices are equal; a whole rate where the price with
// tax is the price before it at that rate, rounded to the kopeck (45,38 and 54,46: 20); else the rate the
// two prices hold, to two places. None where no rate gives the pair (the price with tax the lower, or a price
// before tax of nothing under a price with tax).
std::optional<double> TariffRate(double tnds, double tarif);
// The rate as the invoice prints it: "без НДС", "20%", "18,99%".
std::string RateText(double rate);

struct ActMeter {
  std::string kind, verified, read_on;  // meter kind, verified until, date of the current reading
  double previous = 0, current = 0;
};

struct ActMonth {
  data::PeriodCode month;
  std::vector<ActCharge> charges;
  std::vector<ActMeter> meters;
};

struct ActSupplier {
  std::string pred, inn, kpp, adresall, telur, rc, bank, bik, kcoun, dir, fiodir, gbuh;
};

struct ActCustomer {
  std::string uname, unameall, name, inn, kpp, uadres, adr, n_tel, rc, bank, dog;
};

struct ActSet {
  std::vector<ActMonth> months;  // the range's months in the period list's order, the last period last
  int number = 0;
  std::chrono::year_month_day date;
  ActSupplier supplier;
  ActCustomer customer;
};

// The month as the set's documents title it: "Март 2025".
std::string MonthTitle(const data::PeriodCode& m);

// The date of the set's documents: the last day of the selected month once it is over, else today.
std::chrono::year_month_day ActDocumentDate(const data::PeriodCode& selected, os::DateTime now);

// The set's months from the account's rows. kinds: the charge kinds (id, name); meter_kinds: pribuch
// (id, prib). A charge is priced as the charge computation priced it: at the tariff of the norm of the
// kind's last service whose norm is in the month's book. Throws ActRefusal naming the month and the charge
// kind when a charge has no tariff through its service and norm or its tariff's prices give no tax rate, or
// the month and the reading when a reading is no number.
std::vector<ActMonth> ActMonths(const data::AccountMonths& months, MemTable& kinds, MemTable& meter_kinds);

void WriteAct(office::Worksheet& sheet, const ActSet& set);
void WriteBill(office::Worksheet& sheet, const ActSet& set);
void WriteInvoice(office::Worksheet& sheet, const ActSet& set);
void WriteMeterAct(office::Worksheet& sheet, const ActSet& set);

}  // namespace tv::panels

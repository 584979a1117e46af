#pragma once
// The act and invoice set of a legal entity: the act of services (AKT.xlsx), the bill (co.xlsx), the
// invoice (cf.xlsx) and the act of meter readings (A0.xlsx) under one number and one date. The account's
// charges and meters from the first month of the range to the last period are read first into values of
// the set's own, every charge priced from its own month's service, norm and tariff; the writers fill a
// sheet each from those values and read nothing of the screen.

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/account_months.h"
#include "platform/os/decimal_round.h"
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

struct ActCharge {
  std::string kind;  // the charge kind's name, empty when the book lacks it
  double kol = 0, summa = 0;
  double tnds = 0;  // the price without tax of the tariff the charge was computed at
  // The amount before tax, in kopecks: the price times the quantity. The tax is the rest of the charge.
  double Untaxed() const { return os::Round(tnds * kol, 2); }
};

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
// kind's last service whose norm is in the month's book. Throws ActRefusal naming the month and the charge kind when a charge has no tariff through
// its service and norm, or the month and the reading when a reading is no number.
std::vector<ActMonth> ActMonths(const data::AccountMonths& months, MemTable& kinds, MemTable& meter_kinds);

void WriteAct(office::Worksheet& sheet, const ActSet& set);
void WriteBill(office::Worksheet& sheet, const ActSet& set);
void WriteInvoice(office::Worksheet& sheet, const ActSet& set);
void WriteMeterAct(office::Worksheet& sheet, const ActSet& set);

}  // namespace tv::panels

#pragma once
// The demo company in memory: its reference books and its accounts with everything the month's tables
// hold for them. The generator fills these, the writer turns them into rows.

#include <optional>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "setup/calendar.h"

namespace tv::dbsetup {

// The open month of the demo and the day the data is made on (payments and readings lie before it).
struct DemoMonth {
  data::PeriodCode code;
  Day first;
  Day last;
  Day today;  // within the month
  int days = 0;

  static DemoMonth Of(Day today);
};

struct NamedRow {
  int id = 0;
  std::string name;
};

struct Settlement {
  int id = 0;
  std::string name;
  bool town = false;         // apartment blocks as well as private houses
  double weight = 0;         // share of the accounts
  int area = 0;              // area (and controller) id; the town's second area takes odd-numbered streets
  std::vector<int> streets;  // indexes into ReferenceBooks::streets
};

struct Street {
  int id = 0;  // also its code
  std::string name;
  int settlement = 0;  // index into ReferenceBooks::settlements
};

struct Controller {
  int id = 0;
  std::string name;
  std::string phone;
};

struct ChargeKind {
  int id = 0;
  std::string name;
  std::string unit;
};

struct PaymentKind {
  int id = 0;
  std::string code;  // one character
  std::string name;
  std::string receipt;  // "*" when a receipt is offered after the payment
};

struct Tariff {
  int id = 0;
  std::string code;
  std::string name;
  double without_tax = 0;
  double with_tax = 0;
  int kind = 0;
};

struct Norm {
  int id = 0;
  std::string code;
  std::string name;
  int kind = 0;
  std::string tariff_code;
  double value = 0;  // monthly quantity
  std::string tip;   // "1" per resident, "0" per account
  std::string valid_from;
  std::string valid_to;
};

struct Requisites {
  std::vector<std::pair<std::string, std::string>> columns;  // column of last, value
};

struct Operator {
  int id = 1;
  std::string name;
  std::string position;
  std::string rights = "1";
  std::string password;  // clear text only in memory; the writer stores its hash
};

struct ReferenceBooks {
  std::vector<Settlement> settlements;
  std::vector<Street> streets;
  std::vector<NamedRow> budgets;
  std::vector<NamedRow> areas;
  std::vector<Controller> controllers;
  std::vector<ChargeKind> charge_kinds;
  std::vector<NamedRow> meter_kinds;  // name = prib
  std::vector<NamedRow> meter_models;
  std::vector<NamedRow> places;
  std::vector<PaymentKind> payment_kinds;
  std::vector<Tariff> tariffs;
  std::vector<Norm> norms;
  Requisites requisites;
  Operator user;  // the one operator of the demo

  const Norm* FindNorm(const std::string& code) const;
  const Tariff* FindTariff(const std::string& code) const;
  const PaymentKind* FindPaymentKind(const std::string& code) const;
};

struct Service {
  std::string norm;        // norm code (KOD_UD)
  int kind = 0;            // charge kind (PR_NACH)
  std::string meter_link;  // PRIB: PR_NACH of the meter that measures it, empty without one
  Day start{};
  std::optional<Day> end;
  std::string coefficient = "1";
  std::string key;  // I: "hhmmsszzzddmmyy"
};

struct Meter {
  std::string key;   // IND_COU
  std::string link;  // PR_NACH: the meter's number within the account
  int kind = 1;      // pribuch id
  int model = 1;
  int place = 1;
  Day installed{};
  Day verified_until{};
  long previous = 0;
  long current = 0;
  Day reading_date{};
  std::string number;
  std::string seal;
  std::string state_number;  // number in the state housing system, often not known yet
};

struct Balance {  // opening balance of one charge kind
  int kind = 0;
  std::string tariff_code;
  double quantity = 0;
  double amount = 0;
};

struct Charge {
  int kind = 0;
  double quantity = 0;
  double amount = 0;  // rounded to kopecks, as the computation writes it
};

struct Payment {
  std::string kind;  // payment kind code
  double amount = 0;
  Day date{};
  Day entered{};
  std::string remark;
  std::string number;  // ID_PLAT, assigned when all payments are known
  std::string document;
};

struct LegalDetails {
  std::string short_name;
  std::string full_name;
  std::string address;
  std::string inn;
  std::string kpp;
  std::string account;  // settlement account (RC)
  std::string bank;
  std::string contract;
};

struct Identity {  // fias row, keyed by the account number
  std::string passport;
  std::string els;
  std::string house_code;
  std::string snils;
  std::string inn;
};

struct Note {  // a chronology row
  Day date{};
  std::string text;
  std::string value;
  std::string action;
  bool with_text = true;  // false: tx and znach stay NULL, as the worker's jobs write them
};

struct Account {
  std::string id;
  std::string number;  // KOD
  std::string name;
  bool legal = false;
  int settlement = 0;  // index into the books
  int street = -1;     // index into the books, -1 without a street
  std::string house;
  std::string building;
  std::string flat;
  std::string phone;
  int residents = 0;
  Day opened{};
  std::string birth_date;
  int budget = 1;
  int area = 1;
  int controller = 1;
  std::optional<LegalDetails> details;
  std::optional<Identity> identity;
  std::vector<Service> services;
  std::vector<Meter> meters;
  std::vector<Balance> balances;
  std::vector<Charge> charges;
  std::vector<Payment> payments;
  std::vector<Note> notes;
  std::vector<int> history;  // twelve monthly quantities, oldest first
  std::string last_payment_date;
  double last_payment = 0;
  double balance = 0;       // closing balance of the month
  std::string valid_meter;  // "д" when every meter is valid the whole month
  std::string mark;         // SOOD

  bool Metered() const { return !meters.empty(); }
  std::string Address(const ReferenceBooks& books) const;
  std::string Tokens() const;   // UDOB
  std::string History() const;  // GRAF
};

struct DemoCompany {
  DemoMonth month;
  ReferenceBooks books;
  std::vector<Account> accounts;
  std::vector<std::pair<std::string, std::pair<double, double>>> chart;  // graf: month, charges, payments
  int receipts = 0;                                                      // receipts the operator has issued (numkvit)
};

}  // namespace tv::dbsetup

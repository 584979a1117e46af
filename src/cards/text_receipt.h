#pragma once
// The text receipt: the account's bill for the month as fixed-width text of 90 columns, printed twice on
// one sheet under each other with a dashed line between. Built from plain values so that its layout can
// be checked line by line; ReceiptFromCard gathers them from the open card's rows.
//
// The month's payments are written beside the table of charges, one line each, with their total below.
// The total is the signed sum: a refund lowers it.

#include <chrono>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

struct ReceiptRequisites {
  std::string predpri, inn, kpp, rc, bank, bik, kcoun, adres, telFiz;
};

struct ReceiptChargeLine {
  std::string name;
  double opening = 0;
  double tariff = 0;
  std::optional<double> charge;  // none: the kind has no charge this month
};

struct ReceiptMeterLine {
  std::string kind;
  std::string previous, current;  // as stored
  std::string verified_until;     // as stored
};

struct ReceiptPayment {
  std::string date;
  double amount = 0;
};

struct ReceiptData {
  std::string number;  // the receipt number as the payments panel shows it
  std::chrono::year_month_day work_date;  // the day it is issued
  std::chrono::year_month month;          // the month of its figures, which it is headed with
  ReceiptRequisites org;
  std::string kod, name, adr, k_chel;
  std::string services;  // "name (norm m³*coefficient), " per service
  std::vector<ReceiptChargeLine> charges;
  std::vector<ReceiptMeterLine> meters;
  std::vector<ReceiptPayment> payments;
  double closing = 0;     // the closing balance, below zero an overpayment
  std::string signature;  // the signature line
};

// A meter reading of the receipt that is no number; the message names the account and the reading.
struct ReceiptReadingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One copy's lines. Throws ReceiptReadingError for a meter reading that is no number.
std::vector<std::string> ReceiptCopy(const ReceiptData& d);
// The printed text: the copy, 90 dashes, the copy again; lines end with a line feed.
std::string TextReceipt(const ReceiptData& d);

// The receipt after a payment differs from the one of the print menu in the coefficient's form and the
// signature line; the receipts in bulk are written as after a payment.
enum class ReceiptCaller { AfterPayment, PrintMenu, InBulk };

// The reference books a receipt names its rows from.
struct ReceiptBooks {
  MemTable& udob;        // norms
  MemTable& tarif;       // tariffs
  MemTable& vid_nachis;  // charge kinds
  MemTable& pribuch;     // meter kinds
};

// One account's rows: each table with the record numbers (1-based, of its visible rows, in table order) that
// belong to the account. The card passes its tables restricted to the account; the bulk receipts one
// grouping of the month's tables.
struct ReceiptRows {
  const MemTable& services;  // kart_u
  std::span<const int> service_recs;
  const MemTable& balances;  // saldo
  std::span<const int> balance_recs;
  const MemTable& charges;  // nach
  std::span<const int> charge_recs;
  const MemTable& meters;  // counts
  std::span<const int> meter_recs;
  const MemTable& payments;  // Plat
  std::span<const int> payment_recs;
};

// The account's services, charge lines, meters and payments into d, the one way for every receipt. The
// caller holds the tables. Throws what a table without its columns throws.
void FillReceiptRows(ReceiptData& d, ReceiptBooks books, const ReceiptRows& rows, ReceiptCaller caller);
// The signature line under the receipt.
std::string ReceiptSignature(const std::string& position, const std::string& user, ReceiptCaller caller);

// The organisation's requisites from its one row of `last`; empty texts when it has none.
ReceiptRequisites ReceiptOrganisation(MemTable& last);

// The open card's account as the last charge computation left its rows, the number shown in Edit20.
ReceiptData ReceiptFromCard(program::Program& p, ReceiptCaller caller);

// The names of the account's charge kinds for the fiscal receipt: "A, B." ("." alone without any).
std::string FiscalText(const std::vector<ReceiptChargeLine>& charges);

}  // namespace tv::cards

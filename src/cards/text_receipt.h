#pragma once
// The text receipt: the account's bill for the month as fixed-width text of 90 columns, printed twice on
// one sheet under each other with a dashed line between. Built from plain values so that its layout can
// be checked line by line; ReceiptFromCard gathers them from the open card's rows.
//
// The month's payments are written beside the table of charges, one line each, with their total below.
// The total is the signed sum: a refund lowers it.

#include <chrono>
#include <optional>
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
  std::chrono::year_month_day work_date;
  ReceiptRequisites org;
  std::string kod, name, adr, k_chel;
  std::string services;  // "name (norm m³*coefficient), " per service
  std::vector<ReceiptChargeLine> charges;
  std::vector<ReceiptMeterLine> meters;
  std::vector<ReceiptPayment> payments;
  double closing = 0;     // the closing balance, below zero an overpayment
  std::string signature;  // the signature line
};

// One copy's lines.
std::vector<std::string> ReceiptCopy(const ReceiptData& d);
// The printed text: the copy, 90 dashes, the copy again; lines end with a line feed.
std::string TextReceipt(const ReceiptData& d);

// The receipt after a payment differs from the one of the print menu in the coefficient's form and the
// signature line.
enum class ReceiptCaller { AfterPayment, PrintMenu };

// The open card's account as the last charge computation left its rows, the number shown in Edit20.
ReceiptData ReceiptFromCard(program::Program& p, ReceiptCaller caller);

// The names of the account's charge kinds for the fiscal receipt: "A, B." ("." alone without any).
std::string FiscalText(const std::vector<ReceiptChargeLine>& charges);

}  // namespace tv::cards

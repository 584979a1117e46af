#pragma once
// The controllers' salary sheet (job 9): per controller the month's accounts, those with a meter and
// those charged, and the money collected, from one pass over each of the month's tables; then the sheet
// with the formulas that compute each bonus from the rules of the panel.
//
//   auto rows = worker::SalaryFigures(controllers, month.KartMemTable, month.nachMemTable,
//                                     month.PlatMemTable, month.countsMemTable);
//   worker::FillSalarySheet(book.ActiveSheet(), rows, order);

#include <string>
#include <vector>

#include "panels/report.h"
#include "panels/salary.h"
#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kSalaryTemplate = "zp.xlsx";

struct ControllerFigures {
  std::string name;
  int accounts = 0;  // a
  int metered = 0;   // m: accounts with at least one meter row
  int charged = 0;   // q: accounts whose charge quantities do not sum to zero
  panels::Accumulators money;  // platkor, platkol1 (the controllers' kind), platop, platkol2 (money kinds)
};

// One row per controller of `controllers` (in its order) with an id other than 0 and at least one
// account; the service user's payments are left out.
std::vector<ControllerFigures> SalaryFigures(MemTable& controllers, MemTable& accounts, MemTable& charges,
                                             MemTable& payments, MemTable& meters);

// Fills the template's first sheet: the month, the controllers from row 6, the total, the signature and
// the footnote. Rule values enter the formulas as numbers with a point.
void FillSalarySheet(office::Worksheet& sheet, const std::vector<ControllerFigures>& rows,
                     const panels::SalaryOrder& order);

// A number as a formula takes it: the shortest form, with a point.
std::string FormulaNumber(double value);

}  // namespace tv::worker

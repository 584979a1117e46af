#pragma once
// What the month's summary sheets share as jobs: the panel of their variant read once at the start (its
// selection, the heading's filter line, the budgets or settlements it lists), the selected month read into
// tables of the job's own with the selection applied (the screen's tables keep their rows and filters),
// and the sheet written through the frame and the output step, with its notes for the operator.
//
//   const worker::SummaryJob job = worker::ReadSummaryJob(p, variant);
//   data::Tables month;
//   if (!worker::LoadSelection(p, job, month)) return;  // nothing selected: told
//   worker::WriteSummary(p, "real.xlsx", job.Frame("Фактическая реализация за ", "Бюджет"), lines);

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cards/reference_rows.h"
#include "data/period_code.h"
#include "data/tables.h"
#include "program/program.h"
#include "worker/group_sheet.h"
#include "worker/summary_sheets.h"

namespace tv::worker {

inline constexpr const char* kBalanceSheetTemplate = "sved.xlsx";
inline constexpr const char* kRealisationTemplate = "real.xlsx";
inline constexpr const char* kMeterRealisationTemplate = "real2.xlsx";
inline constexpr const char* kImbalanceTemplate = "dbal.xlsx";
inline constexpr const char* kRealisationTitle = "Фактическая реализация за ";
inline constexpr const char* kBudgetCaption = "Бюджет";
inline constexpr const char* kSettlementCaption = "Населенный пункт";

struct SummaryJob {
  SheetVariant variant;
  data::PeriodCode month;
  std::string filter;       // the selection over the month's accounts
  std::string filter_line;  // the heading's "Фильтр: ..." of the variant's own panel
  std::vector<cards::ReferenceRow> budgets;      // listed by the budget field (legal entities)
  std::vector<cards::ReferenceRow> settlements;  // listed by the variant's settlement field
  Requisites requisites;

  // The month's last day, which a meter's due date must pass.
  std::chrono::year_month_day MonthEnd() const;
  GroupSheet Frame(const std::string& title, const char* caption, int first_row = 7,
                   int signature_last_column = 11) const;
};

// The variant from the menu item the job runs under: the legal entities' items or the individuals'.
SheetVariant VariantOf(program::Program& p, const char* legal_item);

SummaryJob ReadSummaryJob(program::Program& p, SheetVariant variant);

// Reads the accounts, balance rows, charges, payments and meters of the job's month into `month` and
// selects the accounts; returns how many accounts the month has, selected or not. Nothing, with the
// operator told, when no account is selected.
std::optional<int> LoadSelection(program::Program& p, const SummaryJob& job, data::Tables& month);

// The previous month's accounts, selected as the job selects, into `previous`; false when the job's month
// is the first one.
bool LoadPreviousSelection(program::Program& p, const SummaryJob& job, data::Tables& previous);

// Fills the template through the frame, ends with the output step and hands the notes to the operator.
void WriteSummary(program::Program& p, const char* template_name, const GroupSheet& frame, SheetLines lines);

}  // namespace tv::worker

#pragma once
// What the month's summary sheets share as jobs: the panel of their variant read once at the start (its
// selection, the heading's filter line, the budgets or settlements it lists), the selected month read into
// tables of the job's own with the selection applied (the screen's tables keep their rows and filters),
// the sheet's lines from one grouped pass, and the sheet written through the frame and the output step,
// with its notes for the operator.
//
//   worker::RunSummary(p, worker::SummaryKind::Realisation, program::menu::kLegalRealisation);
//
// The steps apart, as a bench takes them without a program:
//   const auto document = worker::MakeSummary(query, job, worker::SummaryKind::Imbalance);
//   if (document) worker::FillGroupSheet(sheet, document->frame, document->lines.lines, document->lines.total);

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cards/reference_rows.h"
#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"
#include "program/program.h"
#include "worker/documents/group_sheet.h"
#include "worker/documents/summary_sheets.h"

namespace tv::worker {

enum class SummaryKind { Balance, Realisation, MeterRealisation, Imbalance };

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
};

struct SummaryDocument {
  const char* template_name = nullptr;
  GroupSheet frame;
  SheetLines lines;
};

// Reads the panel of the variant, the books it lists and the requisites, once.
SummaryJob ReadSummaryJob(program::Program& p, SheetVariant variant);

// The sheet of the job's month and selection, read through q; nothing when no account is selected.
std::optional<SummaryDocument> MakeSummary(sql::Query& q, const SummaryJob& job, SummaryKind kind);

// The whole job: the variant from the menu item it runs under (the legal entities' item or the
// individuals'), the sheet made, filled and put out; an empty selection is told instead.
void RunSummary(program::Program& p, SummaryKind kind, const char* legal_item);

}  // namespace tv::worker

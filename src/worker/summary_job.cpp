/*
 * Prepares and writes the summary reports for the legal-entity and individual panels.
 * ReadSummaryJob turns a panel's fields into a SummaryJob with its month, account filter, filter
 * line, listed groups and requisites. LoadSelection loads that month's tables and applies the
 * filter, and LoadPreviousSelection does the same for the previous period's Kart. Frame and
 * MonthEnd describe the sheet, and WriteSummary fills the named template and posts the notes.
 */
#include "worker/summary_job.h"

#include <vector>

#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/text/text.h"
#include "worker/debtor_lists.h"
#include "worker/document_job.h"
#include "worker/month_data.h"

namespace tv::worker {
namespace {

constexpr const char* kSummaryTables[] = {"Kart", "saldo", "nach", "Plat", "counts"};

}  // namespace

std::chrono::year_month_day SummaryJob::MonthEnd() const {
  using namespace std::chrono;
  // Last day of the job's month: month 2 of a leap year gives day 29.
  return year_month_day{year{month.Year()} / std::chrono::month{static_cast<unsigned>(month.Month())} / last};
}

GroupSheet SummaryJob::Frame(const std::string& title, const char* caption, int first_row,
                             int signature_last_column) const {
  return {requisites, title + MonthTitle(month.Year(), month.Month()), filter_line, caption, first_row,
          signature_last_column};
}

SheetVariant VariantOf(program::Program& p, const char* legal_item) {
  // Legal only when the focused item's name is "f" followed by legal_item.
  return p.g.focus == std::string("f") + legal_item ? SheetVariant::Legal : SheetVariant::Individuals;
}

SummaryJob ReadSummaryJob(program::Program& p, SheetVariant variant) {
  if (variant == SheetVariant::Legal) {
    const auto panel = panels::ReadLegalPanel(p);
    const panels::LegalFields& f = panel.fields;
    return {variant,
            panel.month,
            panels::LegalFilter(p.tables, f),
            FilterLine({f.budget, f.settlement, f.street, f.service, f.amenity}),
            ListedGroups(p.tables.RaionMemTable, f.budget),
            ListedGroups(p.tables.NPMemTable, f.settlement),
            ReadRequisites(p.tables.lastMemTable)};
  }
  // For individuals the district groups are listed with an empty choice rather than a panel field,
  // and the settlement field moves to the front of the filter line.
  const auto panel = panels::ReadIndividualPanel(p);
  const panels::IndividualFields& f = panel.fields;
  return {variant,
          panel.month,
          panels::IndividualFilter(p.tables, f),
          FilterLine({f.settlement, f.area, f.street, f.service, f.amenity}),
          ListedGroups(p.tables.RaionMemTable, {}),
          ListedGroups(p.tables.NPMemTable, f.settlement),
          ReadRequisites(p.tables.lastMemTable)};
}

std::optional<int> LoadSelection(program::Program& p, const SummaryJob& job, data::Tables& month) {
  LoadMonthTables(p.db.PassTable, job.month, month, kSummaryTables);
  // Counted before Select applies the filter, so the returned value is the month's whole account
  // count.
  const int all = month.KartMemTable.RecordCount();
  Select(month.KartMemTable, job.filter, "");
  if (month.KartMemTable.RecordCount() > 0) return all;
  // With no account left, the message is set and the caller gets nothing.
  p.g.mes = kNoAccountsFound;
  return std::nullopt;
}

bool LoadPreviousSelection(program::Program& p, const SummaryJob& job, data::Tables& previous) {
  LoadPeriods(p.db.PassTable, previous);
  MemTable& periods = previous.PERIODMemTable;
  Field per = periods.FieldByName("per");
  std::string before;
  // before trails the walk by one period, so on a match it holds the period listed just before the
  // job's month.
  for (periods.First(); !periods.Eof(); periods.Next()) {
    const std::string code(text::Trim(per.AsString()));
    if (text::EqualNoCase(code, job.month.Text())) break;
    before = code;
  }
  // False when the job's month is listed first or not at all; otherwise only Kart is loaded and
  // then filtered like the current month.
  if (before.empty() || periods.Eof()) return false;
  const char* const kart[] = {"Kart"};
  LoadMonthTables(p.db.PassTable, data::PeriodCode::Require(before), previous, kart);
  Select(previous.KartMemTable, job.filter, "");
  return true;
}

void WriteSummary(program::Program& p, const char* template_name, const GroupSheet& frame, SheetLines lines) {
  MakeDocument(p, template_name,
               [&](office::Worksheet& sheet) { FillGroupSheet(sheet, frame, lines.lines, lines.total); });
  // Each note gets a leading "1" before posting, and nothing is posted when there are no notes.
  for (std::string& note : lines.notes) note.insert(0, "1");
  if (!lines.notes.empty()) p.PostNotes(lines.notes);
}

}  // namespace tv::worker

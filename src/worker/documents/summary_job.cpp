/*
 * RunSummary reads the operator's panel into a SummaryJob, MakeSummary loads the job's month into
 * a local data::Tables, selects its accounts and builds the group lines of one of four sheets, and
 * MakeDocument fills the chosen template from them. The variant decides which panel is read and,
 * for the balance and realisation sheets, whether lines group by budget (raion) or by settlement
 * (np). Only the columns the sheets use are read, and the saldo and counts rows only for the kinds
 * that use them. The month's own notes precede the lines' notes posted after the document.
 */
#include "worker/documents/summary_job.h"

#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/text/text.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

// The columns the sheets read and those the selections of both panels filter on.
constexpr const char* kSummaryAccountColumns = "ID, KOD, SALDO, NP, RAION, UF, UDOB, KOD_UL, NPI, ULI, RAUTE, KONT, DOM, K_CHEL, VM_PRI";
// Pairs a month table's base name, which month.Table turns into that month's table, with the
// columns read from it.
struct MonthTableColumns {
  const char* base;
  const char* columns;
};
constexpr MonthTableColumns kSaldo{"saldo", "ID, SUMMA"}, kNach{"nach", "ID, PR_NACH, KOL, SUMMA"},
    kPlat{"Plat", "ID, SUMMA, PR_SUB, RAB_M"}, kCounts{"counts", "ID, VM_DK"};
constexpr const char* kBudgetCaption = "Бюджет";
constexpr const char* kSettlementCaption = "Населенный пункт";
constexpr const char* kWithConsumptionCaption = "С потреблением, %";
constexpr const char* kRealisationTitle = "Фактическая реализация за ";

// Reads the columns of a month table that the sheets use, in table order; a table the sheet does not need
// gets its columns and no rows.
void ReadColumns(sql::Query& q, const data::PeriodCode& month, MemTable& table, const std::string& base,
                 const char* columns, bool rows = true) {
  // Filter and index are cleared first so that the load and the later Select work on the plain
  // table.
  table.SetFiltered(false);
  table.SetIndexFieldNames("");
  // The always-false condition keeps the table's columns, so its fields can still be looked up,
  // while no row is read.
  auto cursor = q.Open({std::string("select ") + columns + " from " + month.Table(base) + (rows ? "" : " where 1 = 0"), {}});
  table.LoadFrom(*cursor);
}

// Reads the accounts and the month tables the sheet needs and selects the accounts; returns how many
// accounts the month has, selected or not, or nothing when none is selected.
std::optional<int> LoadSelection(sql::Query& q, const SummaryJob& job, SummaryKind kind, data::Tables& month) {
  ReadColumns(q, job.month, month.KartMemTable, "Kart", kSummaryAccountColumns);
  ReadColumns(q, job.month, month.saldoMemTable, kSaldo.base, kSaldo.columns, kind == SummaryKind::Balance);
  ReadColumns(q, job.month, month.nachMemTable, kNach.base, kNach.columns);
  ReadColumns(q, job.month, month.PlatMemTable, kPlat.base, kPlat.columns);
  ReadColumns(q, job.month, month.countsMemTable, kCounts.base, kCounts.columns, kind == SummaryKind::MeterRealisation);
  // Counted before Select, so it is the month's full number of accounts, which the realisation
  // lines receive.
  const int all = month.KartMemTable.RecordCount();
  Select(month.KartMemTable, job.filter, "");
  if (month.KartMemTable.RecordCount() == 0) return std::nullopt;
  return all;
}

// The previous month's accounts, selected as the job selects, into `previous`; false when the job's month
// is the first one.
bool LoadPreviousSelection(sql::Query& q, const SummaryJob& job, data::Tables& previous) {
  LoadPeriods(q, previous);
  MemTable& periods = previous.PERIODMemTable;
  Field per = periods.FieldByName("per");
  // Keeps the code met just before the job's month: with periods A, B, C and the job on B, the
  // loop stops on B with before holding A.
  std::string before;
  for (periods.First(); !periods.Eof(); periods.Next()) {
    const std::string code(text::Trim(per.AsString()));
    if (text::EqualNoCase(code, job.month.Text())) break;
    before = code;
  }
  // An empty before means the job's month comes first; reaching the end means it is not listed;
  // neither gives an opening month.
  if (before.empty() || periods.Eof()) return false;
  // Only the previous month's accounts are read; the opening balances are built from them alone.
  ReadColumns(q, data::PeriodCode::Require(before), previous.KartMemTable, "Kart", kSummaryAccountColumns);
  Select(previous.KartMemTable, job.filter, "");
  return true;
}

// The defaults fit the balance, realisation and imbalance templates; the meter realisation passes
// 8 and 14.
GroupSheet Frame(const SummaryJob& job, const std::string& title, bool by_budget, int first_row = 7,
                 int signature_last_column = 11) {
  return {job.requisites,
          title + MonthTitle(job.month.Year(), job.month.Month()),
          job.filter_line,
          by_budget ? kBudgetCaption : kSettlementCaption,
          first_row,
          signature_last_column};
}

SummaryDocument BalanceDocument(sql::Query& q, const SummaryJob& job, data::Tables& month, const SummaryMonth& figures) {
  // Legal balances group by budget and go without opening balances.
  const bool legal = job.variant == SheetVariant::Legal;
  SheetLines lines;
  if (legal) {
    lines = BalanceSheetLines(job.variant, figures, AccountGrouping(month.KartMemTable, "raion", job.budgets),
                              std::nullopt);
  } else {
    // The opening balances are the previous month's closing ones; the first month has only its own rows.
    data::Tables previous;
    std::optional<std::vector<BalanceSplit>> opening;
    if (LoadPreviousSelection(q, job, previous))
      opening = BalancesByGroup(previous.KartMemTable, AccountGrouping(previous.KartMemTable, "np", job.settlements));
    lines = BalanceSheetLines(job.variant, figures, AccountGrouping(month.KartMemTable, "np", job.settlements),
                              opening);
  }
  return {"sved.xlsx", Frame(job, "Итоговая ведомость за ", legal), std::move(lines)};
}

}  // namespace

std::chrono::year_month_day SummaryJob::MonthEnd() const {
  using namespace std::chrono;
  // std::chrono's last picks the final day, so the figures are taken at the end of the job's month
  // whatever its length.
  return year_month_day{year{month.Year()} / std::chrono::month{static_cast<unsigned>(month.Month())} / last};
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
  // The individuals' job passes no budget choice and puts the area into the filter line in its
  // place.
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

std::optional<SummaryDocument> MakeSummary(sql::Query& q, const SummaryJob& job, SummaryKind kind) {
  data::Tables month;
  const std::optional<int> month_accounts = LoadSelection(q, job, kind, month);
  // An empty selection builds nothing; RunSummary then tells the operator no account was found.
  if (!month_accounts) return std::nullopt;
  const SummaryMonth figures(month, job.MonthEnd());
  const bool legal = job.variant == SheetVariant::Legal;
  SummaryDocument document;
  switch (kind) {
    case SummaryKind::Balance:
      document = BalanceDocument(q, job, month, figures);
      break;
    case SummaryKind::Realisation: {
      const AccountGrouping groups(month.KartMemTable, legal ? "raion" : "np", legal ? job.budgets : job.settlements);
      document = {"real.xlsx", Frame(job, kRealisationTitle, legal),
                  RealisationLines(job.variant, figures, groups, *month_accounts)};
      // The settlements' column 10 counts the charge rows with consumption, not the accounts without it.
      if (!legal) document.frame.captions.emplace_back(10, kWithConsumptionCaption);
      break;
    }
    case SummaryKind::MeterRealisation:
      document = {"real2.xlsx", Frame(job, kRealisationTitle, false, 8, 14),
                  MeterRealisationLines(figures, AccountGrouping(month.KartMemTable, "np", job.settlements))};
      break;
    case SummaryKind::Imbalance:
      document = {"dbal.xlsx", Frame(job, "Дисбалансовая ведомость за ", false),
                  ImbalanceLines(figures, AccountGrouping(month.KartMemTable, "np", job.settlements))};
      break;
  }
  std::vector<std::string>& notes = document.lines.notes;
  // The month's own notes go before those the lines added.
  notes.insert(notes.begin(), figures.Notes().begin(), figures.Notes().end());
  return document;
}

void RunSummary(program::Program& p, SummaryKind kind, const char* legal_item) {
  // Only a focus equal to "f" followed by legal_item chooses the legal variant; any other focus
  // gives the individuals' sheet.
  const SheetVariant variant =
      p.g.focus == std::string("f") + legal_item ? SheetVariant::Legal : SheetVariant::Individuals;
  std::optional<SummaryDocument> document = MakeSummary(p.db.PassTable, ReadSummaryJob(p, variant), kind);
  if (!document) {
    p.g.mes = kNoAccountsFound;
    return;
  }
  MakeDocument(p, document->template_name, [&](office::Worksheet& sheet) {
    FillGroupSheet(sheet, document->frame, document->lines.lines, document->lines.total);
  });
  std::vector<std::string>& notes = document->lines.notes;
  // Each note gets the same leading "1" as the sheet-limit message before it is posted.
  for (std::string& note : notes) note.insert(0, "1");
  if (!notes.empty()) p.PostNotes(notes);
}

}  // namespace tv::worker

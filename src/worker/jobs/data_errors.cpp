// Lists of data, payment and charge errors. Each job reads the selected month once at its start, reads
// that month's rows for itself (the screen's tables keep their rows and filters) and prints its list; a
// list too long for a sheet is refused before the template is opened.

#include <string>
#include <vector>

#include "data/selected_month.h"
#include "worker/documents/data_errors.h"
#include "worker/documents/document_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {
namespace {

data::PeriodCode MonthAtStart(program::Program& p) {
  return p.loop.Invoke([&p] { return data::SelectedPeriod(p.tables.PERIODMemTable); });
}

// Prints the blocks, or tells the operator why not: nothing found (where `nothing` names it) or too long.
void PrintBlocks(program::Program& p, const std::vector<worker::ErrorBlock>& blocks, const char* nothing) {
  if (nothing && worker::NothingFound(blocks)) {
    p.g.mes = nothing;
    return;
  }
  if (const auto too_long = worker::TooLongForSheet(blocks)) {
    p.g.mes = *too_long;
    return;
  }
  worker::MakeDocument(p, worker::kErrorListTemplate,
                       [&](office::Worksheet& sheet) { worker::FillErrorList(sheet, blocks); });
}

}  // namespace

void DataErrors(program::Program& p) {
  const data::PeriodCode month = MonthAtStart(p);
  const auto rows = worker::ReadErrorRows(p.db.PassTable, month, worker::ErrorList::Data);
  PrintBlocks(p, worker::DataErrorBlocks(rows), nullptr);
}

void PaymentErrors(program::Program& p) {
  const data::PeriodCode month = MonthAtStart(p);
  const auto rows = worker::ReadErrorRows(p.db.PassTable, month, worker::ErrorList::Payments);
  PrintBlocks(p, {worker::RepeatedPayments(rows)}, worker::kNoRepeatedPayments);
}

void ChargeErrors(program::Program& p) {
  const data::PeriodCode month = MonthAtStart(p);
  const auto rows = worker::ReadErrorRows(p.db.PassTable, month, worker::ErrorList::Charges);
  PrintBlocks(p, {worker::ChargesAbove3000(rows)}, worker::kNoChargesAbove3000);
}

}  // namespace tv::jobs

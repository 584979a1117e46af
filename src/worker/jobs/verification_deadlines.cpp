// Meter verification deadlines and the list of amenities, each on a month of its own read from the
// database: the screen's tables, filters and selected month stay as they were.

#include <string>
#include <vector>

#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/os/workstation_format.h"
#include "program/menu_codes.h"
#include "worker/documents/amenities_list.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/documents/list_columns.h"
#include "worker/documents/supplier_name.h"
#include "worker/documents/verification_deadlines.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

// The item the job was started from; `focus` carries it behind the worker's busy mark.
bool FromLegalMenu(program::Program& p) {
  // Only an exact match of "f" followed by the legal verifications code picks the legal panel. Any
  // other focus value, an empty one included, sends VerificationDeadlines to the individuals'
  // panel and filter.
  return p.g.focus.Get() == std::string("f") + program::menu::kLegalVerifications;
}

// Walks every row of the kinds table from First to Eof into id and name pairs, with `hold` alive
// for the whole walk.
std::vector<worker::ChargeKind> ChargeKinds(MemTable& kinds) {
  auto hold = kinds.Hold();
  std::vector<worker::ChargeKind> out;
  // An inactive table, or one with no fields, gives an empty list before FieldByName is asked for
  // "id" or "name".
  if (!kinds.Active() || kinds.FieldCount() == 0) return out;
  Field id = kinds.FieldByName("id"), name = kinds.FieldByName("name");
  for (kinds.First(); !kinds.Eof(); kinds.Next()) out.push_back({id.AsString(), name.AsString()});
  return out;
}

// With all five fields empty no filter line is printed. Otherwise the fields are joined in the
// order settlement, area, street, service, amenity, and each empty field still leaves its
// separating blanks.
std::string AmenitiesFilterLine(const panels::IndividualFields& f) {
  if (f.service.empty() && f.settlement.empty() && f.street.empty() && f.area.empty() && f.amenity.empty())
    return {};
  return "Фильтр: " + f.settlement + " " + f.area + " " + f.street + " " + f.service + " " + f.amenity;
}

// The lines are moved into the task posted to the loop, so they outlive this call. An empty list
// posts nothing.
void Note(program::Program& p, std::vector<std::string> notes) {
  if (notes.empty()) return;
  p.loop.Post([&f = p.form, notes = std::move(notes)] {
    for (const std::string& note : notes) f.Memo1.AddLine(note);
  });
}

}  // namespace

void VerificationDeadlines(program::Program& p) {
  std::string filter;
  if (FromLegalMenu(p))
    filter = panels::LegalFilter(p.tables, panels::ReadLegalPanel(p).fields);
  else
    filter = panels::IndividualFilter(p.tables, panels::ReadIndividualPanel(p).fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  worker::LoadMonthColumns(p.db.PassTable, open, month, worker::kVerificationMonth);
  // Deadlines are checked for the month after the open one. When no meter falls due then, the
  // message is set and the job returns before any selection or template.
  const data::PeriodCode due = open.Next();
  if (!worker::AnyMeterDue(month.countsMemTable, due)) {
    p.g.mes = worker::NoneDueMessage(due);
    return;
  }
  // Filters this job's copy of the month's accounts, not the screen's table, in address order.
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
  const std::string supplier = worker::SupplierName(p.tables.lastMemTable);
  worker::MakeDocument(p, worker::kVerificationTemplate, [&](office::Worksheet& sheet) {
    worker::FillVerificationDeadlines(sheet, month, supplier, due);
  });
}

void AmenitiesList(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const std::string filter = panels::IndividualFilter(p.tables, panel.fields);
  // Built before the month is loaded. The signature line joins the two user fields of p.g around a
  // blank to sign on, followed by today's short date. The charge kinds are read from the screen's
  // table.
  worker::AmenitiesSetup setup{panel.month, AmenitiesFilterLine(panel.fields),
                               p.g.polzovateld.Get() + " ______________ " + p.g.polzovatel.Get() + " " +
                                   os::FormatShortDate(os::Today()),
                               ChargeKinds(p.tables.vid_nachisMemTable)};
  data::Tables month;
  // This loads the panel's month, not the open period; LoadPeriods is not called here. The empty
  // order passed to Select keeps the table order.
  worker::LoadMonthColumns(p.db.PassTable, panel.month, month, worker::kAmenitiesMonth);
  worker::Select(month.KartMemTable, filter, "");
  std::vector<std::string> notes;
  worker::MakeDocument(p, worker::kAmenitiesTemplate, [&](office::Worksheet& sheet) {
    // `notes` only gets lines if MakeDocument runs the filler. If it does not, the list stays
    // empty and Note posts nothing.
    notes = worker::FillAmenitiesList(sheet, month, setup);
  });
  Note(p, std::move(notes));
}

}  // namespace tv::jobs

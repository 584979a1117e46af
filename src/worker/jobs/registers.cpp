// Registers of one payment kind and the payment register by day and kind. Each job reads the individuals'
// panel and the selected month once at its start, loads that month's accounts and payments into tables
// of its own (the screen's keep their month, rows and filters), fills its template and ends with the
// output step.

#include <optional>
#include <string>
#include <vector>

#include "billing/row_reader.h"
#include "data/tables.h"
#include "panels/registers_dialog.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/document_job.h"
#include "worker/documents/payment_registers.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {
namespace {

namespace chr = std::chrono;

// The selected month's accounts filtered to the panel's selection, and its payments.
void LoadSelection(program::Program& p, const panels::PanelAtStart<panels::IndividualFields>& panel,
                   data::Tables& month) {
  worker::LoadRegisterMonth(p.db.PassTable, panel.month, month);
  worker::Select(month.KartMemTable, panels::IndividualFilter(p.tables, panel.fields), "");
}

void ShowNotes(program::Program& p, std::vector<std::string> notes) {
  if (notes.empty()) return;
  p.loop.Post([&f = p.form, notes = std::move(notes)] {
    for (const std::string& note : notes) f.Memo1.AddLine(note);
  });
}

// The code of the kind the operator named, as the list of kinds has it (names compared in any case).
std::optional<std::string> KindCode(MemTable& kinds, const std::string& name) {
  auto hold = kinds.Hold();
  if (!kinds.Active() || kinds.FieldCount() == 0) return std::nullopt;
  const billing::RowReader korr(kinds, {"kod", "name"});
  for (int rec = 1; rec <= korr.Count(); ++rec)
    if (text::EqualNoCase(korr.Text(rec, 1), name)) return korr.Text(rec, 0);
  return std::nullopt;
}

void SetRangeFields(program::Program& p, std::optional<std::string> from, std::string to) {
  p.loop.Post([&f = p.form, from = std::move(from), to = std::move(to)] {
    if (from) f.Edit75.SetText(*from);
    f.Edit76.SetText(to);
  });
}

}  // namespace

void Registers(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const std::string default_date = os::FormatShortDate(panels::RegistersDefaultDate(panel.month, os::Today()));
  // An empty end of the range is filled in for the operator, who presses Enter again.
  if (text::Trim(panel.fields.to).empty()) {
    SetRangeFields(p, std::nullopt, default_date);
    return;
  }
  const std::optional<chr::year_month_day> from = os::ParseShortDate(panel.fields.from);
  const std::optional<chr::year_month_day> to = os::ParseShortDate(panel.fields.to);
  if (!from || !to) {
    SetRangeFields(p, std::nullopt, default_date);
    p.g.mes = "1Дата \"" + (from ? panel.fields.to : panel.fields.from) + "\" не читается, реестр не построен";
    return;
  }
  SetRangeFields(p, os::FormatShortDate(*from), os::FormatShortDate(*to));
  const std::optional<std::string> code = KindCode(p.tables.korrMemTable, panel.fields.payment_kind);
  if (!code) {
    p.g.mes = "1Вид оплаты \"" + panel.fields.payment_kind + "\" не найден в справочнике, реестр не построен";
    return;
  }

  data::Tables month;
  LoadSelection(p, panel, month);
  const worker::KindRegisterSetup setup{panel.fields.payment_kind, *code, *from, *to, p.g.polzovateld.Get(),
                                        p.g.polzovatel.Get()};
  std::vector<std::string> notes;
  worker::MakeDocument(p, worker::kKindRegisterTemplate, [&](office::Worksheet& sheet) {
    notes = worker::FillKindRegister(sheet, month.KartMemTable, month.PlatMemTable, setup);
  });
  ShowNotes(p, std::move(notes));
  panels::CloseRegistersDialog(p);
}

void PaymentRegister(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  const panels::IndividualFields& f = panel.fields;
  data::Tables month;
  LoadSelection(p, panel, month);
  MemTable kinds("kinds");
  {
    auto hold = p.tables.korrMemTable.Hold();
    kinds.CopyFrom(p.tables.korrMemTable);
  }
  const worker::PaymentRegisterSetup setup{
      panel.month, f.area + " " + f.controller + " " + f.settlement + " " + f.street + " " + f.house,
      p.g.polzovateld.Get(), p.g.polzovatel.Get(), os::Today()};
  std::vector<std::string> notes;
  worker::MakeDocument(p, worker::kPaymentRegisterTemplate, [&](office::Worksheet& sheet) {
    notes = worker::FillPaymentRegister(sheet, month.KartMemTable, month.PlatMemTable, kinds, setup);
  });
  ShowNotes(p, std::move(notes));
}

}  // namespace tv::jobs

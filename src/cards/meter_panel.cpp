#include "cards/meter_panel.h"

#include <chrono>
#include <optional>
#include <tuple>
#include <utility>

#include "billing/charge_run.h"
#include "cards/field_keys.h"
#include "cards/meter_grids.h"
#include "cards/meter_save.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

namespace vk = tv::form::vk;
using tv::form::Edit;

constexpr const char* kMeterDigits = "1234567890,.";
constexpr double kMeterListHeight = 400;

std::string VerificationDefault() {
  return os::FormatShortDate(std::chrono::sys_days{os::Today()} + kVerificationTerm);
}

// The first field the save cannot keep, refused naming it by its caption: a reading that is no quantity, a
// date changed to no real day, a text longer than its column. Dates kept as stored (even an older row's
// odd one) are written back as they are.
std::optional<std::string> MeterRefusal(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& meters = p.tables.countsMemTable;
  for (const auto& [field, caption] : {std::pair{&f.Edit31, &f.Image66Previous}, {&f.Edit32, &f.Image66Current}})
    if (auto refusal = data::QuantityRefusal(caption->Text(), field->Text())) return refusal;
  if (auto refusal = ChangedDateRefusal(f.Edit29, f.Image66Installed, meters, "vm_dn")) return refusal;
  if (auto refusal = ChangedDateRefusal(f.Edit30, f.Image66Verified, meters, "vm_dk")) return refusal;
  const data::ColumnWidths widths(p.db.PassTable, billing::SelectedMonth(p.tables).Table("counts"));
  for (const auto& [field, caption, column] :
       {std::tuple{&f.Edit26, &f.Image66Number, "VM_NOMER"}, {&f.Edit33, &f.Image66Seal, "VM_PLOMBA"},
        {&f.Edit27, &f.Image66StateNumber, "VM_AM_PLOM"}, {&f.Edit31, &f.Image66Previous, "VM_POKN"},
        {&f.Edit32, &f.Image66Current, "VM_POKK"}})
    if (auto refusal = widths.FieldTooLong(column, caption->Text(), field->Text())) return refusal;
  return std::nullopt;
}

// The day the current reading is taken: today, or the month's last day once the month is over (work goes
// on in a month after its calendar end).
std::string ReadingDate(program::Program& p) {
  const data::PeriodCode month = billing::SelectedMonth(p.tables);
  const std::chrono::year_month_day last{std::chrono::year{month.Year()} / month.Month() / std::chrono::last};
  const std::chrono::year_month_day today = os::Today();
  return os::FormatShortDate(today > last ? last : today);
}

void OpenList(program::Program& p, Edit& field, MemTable& book, const char* column, const char* code) {
  OpenPanelList(p, p.form.Image77, p.form.ListBox2, field, ColumnTexts(book, column), code, kMeterListHeight);
}

// A reference field moves on with a text and opens its list without one.
FieldAction ToOrList(program::Program& p, Edit& field, Edit& next, MemTable& book, const char* column, const char* code) {
  return [&p, &field, &next, &book, column, code] {
    if (field.Text().empty())
      OpenList(p, field, book, column, code);
    else
      tv::form::FocusSelected(next);
  };
}

FieldAction To(Edit& next) {
  return [&next] { tv::form::FocusSelected(next); };
}

// The change note of the chronology: each field whose text differs from the stored value. Absent values
// read as empty, and readings compare with either separator.
std::string ChangeNote(MemTable& meters, program::TForm1& f) {
  struct Item {
    const char* column;
    const Edit& field;
    const char* label;
    bool reading;
  };
  std::string note;
  for (const Item& i : {Item{"vm_plomba", f.Edit33, "пломба № ", false}, Item{"vm_am_plom", f.Edit27, "ам пломба № ", false},
                        Item{"VM_NOMER", f.Edit26, "прибор № ", false}, Item{"vm_dn", f.Edit29, "дата установки ", false},
                        Item{"vm_dk", f.Edit30, "срок поверки ", false}, Item{"vm_pokn", f.Edit31, "нач. пок. ", true},
                        Item{"vm_pokk", f.Edit32, "тек. пок. ", true}}) {
    std::string stored = meters.FieldByName(i.column).AsString();
    std::string shown = i.field.Text();
    if (i.reading) {
      stored = Replaced(stored, '.', ',');
      shown = Replaced(shown, '.', ',');
    }
    if (stored != shown) note += i.label + i.field.Text() + ", ";
  }
  return note;
}

// The meter's reference ids: the row named in the field, or the stored id when the field names none.
std::string RefId(MemTable& book, const char* name_column, const Edit& field, MemTable& meters, const char* column) {
  if (auto id = ReferenceName(book, name_column, field.Text(), "id")) return *id;
  return meters.FieldByName(column).AsString();
}

// False when another workstation changed the meter meanwhile or the write was refused: the panel then stays on
// it, showing it as stored.
bool Store(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& meters = t.countsMemTable;
  f.Edit32.SetFocus();
  const std::string current = Replaced(f.Edit32.Text(), ',', '.');
  const std::string previous = Replaced(f.Edit31.Text(), ',', '.');
  const std::string account = RowText(t.KartMemTable, "id");
  std::string key, kind, model, place, note;
  {
    auto hold = meters.Hold();
    key = meters.FieldByName("IND_COU").AsString();
    kind = RefId(t.pribuchMemTable, "prib", f.Edit24, meters, "pr_count");
    model = RefId(t.model_priborMemTable, "name", f.Edit25, meters, "nom_cou");
    place = RefId(t.mestoMemTable, "name", f.Edit28, meters, "mesto");
    note = ChangeNote(meters, f);
  }
  const std::vector<MeterField> fields = {
      {"vm_pokk", current}, {"vm_pokn", previous}, {"pr_count", kind}, {"nom_cou", model}, {"mesto", place},
      {"vm_dn", DateFieldText(f.Edit29)}, {"vm_dk", DateFieldText(f.Edit30)}, {"VM_NOMER", f.Edit26.Text()},
      {"vm_plomba", f.Edit33.Text()}, {"vm_am_plom", f.Edit27.Text()}, {"data_pokk", ReadingDate(p)}};
  const MeterSaved saved = SaveMeterChange(p, {account, key, fields, note.empty() ? "" : "Изменено: " + note});
  if (saved == MeterSaved::Gone) p.Refuse(kMeterGone);
  // The panel shows the meter as stored, for the reading to be entered again over it.
  if (saved == MeterSaved::Saved || saved == MeterSaved::Gone) return true;
  ShowMeter(p);
  tv::form::FocusSelected(f.Edit32);
  return false;
}

}  // namespace

void ShowMeter(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& meters = t.countsMemTable;
  for (Edit* e : {&f.Edit24, &f.Edit25, &f.Edit29, &f.Edit26, &f.Edit27, &f.Edit28, &f.Edit30, &f.Edit33}) e->Clear();
  f.Edit31.SetText("0");
  f.Edit32.SetText("0");
  auto hold = meters.Hold();
  if (!meters.Active() || meters.IsEmpty()) return;
  auto name = [&](MemTable& book, const char* column, const char* shown) {
    const std::string code = meters.FieldByName(column).AsString();
    return code.empty() ? std::string() : ReferenceName(book, "id", code, shown).value_or("");
  };
  f.Edit24.SetText(name(t.pribuchMemTable, "pr_count", "prib"));
  f.Edit25.SetText(name(t.model_priborMemTable, "nom_cou", "name"));
  f.Edit28.SetText(name(t.mestoMemTable, "mesto", "name"));
  f.Edit33.SetText(RowText(meters, "vm_plomba"));
  f.Edit27.SetText(RowText(meters, "vm_am_plom"));
  f.Edit29.SetText(RowText(meters, "vm_dn"));
  f.Edit30.SetText(RowText(meters, "vm_dk"));
  f.Edit31.SetText(RowText(meters, "vm_pokn"));
  f.Edit32.SetText(RowText(meters, "vm_pokk"));
  f.Edit26.SetText(RowText(meters, "VM_NOMER"));
}

void EditMeter(program::Program& p) {
  p.form.Image61.Hide();
  tv::form::FocusSelected(p.form.Edit24);
  p.g.focKart = "11";
}

void SaveMeter(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& meters = p.tables.countsMemTable;
  {
    auto hold = meters.Hold();
    if (!meters.Active() || meters.IsEmpty()) return;
  }
  // Refused, the keyboard stays on the meter's reading and nothing is written. Readings that are numbers
  // meet the meter's own bounds first, which say more than the program's.
  const auto refuse = [&p, &f](const std::string& refusal) {
    p.Refuse(refusal);
    tv::form::FocusSelected(f.Edit32);
  };
  const std::optional<double> typed_current = data::TypedNumber(f.Edit32.Text());
  const std::optional<double> typed_previous = data::TypedNumber(f.Edit31.Text());
  if (!typed_current || !typed_previous) return refuse(*MeterRefusal(p));
  const double current = *typed_current, previous = *typed_previous;
  bool last = false;
  {
    auto hold = meters.Hold();
    last = meters.RecNo() == meters.RecordCount();
  }
  const std::optional<double> maximum = MeterMaximum(p);
  if (current < previous) {
    p.g.mes = std::string("1") + kLowerReading + ".";
    p.Speak(std::string(kLowerReading) + "!");
  } else if (maximum && current > *maximum) {
    p.g.mes = std::string("1") + kAboveMaximum + " " + std::string(text::Trim(RowText(p.tables.countsMemTable, "VM_MAX"))) + ".";
    p.Speak(std::string(kAboveMaximum) + "!");
  } else if (const std::optional<std::string> refusal = MeterRefusal(p)) {
    return refuse(*refusal);
  } else if (!Store(p)) {
    return;
  }
  if (last) {
    p.g.focKart.Update([](std::string& k) { k = k.substr(0, 1); });
    f.ImPribor.Hide();
    f.Edit2.SetFocus();
  } else {
    int row = 0;
    {
      auto hold = meters.Hold();
      meters.Next();
      row = meters.RecNo();
    }
    f.StringGrid5.SetRow(row);
    ShowMeter(p);
    tv::form::FocusSelected(f.Edit32);
  }
  SGrid(p);
}

void AttachMeterFields(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  for (Edit* e : {&f.Edit29, &f.Edit30, &f.Edit31, &f.Edit32}) e->SetFilterChar(kMeterDigits);
  AttachFieldKeys(f.Edit24, {.down = To(f.Edit25), .enter = ToOrList(p, f.Edit24, f.Edit25, t.pribuchMemTable, "prib", "1")});
  AttachFieldKeys(f.Edit25, {.down = To(f.Edit26), .up = To(f.Edit24),
                             .enter = ToOrList(p, f.Edit25, f.Edit26, t.model_priborMemTable, "name", "2")});
  AttachFieldKeys(f.Edit26, {.down = To(f.Edit33), .up = To(f.Edit25), .enter = To(f.Edit33)});
  AttachFieldKeys(f.Edit33, {.down = To(f.Edit27), .up = To(f.Edit26), .enter = To(f.Edit27)});
  AttachFieldKeys(f.Edit27, {.down = To(f.Edit28), .up = To(f.Edit33), .enter = To(f.Edit28)});
  AttachFieldKeys(f.Edit28, {.down = To(f.Edit29), .up = To(f.Edit27),
                             .enter = ToOrList(p, f.Edit28, f.Edit29, t.mestoMemTable, "name", "3")});
  auto installed = [&p] {
    CheckDateField(p, p.form.Edit29, p.form.Image66Installed, TodayText, [&p] { tv::form::FocusSelected(p.form.Edit30); });
  };
  AttachFieldKeys(f.Edit29, {.down = installed, .up = To(f.Edit28), .enter = installed});
  auto verified = [&p] {
    CheckDateField(p, p.form.Edit30, p.form.Image66Verified, VerificationDefault,
                   [&p] { tv::form::FocusSelected(p.form.Edit31); });
  };
  AttachFieldKeys(f.Edit30, {.down = verified, .up = To(f.Edit29), .enter = verified});
  auto previous = [&p] {
    program::TForm1& form = p.form;
    if (form.Edit31.Text().empty()) form.Edit31.SetText("0");
    if (const auto refusal = data::QuantityRefusal(form.Image66Previous.Text(), form.Edit31.Text())) {
      p.Refuse(*refusal);
      tv::form::FocusSelected(form.Edit31);
      return;
    }
    tv::form::FocusSelected(form.Edit32);
  };
  AttachFieldKeys(f.Edit31, {.down = previous, .up = To(f.Edit30), .enter = previous});
  // Left or Right leaves the fields for the command row, on "РЕДАКТИРОВАТЬ".
  auto leave = [&p] {
    p.g.focKart.Update([](std::string& k) { k += "1"; });
    p.form.Edit2.SetFocus();
    p.form.Image61.Show();
  };
  auto save = [&p] { SaveMeter(p); };
  AttachFieldKeys(f.Edit32, {.down = save, .right = leave, .left = leave, .enter = save});
  for (Edit* e : {&f.Edit24, &f.Edit25, &f.Edit28, &f.Edit31}) EraseWholeField(*e);
}

}  // namespace tv::cards

#include "settings/requisites_panel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_write.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/form/keys.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "program/menu_codes.h"
#include "program/open_month_write.h"
#include "settings/messages.h"
#include "settings/row_as_read.h"

namespace tv::settings {
namespace {

namespace vk = tv::form::vk;

std::string TextOf(tv::form::Control& c) {
  if (auto* edit = dynamic_cast<tv::form::Edit*>(&c)) return edit->Text();
  return static_cast<tv::form::Memo&>(c).Text();
}

void SetTextOf(tv::form::Control& c, const std::string& text) {
  if (auto* edit = dynamic_cast<tv::form::Edit*>(&c)) return edit->SetText(text);
  static_cast<tv::form::Memo&>(c).SetText(text);
}

// The focus with the whole text selected (a memo takes it with the caret after its text).
void FocusSelected(tv::form::Control& c) {
  if (auto* edit = dynamic_cast<tv::form::Edit*>(&c)) return tv::form::FocusSelected(*edit);
  c.SetFocus();
  static_cast<tv::form::Memo&>(c).GoToTextEnd();
}

// The act counter moves with every act set printed anywhere; it is no requisite the panel shows.
ReadRow RequisitesAsRead(MemTable& last) {
  ReadRow read = RowAsRead(last);
  std::erase_if(read, [](const auto& column) { return text::ToUpper(column.first) == "AKTNUM"; });
  return read;
}

// The fields show the requisites as lastMemTable holds them.
void FillFields(program::Program& p) {
  MemTable& last = p.tables.lastMemTable;
  auto hold = last.Hold();
  const bool has_row = last.Active() && last.RecordCount() > 0;
  if (has_row) last.First();
  for (const RequisiteField& field : RequisiteFields(p.form))
    SetTextOf(field.control, has_row ? last.FieldByName(field.column).AsString() : std::string());
}

// What the field cannot keep, named by its caption: a text longer than its column, a short name of blanks
// (every document prints it), a taxpayer number of other than 10 or 12 digits, a contract date that is no
// real day. The keyboard stays in the field.
std::optional<std::string> Refusal(program::Program& p, const RequisiteField& field, const std::string& text) {
  // The full name's caption is laid out on two lines.
  std::string caption = field.caption.Text();
  std::replace(caption.begin(), caption.end(), '\n', ' ');
  if (auto refusal = data::ColumnWidths(p.db.PassTable, "last").TooLong(field.column, caption, text)) return refusal;
  const std::string_view column = field.column;
  if (column == "pred" && text::Trim(text).empty()) return kEmptyName;
  if (column == "inn") return data::InnRefusal(caption, text);
  if (column == "datadog" && !text::Trim(text).empty()) return data::DateRefusal(caption, text);
  return std::nullopt;
}

// The requisite as this workstation holds it.
std::string HeldValue(MemTable& last, const char* column) {
  auto hold = last.Hold();
  if (!last.Active() || last.RecordCount() == 0) return {};
  last.First();
  return last.FieldByName(column).AsString();
}

// The column is one of the panel's own names, never typed: only the text travels as a parameter. The
// column is written only while the stored row is still every requisite as this workstation read it, and
// the month it read the open one; otherwise nothing is written and the panel shows the row as stored.
bool Store(program::Program& p, const RequisiteField& field) {
  std::string text = TextOf(field.control);
  // A value kept as it is stored (an empty one of a new installation, an older odd one) passes unchecked:
  // Enter through a field that was not changed only moves on.
  const bool typed = text != HeldValue(p.tables.lastMemTable, field.column);
  if (const std::optional<std::string> refusal = typed ? Refusal(p, field, text) : std::nullopt) {
    p.Refuse(*refusal);
    return false;
  }
  // A contract date is kept in the program's form.
  if (std::string_view(field.column) == "datadog" && !text::Trim(text).empty()) {
    text = *data::KeptDate(text);
    SetTextOf(field.control, text);
  }
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(program::kOlderMonthLocked);
    return false;
  }
  MemTable& last = p.tables.lastMemTable;
  auto hold = last.Hold();
  const bool has_row = last.Active() && last.RecordCount() > 0;
  if (has_row) last.First();
  const ReadRow read = has_row ? RequisitesAsRead(last) : ReadRow{};
  sql::Query& q = p.db.PassTable;
  ResultSet stored;
  try {
    cards::WriteTurn(p, [&] {
      stored = q.Select({"select * from last", {}});
      if (has_row ? !StillAsRead(stored, read) : !stored.rows.empty()) throw ChangedElsewhere{stored};
      q.Execute({std::string("update last set ") + field.column + "=?", {Value(text)}});
      stored = q.Select({"select * from last", {}});
    });
  } catch (const cards::WriteRefused& r) {
    p.Refuse(r.what());
    return false;
  } catch (const ChangedElsewhere& changed) {
    if (has_row) {
      last.Edit();
      WriteStored(last, changed.stored);
      last.Post();
    }
    FillFields(p);
    FocusSelected(field.control);
    p.Refuse(kRowChangedElsewhere);
    return false;
  }
  if (has_row) {
    last.Edit();
    WriteStored(last, stored);
    last.Post();
  }
  return true;
}

void RequisiteKeyDown(program::Program& p, size_t index, int& key, char32_t& ch) {
  if (p.g.focus != program::menu::kRequisites) return;
  if (key != vk::Up && key != vk::Enter && key != vk::Down) return;
  const std::vector<RequisiteField> fields = RequisiteFields(p.form);
  const bool back = key == vk::Up;
  tv::form::ConsumeKey(key, ch);
  if (back) {
    if (index > 0) FocusSelected(fields[index - 1].control);
    return;
  }
  if (!Store(p, fields[index])) return;
  if (index + 1 < fields.size()) {
    FocusSelected(fields[index + 1].control);
  } else {
    HideRequisitesPanel(p);
  }
}

}  // namespace

std::vector<RequisiteField> RequisiteFields(program::TForm1& f) {
  return {{f.Edit112, "pred", f.Edit112Caption},    {f.Memo9, "predpri", f.Label261},
          {f.Edit113, "adres", f.Edit113Caption},   {f.Memo10, "adresall", f.Memo10Caption},
          {f.Edit114, "fiodir", f.Edit114Caption},  {f.Edit115, "dir", f.Edit115Caption},
          {f.Edit116, "GBUH", f.Edit116Caption},    {f.Edit117, "FABO", f.Edit117Caption},
          {f.Edit118, "telfiz", f.Edit118Caption},  {f.Edit119, "telur", f.Edit119Caption},
          {f.Edit120, "inn", f.Edit120Caption},     {f.Edit121, "kpp", f.Edit121Caption},
          {f.Memo11, "BANK", f.Memo11Caption},      {f.Edit122, "KCOUN", f.Edit122Caption},
          {f.Edit123, "rc", f.Edit123Caption},      {f.Edit124, "bik", f.Edit124Caption},
          {f.Edit125, "mail", f.Edit125Caption},    {f.Edit139, "ogrn", f.Edit139Caption},
          {f.Edit140, "dognum", f.Edit140Caption},  {f.Edit141, "iddog", f.Edit141Caption},
          {f.Edit142, "datadog", f.Edit142Caption}, {f.Edit143, "usl", f.Edit143Caption},
          {f.Edit144, "token", f.Edit144Caption}};
}

void AttachRequisitesPanel(program::Program& p) {
  const std::vector<RequisiteField> fields = RequisiteFields(p.form);
  for (size_t i = 0; i < fields.size(); ++i) {
    fields[i].control.OnKeyDown = [&p, i](tv::form::Control&, int& key, char32_t& ch, unsigned) {
      RequisiteKeyDown(p, i, key, ch);
    };
  }
}

void HideRequisitesPanel(program::Program& p) {
  p.form.Image343.Hide();
  p.form.ImNast.Show();  // with the chart still hidden under it
  p.form.Edit2.SetFocus();
}

void ShowRequisitesPanel(program::Program& p) {
  program::TForm1& f = p.form;
  // The panel spans the settings menu and the start summary: both go while it is up rather than show
  // half their tiles and lines at its edges.
  f.graf.Hide();
  f.ImNast.Hide();
  f.Image343.Show();
  f.Label261.SetText("Наименование\nполное");
  FillFields(p);
  FocusSelected(RequisiteFields(f).front().control);
}

}  // namespace tv::settings

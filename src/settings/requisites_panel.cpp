#include "settings/requisites_panel.h"

#include <string>

#include "data/column_widths.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"
#include "program/open_month_write.h"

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

// The column is one of the panel's own names, never typed: only the text travels as a parameter.
bool Store(program::Program& p, const RequisiteField& field) {
  const std::string text = TextOf(field.control);
  // The keyboard stays in the field, so the width alone says what is wrong.
  if (auto refusal = data::ColumnWidths(p.db.PassTable, "last").TooLong(field.column, "", text)) {
    p.Refuse(*refusal);
    return false;
  }
  if (!program::WriteInOpenMonth(p, {std::string("update last set ") + field.column + "=?", {Value(text)}})) return false;
  MemTable& last = p.tables.lastMemTable;
  auto hold = last.Hold();
  last.First();
  last.Edit();
  last.FieldByName(field.column).Set(Value(text));
  last.Post();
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
  return {{f.Edit112, "pred"},   {f.Memo9, "predpri"},  {f.Edit113, "adres"},   {f.Memo10, "adresall"},
          {f.Edit114, "fiodir"}, {f.Edit115, "dir"},    {f.Edit116, "GBUH"},    {f.Edit117, "FABO"},
          {f.Edit118, "telfiz"}, {f.Edit119, "telur"},  {f.Edit120, "inn"},     {f.Edit121, "kpp"},
          {f.Memo11, "BANK"},    {f.Edit122, "KCOUN"},  {f.Edit123, "rc"},      {f.Edit124, "bik"},
          {f.Edit125, "mail"},   {f.Edit139, "ogrn"},   {f.Edit140, "dognum"},  {f.Edit141, "iddog"},
          {f.Edit142, "datadog"}, {f.Edit143, "usl"},   {f.Edit144, "token"}};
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
  MemTable& last = p.tables.lastMemTable;
  const std::vector<RequisiteField> fields = RequisiteFields(f);
  {
    auto hold = last.Hold();
    const bool has_row = last.Active() && last.RecordCount() > 0;
    if (has_row) last.First();
    for (const RequisiteField& field : fields)
      SetTextOf(field.control, has_row ? last.FieldByName(field.column).AsString() : std::string());
  }
  FocusSelected(fields.front().control);
}

}  // namespace tv::settings

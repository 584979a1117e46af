#include "panels/print_periods.h"

#include <algorithm>

#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"

namespace tv::panels {

namespace {

namespace vk = tv::form::vk;
using tv::form::Edit;

// Highlights of the items the fields lead to: the first item and the last one of the second column.
constexpr const char* kFirstItem = "610";
constexpr const char* kLastItem = "619";
constexpr const char* kPeriodFields = "61";

// The card's month: the current period row, an older month when the card shows one.
std::string CardMonthText(program::Program& p) {
  return data::SelectedPeriod(p.tables.PERIODMemTable).FirstDay().substr(3);
}

// False when the field's text is no month: it then shows the card's month, selected.
bool Check(program::Program& p, Edit& field) {
  if (PrintPeriodMonth(field.Text())) return true;
  field.SetText(CardMonthText(p));
  field.SelectAll();
  return false;
}

// No month after the card's own; earlier months stay as typed.
void Clamp(program::Program& p, Edit& field) {
  const std::string card_month = CardMonthText(p);
  const auto typed = PrintPeriodMonth(field.Text());
  if (typed && *PrintPeriodMonth(card_month) < *typed) field.SetText(card_month);
}

void ToItem(program::Program& p, const char* item, tv::form::Image& highlight) {
  p.g.focKart = item;
  highlight.Show();
  p.form.Edit2.SetFocus();
}

}  // namespace

std::optional<std::chrono::year_month_day> PrintPeriodMonth(const std::string& text) {
  std::string date = "01." + text;
  std::replace(date.begin(), date.end(), ',', '.');
  return os::ParseShortDate(date);
}

void AttachPrintPeriods(program::Program& p) {
  program::TForm1& f = p.form;
  f.Edit58.OnKeyDown = [&p, &f](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (p.g.focKart != kPeriodFields || (key != vk::Enter && key != vk::Down && key != vk::Up)) return;
    if (!Check(p, f.Edit58)) return;
    if (key == vk::Up) {
      ToItem(p, kLastItem, f.Image142);
      tv::form::ConsumeKey(key, ch);
    } else {
      tv::form::FocusSelected(f.Edit57);
    }
    Clamp(p, f.Edit58);
  };
  f.Edit57.OnKeyDown = [&p, &f](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (p.g.focKart != kPeriodFields || (key != vk::Enter && key != vk::Down && key != vk::Up)) return;
    if (!Check(p, f.Edit57)) return;
    if (key == vk::Up) {
      tv::form::FocusSelected(f.Edit58);
    } else {
      ToItem(p, kFirstItem, f.Image128);
      tv::form::ConsumeKey(key, ch);
    }
    Clamp(p, f.Edit57);
  };
}

}  // namespace tv::panels

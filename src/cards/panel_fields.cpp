/*
 * Helpers for the meter and service panels' fields: a pick list placed under a field, date checks
 * that either refuse a text or keep it in its "dd.mm.yyyy" form, and readers of a table column for
 * the current row or for every row. EraseWholeField wraps whatever key handler the field has when
 * it runs, so it must be called after the field's other keys are attached.
 */
#include "cards/panel_fields.h"

#include <algorithm>

#include "data/field_refusals.h"
#include "platform/form/keys.h"
#include "platform/memtable/case_fold.h"
#include "platform/text/text.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

namespace vk = tv::form::vk;

constexpr double kPanelItemHeight = 20;

void OpenPanelList(program::Program& p, tv::form::Image& frame, tv::form::ListBox& list, const tv::form::Edit& field,
                   std::vector<std::string> items, const std::string& code, double max_height) {
  // Twenty pixels per item, capped: 5 items give 100 px, while 30 items with max_height 400 give
  // 400 rather than 600.
  const double height = std::min(max_height, kPanelItemHeight * static_cast<double>(items.size()));
  list.SetItems(std::move(items));
  p.g.ListB2 = code;
  // The field's block lies in the panel, the field in its block.
  const tv::form::Control* block = field.Parent();
  // The field's coordinates are relative to its block, so the block's offset is added. The y value
  // also adds the field's height, so the frame opens just below the field.
  const double x = (block ? block->X() : 0) + field.X();
  const double y = (block ? block->Y() : 0) + field.Y() + field.Height();
  frame.SetPosition(x, y);
  frame.SetSize(field.Width(), height);
  frame.Show();
  list.SetFocus();
  // An empty list gets index -1, so nothing is selected.
  list.SetItemIndex(list.Count() > 0 ? 0 : -1);
}

std::string RowText(MemTable& table, const char* column) {
  if (!table.Active() || table.IsEmpty()) return {};
  return table.FieldByName(column).AsString();
}

std::string ColumnText(MemTable& table, const char* column) { return table.FieldByName(column).AsString(); }

std::string Replaced(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

void CheckDateField(program::Program& p, tv::form::Edit& field, const tv::form::Label& caption,
                    const std::function<std::string()>& default_text, const std::function<void()>& next) {
  if (text::Trim(field.Text()).empty()) {
    field.SetText(default_text());
    tv::form::FocusSelected(field);
    return;
  }
  if (const std::optional<std::string> refusal = data::DateRefusal(caption.Text(), field.Text())) {
    p.Refuse(*refusal);
    tv::form::FocusSelected(field);
    return;
  }
  // This line is reached only when DateRefusal found no fault, and the code dereferences
  // KeptDate's result for such a text.
  field.SetText(*data::KeptDate(field.Text()));
  next();
}

std::optional<std::string> ChangedDateRefusal(const tv::form::Edit& field, const tv::form::Label& caption,
                                              MemTable& table, const char* column) {
  const std::string& text = field.Text();
  // Comparing with the row's stored text lets an unchanged odd value pass without a refusal.
  if (text::Trim(text).empty() || text == RowText(table, column)) return std::nullopt;
  return data::DateRefusal(caption.Text(), text);
}

std::string DateFieldText(const tv::form::Edit& field) { return data::KeptDate(field.Text()).value_or(field.Text()); }

void EraseWholeField(tv::form::Edit& field) {
  auto keys = field.OnKeyDown;
  // The earlier handler is captured by value and called for every other key.
  field.OnKeyDown = [keys](tv::form::Control& c, int& key, char32_t& ch, unsigned shift) {
    if (key == vk::Backspace || key == vk::Delete) {
      static_cast<tv::form::Edit&>(c).Clear();
      // Zeroing the key keeps the edit from handling the key itself after the clear.
      key = 0;
      return;
    }
    if (keys) keys(c, key, ch, shift);
  };
}

std::vector<std::string> ColumnTexts(MemTable& table, const char* column) {
  auto hold = table.Hold();
  std::vector<std::string> texts;
  if (!table.Active()) return texts;
  const std::vector<Column> columns = table.Columns();
  const std::string wanted = memtable::FoldCase(column);
  // Column names are matched without regard to case, and only the first match is read, with rows
  // numbered from 1.
  for (size_t c = 0; c < columns.size(); ++c) {
    if (memtable::FoldCase(columns[c].name) != wanted) continue;
    for (int r = 1, n = table.RecordCount(); r <= n; ++r) texts.push_back(table.At(r, static_cast<int>(c)).AsText());
    break;
  }
  return texts;
}

std::string TodayText() { return os::FormatShortDate(os::Today()); }

}  // namespace tv::cards

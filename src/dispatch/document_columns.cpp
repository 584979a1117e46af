// The message line's keys in the individuals' document menu: Left from the left column back to the period
// field, Right and Left between the two columns.

#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

// The column of the item in `focus`: 0 left, 1 right, -1 none.
int ColumnOf(program::Program& p, const Menu& menu) {
  const int index = menu.IndexOf(p.g.focus.Get());
  return index < 0 ? -1 : index / kIndividualColumn;
}

}  // namespace

void AddDocumentColumns(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  Menu& menu = m->individual;
  d.edit2_blocks.Add(Edit2KeySlot::DocumentMenuToPeriod, {"individuals' documents: Left to the period field", vk::Left,
                                                          [&p, m, &menu] { return ColumnOf(p, menu) == 0; },
                                                          [&p, m, &menu](KeyPress&) {
                                                            p.g.focus = "21";
                                                            p.form.Edit71.SetFocus();
                                                            p.form.Edit71.SelectAll();
                                                            for (int i = 0; i < kIndividualColumn; ++i)
                                                              menu.Items()[i].highlight->Hide();
                                                          }});
  // Only with an empty line: otherwise the arrows move the caret in the text being typed.
  for (int column : {0, 1}) {
    const int key = column == 0 ? vk::Right : vk::Left;
    const int shift = column == 0 ? kIndividualColumn : -kIndividualColumn;
    d.edit2_blocks.Add(
        Edit2KeySlot::DocumentMenuColumns,
        {column == 0 ? "individuals' documents: Right to the right column"
                     : "individuals' documents: Left to the left column",
         key, [&p, m, &menu, column] { return p.form.Edit2.Text().empty() && ColumnOf(p, menu) == column; },
         [&p, m, &menu, shift](KeyPress&) {
           const int from = menu.IndexOf(p.g.focus.Get());
           if (from >= 0) menu.Move(menu.Items()[from].code, menu.Items()[from + shift].code);
         }});
  }
}

}  // namespace tv::dispatch

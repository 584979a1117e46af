/*
 * Registers, for each pick-list code that the document fields open, the list, the field that
 * receives the choice, the settlement field for the street lists, and the action run afterwards.
 * In most cases that action moves the keyboard to the next field.
 */
#include "panels/document_pick_lists.h"

namespace tv::panels {
namespace {

// Selecting all lets the next keystroke replace the field's old text.
void MoveTo(tv::form::Edit& field) {
  field.SetFocus();
  field.SelectAll();
}

}  // namespace

void AddDocumentPickTargets(program::Program& p, cards::PickLists& lists) {
  auto& f = p.form;
  // The next field is held by reference, so the form must outlive the targets.
  auto to = [](tv::form::Edit& next) { return [&next] { MoveTo(next); }; };
  // The legal entities' lists.
  lists.AddTarget({.code = "e16", .list = &f.ListBox5, .field = &f.Edit61, .then = to(f.Edit62)});
  lists.AddTarget({.code = "e17", .list = &f.ListBox5, .field = &f.Edit62, .then = to(f.Edit63)});
  lists.AddTarget(
      {.code = "e18", .list = &f.ListBox5, .field = &f.Edit63, .settlement = &f.Edit62, .then = to(f.Edit65)});
  lists.AddTarget({.code = "e19", .list = &f.ListBox5, .field = &f.Edit65, .then = to(f.Edit66)});
  // The amenity is the last field: the keyboard goes on to the panel's menu.
  lists.AddTarget({.code = "e20", .list = &f.ListBox5, .field = &f.Edit66, .then = [&p] {
                     // These are the same steps as the fields' ToMenu action for this panel, on
                     // Image153.
                     p.g.focus.Update([](std::string& focus) { focus += "1"; });
                     p.form.Edit2.SetFocus();
                     p.form.Image153.Show();
                   }});
  // The individuals' lists.
  lists.AddTarget({.code = "e21", .list = &f.ListBox6, .field = &f.Edit68, .then = to(f.Edit90)});
  lists.AddTarget({.code = "ef12", .list = &f.ListBox6, .field = &f.Edit90, .then = to(f.Edit69)});
  lists.AddTarget({.code = "e22", .list = &f.ListBox6, .field = &f.Edit69, .then = to(f.Edit70)});
  lists.AddTarget(
      {.code = "e23", .list = &f.ListBox6, .field = &f.Edit70, .settlement = &f.Edit69, .then = to(f.Edit78)});
  lists.AddTarget({.code = "e24", .list = &f.ListBox6, .field = &f.Edit72, .then = to(f.Edit73)});
  // After "e25" the keyboard reaches Edit145, and the check boxes follow by keys alone.
  lists.AddTarget({.code = "e25", .list = &f.ListBox6, .field = &f.Edit73, .then = to(f.Edit145)});
}

}  // namespace tv::panels

/*
 * Binds the keys of the legal entities' and individuals' document panels. Each field gets a
 * FieldKeys set whose slots, in order, are Down, Up, Right, a fourth key and Enter. Enter opens a
 * pick list through NameList or OpenStreetList under a code that AddDocumentPickTargets must have
 * registered, because that target decides where the chosen item goes and where the keyboard goes
 * next. The period fields run SetPeriod before any move.
 */
#include "panels/document_fields.h"

#include <functional>

#include "cards/field_keys.h"
#include "cards/name_lists.h"
#include "panels/document_pick_lists.h"
#include "panels/period_field.h"
#include "platform/form/keys.h"

namespace tv::panels {
namespace vk = tv::form::vk;
using cards::NormItems;
using cards::OpenNameList;
using cards::OpenStreetList;

namespace {

using Action = cards::FieldAction;
using cards::FieldKeys;
constexpr auto Attach = cards::AttachFieldKeys;

// Caps of the lists' heights: charge kinds and norms, areas and controllers; budgets and settlements
// grow with their items.
constexpr cards::ListCap kKindsCap{10, 200};
constexpr cards::ListCap kPeopleCap{15, 300};
// A default-constructed cap, used for the RaionMemTable and NPMemTable lists.
constexpr cards::ListCap kNoCap{};

using cards::FocusTo;

// The keyboard leaves the fields for the panel's menu: its first item highlighted, keys on the message line.
Action ToMenu(program::Program& p, tv::form::Image& first_item) {
  // The action holds the program and the image by reference, so both must outlive the binding. The
  // "e20" pick target runs the same three steps after the legal panel's last field.
  return [&p, &first_item] {
    p.g.focus.Update([](std::string& focus) { focus += "1"; });
    p.form.Edit2.SetFocus();
    first_item.Show();
  };
}

// The period is set first; a text that is no month keeps the keyboard in the field.
Action AfterPeriod(program::Program& p, tv::form::Edit& field, PeriodField kind, Action then) {
  // When SetPeriod fails it has already restored the selected period's month and selected the
  // text, so the keyboard stays in the field.
  return [&p, &field, kind, then = std::move(then)] {
    if (SetPeriod(p, field, kind)) then();
  };
}

Action Toggle(tv::form::CheckBox& box, tv::form::CheckBox& other) {
  // The other box is cleared whatever its state, so at most one of the pair is checked. Toggling a
  // checked box leaves both unchecked.
  return [&box, &other] {
    box.SetIsChecked(!box.IsChecked());
    other.SetIsChecked(false);
  };
}

Action NameList(cards::PickLists& lists, tv::form::ListBox& list, tv::form::Edit& field, const MemTable& book,
                const char* code, cards::ListCap cap, NormItems norms = {}) {
  // The book and the widgets are held by reference and read only when Enter is pressed. The code,
  // cap and norms are copied into the action.
  return [&lists, &list, &field, &book, code, cap, norms] { OpenNameList(lists, list, field, book, code, cap, norms); };
}

// The period field: Down and Enter go on to the first reference field, Right to the menu, each once the
// period is set.
FieldKeys PeriodKeys(program::Program& p, tv::form::Edit& field, PeriodField kind, tv::form::Edit& next,
                     const Action& menu) {
  // Up and the fourth key stay empty, so Up does nothing in a period field. A month that SetPeriod
  // rejects makes Down, Right and Enter all stay put.
  return {.down = AfterPeriod(p, field, kind, FocusTo(next)),
          .right = AfterPeriod(p, field, kind, menu),
          .enter = AfterPeriod(p, field, kind, FocusTo(next))};
}

void AttachLegal(program::Program& p, cards::PickLists& lists) {
  auto& f = p.form;
  auto& t = p.tables;
  const Action menu = ToMenu(p, f.Image153);
  auto names = [&lists, &f](tv::form::Edit& field, const MemTable& book, const char* code, cards::ListCap cap,
                            NormItems norms = {}) { return NameList(lists, f.ListBox5, field, book, code, cap, norms); };
  // Legal panel order: Edit64 (the period), Edit61, Edit62, Edit63, Edit65, Edit66. Down from
  // Edit66 leaves for the menu.
  Attach(f.Edit64, PeriodKeys(p, f.Edit64, PeriodField::Legal, f.Edit61, menu));
  Attach(f.Edit61, {FocusTo(f.Edit62), FocusTo(f.Edit64), menu, {}, names(f.Edit61, t.RaionMemTable, "e16", kNoCap)});
  Attach(f.Edit62, {FocusTo(f.Edit63), FocusTo(f.Edit61), menu, {}, names(f.Edit62, t.NPMemTable, "e17", kNoCap)});
  // The street list takes Edit62 as its settlement field, the same one the "e18" target names.
  Attach(f.Edit63, {FocusTo(f.Edit65), FocusTo(f.Edit62), menu, {}, [&p, &lists] {
                      OpenStreetList(p, lists, p.form.ListBox5, p.form.Edit63, p.form.Edit62, "e18", false);
                    }});
  Attach(f.Edit65, {FocusTo(f.Edit66), FocusTo(f.Edit63), menu, {}, names(f.Edit65, t.vid_nachisMemTable, "e19", kKindsCap)});
  Attach(f.Edit66, {menu, FocusTo(f.Edit65), menu, {}, names(f.Edit66, t.udobMemTable, "e20", kKindsCap, {true, {}})});
}

void AttachIndividuals(program::Program& p, cards::PickLists& lists) {
  auto& f = p.form;
  auto& t = p.tables;
  const Action menu = ToMenu(p, f.Image193);
  auto names = [&lists, &f](tv::form::Edit& field, const MemTable& book, const char* code, cards::ListCap cap,
                            NormItems norms = {}) { return NameList(lists, f.ListBox6, field, book, code, cap, norms); };
  // Individuals' order: Edit71 (the period), Edit68, Edit90, Edit69, Edit70, Edit78, Edit72,
  // Edit73, Edit145, then the two check boxes.
  Attach(f.Edit71, PeriodKeys(p, f.Edit71, PeriodField::Individuals, f.Edit68, menu));
  Attach(f.Edit68, {FocusTo(f.Edit90), FocusTo(f.Edit71), menu, {}, names(f.Edit68, t.routeMemTable, "e21", kPeopleCap)});
  Attach(f.Edit90, {FocusTo(f.Edit69), FocusTo(f.Edit68), menu, {}, names(f.Edit90, t.KontMemTable, "ef12", kPeopleCap)});
  Attach(f.Edit69, {FocusTo(f.Edit70), FocusTo(f.Edit90), menu, {}, names(f.Edit69, t.NPMemTable, "e22", kNoCap)});
  Attach(f.Edit70, {FocusTo(f.Edit78), FocusTo(f.Edit69), menu, {}, [&p, &lists] {
                      OpenStreetList(p, lists, p.form.ListBox6, p.form.Edit70, p.form.Edit69, "e23", true);
                    }});
  // Edit78 and Edit145 have no pick list, so Enter moves on like Down.
  Attach(f.Edit78, {FocusTo(f.Edit72), FocusTo(f.Edit70), menu, {}, FocusTo(f.Edit72)});
  Attach(f.Edit72, {FocusTo(f.Edit73), FocusTo(f.Edit78), menu, {}, names(f.Edit72, t.vid_nachisMemTable, "e24", kKindsCap)});
  Attach(f.Edit73,
         {FocusTo(f.Edit145), FocusTo(f.Edit72), menu, {}, names(f.Edit73, t.udobMemTable, "e25", kKindsCap, {true, "0.00"})});
  Attach(f.Edit145, {FocusTo(f.CheckBox8), FocusTo(f.Edit73), menu, {}, FocusTo(f.CheckBox8)});
  // On CheckBox8, Right goes to CheckBox9 and not to the menu. Only CheckBox9 leaves for the menu,
  // by Down or Right.
  Attach(f.CheckBox8, {FocusTo(f.CheckBox9), FocusTo(f.Edit145), FocusTo(f.CheckBox9), {}, Toggle(f.CheckBox8, f.CheckBox9)});
  Attach(f.CheckBox9, {menu, FocusTo(f.CheckBox8), menu, FocusTo(f.CheckBox8), Toggle(f.CheckBox9, f.CheckBox8)});
}

}  // namespace

void AttachDocumentFields(program::Program& p, cards::PickLists& lists) {
  AttachLegal(p, lists);
  AttachIndividuals(p, lists);
}

}  // namespace tv::panels

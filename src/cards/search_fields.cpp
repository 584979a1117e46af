/*
 * Wires the search panel's fields: where Right, Left and Enter lead from each field, which Enter
 * opens a reference list or runs the search, and which pick-list target takes the chosen item
 * back. Every list here is ListBox1 on the panel f.List, told apart by the code each Open writes
 * into listB. Some actions read p.g.focus to choose between two paths for the same field. The
 * PickLists passed in is captured by reference, so it must outlive these handlers.
 */
#include "cards/search_fields.h"

#include "cards/account_search.h"
#include "cards/field_keys.h"
#include "cards/name_lists.h"

namespace tv::cards {
namespace {

// Caps of the lists' heights: reference books of people and places, then kinds and norms.
constexpr ListCap kBookCap{15, 300};
constexpr ListCap kKindsCap{10, 200};

// Flips this box and clears the other, so at most one of the pair stays checked, then moves on.
FieldAction Toggle(tv::form::CheckBox& box, tv::form::CheckBox& other, FieldAction then) {
  return [&box, &other, then = std::move(then)] {
    box.SetIsChecked(!box.IsChecked());
    other.SetIsChecked(false);
    then();
  };
}

void OpenStreets(program::Program& p, PickLists& lists) {
  auto& f = p.form;
  StreetItems found = StreetListItems(p.tables, f.Edit4.Text(), f.Edit8.Text());
  // Streets cap at 20 items and 400 high. With no match, mes gets "1" before the message, and the
  // message is spoken.
  if (!lists.Open(f.ListBox1, f.Edit4, std::move(found.items), "e4", kStreetCap)) {
    p.g.mes = std::string("1") + kNoStreetMatch;
    p.Speak(kNoStreetMatch);
  }
}

}  // namespace

void AttachSearchFields(program::Program& p, PickLists& lists) {
  auto& f = p.form;
  auto& t = p.tables;
  // Builders of field actions: move the search cursor to a control, run a search command, or open
  // a name list of a book on ListBox1.
  auto to = [&p](tv::form::Control& field) -> FieldAction { return [&p, &field] { SearchCursorTo(p, field); }; };
  auto command = [&p](SearchCommand c) -> FieldAction { return [&p, c] { SearchCursorTo(p, c); }; };
  auto names = [&lists, &f](tv::form::Edit& field, const MemTable& book, const char* code, ListCap cap,
                            NormItems norms = {}) -> FieldAction {
    // `code` is a string literal at every call here, so keeping the pointer in the action is
    // enough.
    return [&lists, &f, &field, &book, code, cap, norms] {
      OpenNameList(lists, f.ListBox1, field, book, code, cap, norms);
    };
  };
  const FieldAction find = command(SearchCommand::Find);
  const FieldAction more = command(SearchCommand::More);

  AttachFieldKeys(f.Edit3, {.right = to(f.Edit9), .enter = [&f, find, edit8 = to(f.Edit8)] {
                              // An empty Edit3 moves on to Edit8; any text in it runs the search.
                              f.Edit3.Text().empty() ? edit8() : find();
                            }});
  AttachFieldKeys(f.Edit9, {.left = to(f.Edit3)});
  AttachFieldKeys(f.Edit8, {.right = to(f.Edit10), .enter = names(f.Edit8, t.NPMemTable, "e8", kBookCap)});
  AttachFieldKeys(f.Edit4, {.right = to(f.Edit11), .enter = [&p, &lists] { OpenStreets(p, lists); }});
  AttachFieldKeys(f.Edit5, {.right = to(f.Edit6), .enter = to(f.Edit6)});
  AttachFieldKeys(f.Edit6, {.right = to(f.Edit7), .left = to(f.Edit5), .enter = to(f.Edit7)});
  AttachFieldKeys(f.Edit7, {.right = to(f.Edit12), .left = to(f.Edit6), .enter = [&p, find, box = to(f.CheckBox1)] {
                              // With focus "12" Enter moves to the first check box; otherwise it
                              // searches.
                              p.g.focus == "12" ? box() : find();
                            }});
  AttachFieldKeys(f.Edit10, {.left = to(f.Edit8), .enter = names(f.Edit10, t.RaionMemTable, "e10", kBookCap)});
  AttachFieldKeys(f.Edit11, {.left = to(f.Edit4), .enter = names(f.Edit11, t.routeMemTable, "e11", kBookCap)});
  AttachFieldKeys(f.Edit12, {.left = to(f.Edit7), .enter = names(f.Edit12, t.KontMemTable, "e12", kBookCap)});
  AttachFieldKeys(f.CheckBox1, {.enter = Toggle(f.CheckBox1, f.CheckBox2, to(f.CheckBox2))});
  AttachFieldKeys(f.CheckBox2, {.enter = Toggle(f.CheckBox2, f.CheckBox1, to(f.Edit14))});
  AttachFieldKeys(f.Edit13, {.left = to(f.CheckBox2), .enter = to(f.Edit15)});
  AttachFieldKeys(f.Edit14,
                  {.right = to(f.Edit15), .enter = names(f.Edit14, t.vid_nachisMemTable, "e14", kKindsCap)});
  AttachFieldKeys(f.Edit15, {.left = to(f.Edit14),
                             .enter = names(f.Edit15, t.udobMemTable, "e15", kKindsCap, {true, "0.00"})});
  AttachFieldKeys(f.Edit16, {.right = to(f.Edit17), .enter = find});
  AttachFieldKeys(f.Edit17, {.left = to(f.Edit16), .enter = more});

  // The chosen item: into the field, the cursor on to the next; Esc back to the field, text as it was.
  lists.AddList(f.List, f.ListBox1);
  // select_back is false, so Esc returns to the field without selecting its text; `back` defaults
  // to the field.
  auto target = [&](const char* code, tv::form::Edit& field, FieldAction then, tv::form::Edit* settlement = nullptr,
                    std::function<bool()> applies = {}) {
    lists.AddTarget({.code = code,
                     .applies = std::move(applies),
                     .list = &f.ListBox1,
                     .field = &field,
                     .settlement = settlement,
                     .then = std::move(then),
                     .select_back = false});
  };
  target("e8", f.Edit8, to(f.Edit4));
  // A street item is split: the street into Edit4, the settlement into Edit8.
  target("e4", f.Edit4, to(f.Edit5), &f.Edit8);
  target("e10", f.Edit10, to(f.Edit11));
  target("e11", f.Edit11, to(f.Edit12));
  // Two targets share "e12", and focus picks one: "12" moves on to Edit13, "11" runs the further
  // search. Any other focus only hides the list.
  target("e12", f.Edit12, to(f.Edit13), nullptr, [&p] { return p.g.focus == "12"; });
  target("e12", f.Edit12, more, nullptr, [&p] { return p.g.focus == "11"; });
  target("e15", f.Edit15, to(f.Edit17));
  target("e14", f.Edit14, to(f.Edit16));
  // ListBox1 gets the same shared handler, holding `lists` by reference.
  f.ListBox1.OnKeyDown = [&lists](tv::form::Control&, int& key, char32_t&, unsigned) { lists.KeyDown(key); };
}

}  // namespace tv::cards

// The account search in the key handlers: Enter on "КАРТОТЕКА" opens the panel, Esc closes it, Up and Down
// move the cursor through the fields and commands, Enter on "Дополнительно  " opens or closes the extended
// part, Enter on "Найти" lists the accounts found; on the list Up, Down, Page Up and Page Down move the
// row and Esc goes back to the panel. On the message line Right and Left pass between the two commands.

#include <variant>
#include <vector>

#include "cards/account_search.h"
#include "cards/card_open.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

using cards::SearchCommand;
// Where the panel's cursor stands: on a field or on a command.
using Spot = std::variant<tv::form::Control*, SearchCommand>;

bool CursorOn(const program::Program& p, const Spot& spot) {
  if (const auto* field = std::get_if<tv::form::Control*>(&spot)) return cards::SearchCursorOn(p, **field);
  return cards::SearchCommandUnderCursor(p) == std::get<SearchCommand>(spot);
}

void MoveTo(program::Program& p, const Spot& spot) {
  if (const auto* field = std::get_if<tv::form::Control*>(&spot)) {
    cards::SearchCursorTo(p, **field);
  } else {
    cards::SearchCursorTo(p, std::get<SearchCommand>(spot));
  }
}

struct Step {
  Spot from, to;
};

// One chain per column; each spot steps to the next one of its chain.
std::vector<Step> Chain(const std::vector<Spot>& spots) {
  std::vector<Step> steps;
  for (size_t i = 0; i + 1 < spots.size(); ++i) steps.push_back({spots[i], spots[i + 1]});
  return steps;
}

void AddSteps(Dispatcher& d, program::Program& p, const char* focus, int key, const std::vector<Step>& steps) {
  for (const Step& s : steps)
    d.form_blocks.Add(FormKeySlot::AccountSearch,
                      {std::string("search ") + focus + (key == vk::Down ? ": Down" : ": Up"), key,
                       [&p, focus, s] { return p.g.focus == focus && CursorOn(p, s.from); },
                       [&p, s](KeyPress&) { MoveTo(p, s.to); }});
}

void AddCursor(Dispatcher& d, program::Program& p) {
  auto& f = p.form;
  const Spot find = SearchCommand::Find, more = SearchCommand::More;
  auto at = [](tv::form::Control& c) { return Spot(&c); };
  auto join = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  // Plain panel.
  AddSteps(d, p, "11", vk::Down,
           join(Chain({at(f.Edit3), at(f.Edit8), at(f.Edit4), at(f.Edit5), at(f.Edit6), at(f.Edit7), find, at(f.Edit3)}),
                Chain({at(f.Edit9), at(f.Edit10), at(f.Edit11), at(f.Edit12), more, at(f.Edit3)})));
  AddSteps(d, p, "11", vk::Up,
           join(join(Chain({at(f.Edit3), find}), Chain({at(f.Edit9), find})),
                join(Chain({find, at(f.Edit7), at(f.Edit6), at(f.Edit5), at(f.Edit4), at(f.Edit8), at(f.Edit3)}),
                     Chain({more, at(f.Edit12), at(f.Edit11), at(f.Edit10), at(f.Edit9)}))));
  // Extended panel: the left column runs on through the boxes, the service and the lower balance; the
  // right one through the residents, the amenity and the upper balance.
  AddSteps(d, p, "12", vk::Down,
           join(Chain({at(f.Edit3), at(f.Edit8), at(f.Edit4), at(f.Edit5), at(f.Edit6), at(f.Edit7), at(f.CheckBox1),
                       at(f.CheckBox2), at(f.Edit14), at(f.Edit16), find, at(f.Edit3)}),
                Chain({at(f.Edit9), at(f.Edit10), at(f.Edit11), at(f.Edit12), at(f.Edit13), at(f.Edit15),
                       at(f.Edit17), more, at(f.Edit3)})));
  AddSteps(d, p, "12", vk::Up,
           join(join(Chain({at(f.Edit3), find}), Chain({at(f.Edit9), find})),
                join(Chain({find, at(f.Edit16), at(f.Edit14), at(f.CheckBox2), at(f.CheckBox1), at(f.Edit7),
                            at(f.Edit6), at(f.Edit5), at(f.Edit4), at(f.Edit8), at(f.Edit3)}),
                     Chain({more, at(f.Edit17), at(f.Edit15), at(f.Edit13), at(f.Edit12), at(f.Edit11), at(f.Edit10),
                            at(f.Edit9)}))));
  for (int key : {vk::Right, vk::Left}) {
    const Spot to = key == vk::Right ? at(f.Edit13) : at(f.CheckBox1);
    d.form_blocks.Add(FormKeySlot::AccountSearch,
                      {key == vk::Right ? "search 12: Right from the second box" : "search 12: Left from the second box",
                       key, [&p] { return p.g.focus == "12" && CursorOn(p, Spot(&p.form.CheckBox2)); },
                       [&p, to](KeyPress&) { MoveTo(p, to); }});
  }
}

bool LineEmpty(const program::Program& p) { return p.form.Edit2.Text().empty(); }
bool OnList(const program::Program& p) { return p.g.focus == "111" || p.g.focus == "121"; }

}  // namespace

void AddAccountSearch(Dispatcher& d, program::Program& p) {
  auto& s = d.form_blocks;
  constexpr auto kSlot = FormKeySlot::AccountSearch;
  // The search filters the account table that a running job walks: refused until the job ends.
  s.Add(kSlot, {"search: refused while a job runs", vk::Enter,
                [&p] {
                  return LineEmpty(p) && cards::JobRunning(p) &&
                         (p.g.focus == "1" || cards::SearchCommandUnderCursor(p) == SearchCommand::Find);
                },
                [&p](KeyPress&) { p.Refuse(cards::kSearchWhileJob); }});
  s.Add(kSlot, {"search: open the panel", vk::Enter, [&p] { return p.g.focus == "1" && LineEmpty(p); },
                [&p](KeyPress&) { cards::OpenSearchPanel(p); }, Consumes::No});
  s.Add(kSlot, {"search: close the panel", vk::Esc, [&p] { return p.g.focus == "11" || p.g.focus == "12"; },
                [&p](KeyPress&) { cards::CloseSearchPanel(p); }, Consumes::No});
  AddCursor(d, p);
  s.Add(kSlot, {"search: plain or extended panel", vk::Enter,
                [&p] { return LineEmpty(p) && cards::SearchCommandUnderCursor(p) == SearchCommand::More; },
                [&p](KeyPress&) { cards::ToggleExtendedSearch(p); }, Consumes::No});
  s.Add(kSlot, {"search: find", vk::Enter,
                [&p] { return LineEmpty(p) && cards::SearchCommandUnderCursor(p) == SearchCommand::Find; },
                [&p](KeyPress&) { cards::RunSearch(p); }});

  constexpr auto kList = FormKeySlot::AccountList;
  for (int key : {vk::Up, vk::Down, vk::PageUp, vk::PageDown})
    s.Add(kList, {"account list: move the row", key, [&p] { return OnList(p); },
                  [&p, key](KeyPress&) { cards::MoveListRow(p, key); }});
  s.Add(kList, {"account list: Enter opens the card", vk::Enter, [&p] { return OnList(p) && LineEmpty(p); },
                [&p](KeyPress&) { cards::OpenListedAccount(p); }});
  s.Add(kList, {"account list: back to the search panel", vk::Esc, [&p] { return OnList(p); },
                [&p](KeyPress&) { cards::CloseAccountList(p); }});

  for (int key : {vk::Right, vk::Left}) {
    const SearchCommand from = key == vk::Right ? SearchCommand::Find : SearchCommand::More;
    const SearchCommand to = key == vk::Right ? SearchCommand::More : SearchCommand::Find;
    d.edit2_blocks.Add(Edit2KeySlot::SearchButtons,
                       {key == vk::Right ? "search: Right to \"Дополнительно\"" : "search: Left to \"Найти\"", key,
                        [&p, from] { return LineEmpty(p) && cards::SearchCommandUnderCursor(p) == from; },
                        [&p, to](KeyPress&) { cards::SearchCursorTo(p, to); }});
  }
}

}  // namespace tv::dispatch

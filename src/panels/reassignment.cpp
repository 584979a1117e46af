/*
 * Resolves and runs the bulk reassignment of accounts. ResolveReassignment checks the left
 * column's texts against the reference books and builds the account filter from them. It then
 * turns the right column's texts into keys, stopping at the first refusal. A shared Panel reads
 * both columns, refuses an older month, a bad field or an over-long house, and asks a second Enter
 * before changing every account. After that it hands job 7 a Reassignment. AttachReassignmentPanel
 * binds the ten fields' arrows, their pick lists and the run command's Enter to that panel.
 */
#include "panels/reassignment.h"

#include <memory>
#include <vector>

#include "cards/field_keys.h"
#include "cards/filter_parts.h"
#include "cards/name_lists.h"
#include "cards/reference_rows.h"
#include "data/column_widths.h"
#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/text/text.h"
#include "program/menu_codes.h"
#include "program/open_month_write.h"

namespace tv::panels {
namespace vk = tv::form::vk;
namespace menu = program::menu;
using cards::ReferenceRow;

namespace {

constexpr const char* kReassignmentFields = "411";
constexpr cards::ListCap kListCap{15, 300};

constexpr const char* kNoNewValue = "Не указано ни одного нового значения";
constexpr const char* kStreetWithoutSettlement = "Новая улица присваивается только вместе с населённым пунктом";
constexpr const char* kSettlementWithoutStreet = "Новый населённый пункт присваивается только вместе с его улицей";

// The default branch covers House and also None.
const char* Caption(ReassignmentField field) {
  switch (field) {
    case ReassignmentField::Controller: return "Контролёр";
    case ReassignmentField::Area: return "Участок";
    case ReassignmentField::Settlement: return "Нас. пункт";
    case ReassignmentField::Street: return "Улица";
    default: return "Дом";
  }
}

std::string UnknownCurrent(ReassignmentField field, const std::string& text) {
  return std::string("Текущее значение \"") + Caption(field) + "\" не найдено в справочнике: " + text;
}

std::string UnknownNew(ReassignmentField field, const std::string& text) {
  return std::string("Новое значение \"") + Caption(field) + "\" не найдено в справочнике или неоднозначно: " + text;
}

// Compares ignoring letter case and keeps every match, so a book with two rows of the same name
// yields two rows.
std::vector<ReferenceRow> NamedExactly(const std::vector<ReferenceRow>& rows, const std::string& name) {
  std::vector<ReferenceRow> found;
  for (const ReferenceRow& r : rows)
    if (text::EqualNoCase(r.name, name)) found.push_back(r);
  return found;
}

// The one row a new value names: the row of that name, else the only one whose name begins with it.
std::optional<ReferenceRow> OneRow(const std::vector<ReferenceRow>& rows, const std::string& text) {
  // For example, with "Иванов" and "Иванова" in the book, the text "Иванов" names exactly one row
  // and wins, although two names begin with it. "Иван" alone matches neither way uniquely and
  // gives none.
  if (auto exact = NamedExactly(rows, text); exact.size() == 1) return exact.front();
  if (auto begun = cards::NamesBeginningWith(rows, text); begun.size() == 1) return begun.front();
  return std::nullopt;
}

}  // namespace

// Checks proceed in order, and the refuse lambda stops at the first failure. It fills the refusal,
// the field and the side into out and returns it, so a refused result may carry a partly built
// selection and partly filled values.
ResolvedReassignment ResolveReassignment(data::Tables& t, const AddressValues& c, const AddressValues& a) {
  ResolvedReassignment out;
  auto refuse = [&out](std::string text, ReassignmentField field, bool current) {
    out.refusal = std::move(text);
    out.field = field;
    out.current = current;
    return out;
  };
  const std::vector<ReferenceRow> controllers = cards::ReferenceRows(t.KontMemTable);
  const std::vector<ReferenceRow> areas = cards::ReferenceRows(t.routeMemTable);
  const std::vector<ReferenceRow> settlements = cards::ReferenceRows(t.NPMemTable);
  // Only the streets' book is read with the extra "kod" argument; its key is kept as text in
  // NewValues::Street below.
  const std::vector<ReferenceRow> streets = cards::ReferenceRows(t.UlMemTable, "kod");

  // A current value that no name begins with would drop its criterion and widen the selection.
  for (auto [field, typed, rows] :
       {std::tuple{ReassignmentField::Controller, &c.controller, &controllers},
        {ReassignmentField::Area, &c.area, &areas},
        {ReassignmentField::Settlement, &c.settlement, &settlements},
        {ReassignmentField::Street, &c.street, &streets}})
    if (!typed->empty() && cards::NamesBeginningWith(*rows, *typed).empty())
      return refuse(UnknownCurrent(field, *typed), field, true);
  // Each current field adds its own criterion, and Joined combines them into the one filter job 7
  // applies. When the left column is empty, Run asks for confirmation before every account is
  // changed.
  out.selection = cards::Joined(cards::Beginning("npi", c.settlement) + cards::Beginning("uli", c.street) +
                                cards::Alternatives(t.routeMemTable, "id", c.area, "raute", true) +
                                cards::Alternatives(t.KontMemTable, "id", c.controller, "kont", false) +
                                cards::Pattern("dom", c.house));

  NewValues& v = out.values;
  if (!a.controller.empty()) {
    const auto row = OneRow(controllers, a.controller);
    if (!row) return refuse(UnknownNew(ReassignmentField::Controller, a.controller), ReassignmentField::Controller, false);
    v.kont = cards::KeyNumber(row->key);
  }
  if (!a.area.empty()) {
    const auto row = OneRow(areas, a.area);
    if (!row) return refuse(UnknownNew(ReassignmentField::Area, a.area), ReassignmentField::Area, false);
    v.raute = cards::KeyNumber(row->key);
  }
  if (!a.settlement.empty()) {
    // Unlike the controller and the area, a new settlement needs its exact name, not a prefix.
    // When several rows share that name, the first one read is taken, and its id alone decides
    // which streets qualify below.
    const auto named = NamedExactly(settlements, a.settlement);
    if (named.empty())
      return refuse(UnknownNew(ReassignmentField::Settlement, a.settlement), ReassignmentField::Settlement, false);
    v.settlement = NewValues::Settlement{cards::KeyNumber(named.front().key), named.front().name};
  }
  // An account's street belongs to its settlement: the two change together.
  if (v.settlement && a.street.empty()) return refuse(kSettlementWithoutStreet, ReassignmentField::Street, false);
  if (!a.street.empty()) {
    // The opposite case points at the settlement field: the street can only be looked up among a
    // chosen settlement's streets.
    if (!v.settlement) return refuse(kStreetWithoutSettlement, ReassignmentField::Settlement, false);
    // Streets are matched by exact name and then by their punkt equal to the new settlement's id.
    // The first such street is kept, so a same-named street of another settlement is never picked.
    for (const ReferenceRow& s : NamedExactly(streets, a.street))
      if (cards::KeyNumber(s.punkt) == v.settlement->id) {
        v.street = NewValues::Street{s.key, s.name};
        break;
      }
    if (!v.street) return refuse(UnknownNew(ReassignmentField::Street, a.street), ReassignmentField::Street, false);
  }
  if (!a.house.empty()) v.dom = a.house;
  // An all-empty right column reaches here with nothing set. It is refused with the keyboard sent
  // to the right column's controller field.
  if (v.Empty()) return refuse(kNoNewValue, ReassignmentField::Controller, false);
  return out;
}

namespace {

// One instance is shared by the key handlers through a shared_ptr, so the confirmation text
// survives between Enters.
struct Panel {
  program::Program& p;
  cards::PickLists& lists;
  // The ten fields and the texts for which running on every account was asked once; a second Enter
  // with the same texts confirms it.
  std::string confirmation;

  // The left fields in AddressValues order: controller Edit83, area Edit80, settlement Edit81,
  // street Edit82, house Edit88. New reads the right fields in the same order.
  AddressValues Current() const {
    auto& f = p.form;
    return {f.Edit83.Text(), f.Edit80.Text(), f.Edit81.Text(), f.Edit82.Text(), f.Edit88.Text()};
  }
  AddressValues New() const {
    auto& f = p.form;
    return {f.Edit84.Text(), f.Edit85.Text(), f.Edit86.Text(), f.Edit87.Text(), f.Edit89.Text()};
  }

  // Maps a refusal's field and side back to its Edit; Controller and None fall to the default.
  tv::form::Edit& FieldOf(ReassignmentField field, bool current) {
    auto& f = p.form;
    switch (field) {
      case ReassignmentField::Area: return current ? f.Edit80 : f.Edit85;
      case ReassignmentField::Settlement: return current ? f.Edit81 : f.Edit86;
      case ReassignmentField::Street: return current ? f.Edit82 : f.Edit87;
      case ReassignmentField::House: return current ? f.Edit88 : f.Edit89;
      default: return current ? f.Edit83 : f.Edit84;
    }
  }

  // The run command highlighted, the keyboard on the message line; the next Enter runs.
  void ToRun() {
    // Clearing here means each arrival at the run command starts a fresh confirmation, even with
    // unchanged texts.
    confirmation.clear();
    p.g.focus = menu::kAssignValueRun;
    p.form.Image270.Show();
    p.form.Edit2.SetFocus();
  }

  void BackTo(tv::form::Edit& field) {
    p.g.focus = kReassignmentFields;
    p.form.Image270.Hide();
    tv::form::FocusSelected(field);
  }

  // An older selected month is refused before anything is resolved or counted.
  void Run() {
    if (!p.runner.OpenMonthSelected()) {
      p.Refuse(program::kOlderMonthLocked);
      return;
    }
    const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
    const AddressValues current = Current(), assign = New();
    ResolvedReassignment resolved = ResolveReassignment(p.tables, current, assign);
    if (!resolved.refusal.empty()) {
      p.Refuse(resolved.refusal);
      BackTo(FieldOf(resolved.field, resolved.current));
      return;
    }
    // The new house is measured against the width of the "dom" column of the selected month's kart
    // table. An over-long house is refused before any hand-over.
    if (const auto refusal = data::ColumnWidths(p.db.PassTable, month.Table("kart")).TooLong("dom", "Дом", assign.house)) {
      p.Refuse(*refusal);
      BackTo(FieldOf(ReassignmentField::House, false));
      return;
    }
    // Only an empty left column needs confirming. The asked text joins the month, the current
    // account count and the five new values. The first Enter stores it and warns. A second Enter
    // passes only if all of these are unchanged, so an edited value or a changed count asks again.
    if (current.Empty()) {
      const std::string count =
          p.db.PassTable.Select({"select count(*) from " + month.Table("kart"), {}}).rows.at(0).at(0).AsText();
      const std::string asked = month.Text() + '\n' + count + '\n' + assign.controller + '\n' + assign.area + '\n' +
                                assign.settlement + '\n' + assign.street + '\n' + assign.house;
      if (confirmation != asked) {
        confirmation = asked;
        p.g.mes = "1Текущие значения не указаны: новые значения получат все лицевые счета месяца (" + count +
                  "). Нажмите Enter ещё раз, чтобы подтвердить.";
        p.Speak("Будут изменены все лицевые счета месяца");
        return;
      }
    }
    confirmation.clear();
    // The confirmation is dropped before the hand-over, so a later run over every account is asked
    // about afresh.
    p.jobs.HandOver(kReassignmentJob, std::any(Reassignment{month.Text(), resolved.selection, resolved.values}));
  }
};

using cards::FieldAction;
using cards::FocusTo;

}  // namespace

void AttachReassignmentPanel(program::Program& p, dispatch::Dispatcher& keys, cards::PickLists& lists) {
  // Built once, and captured by value in the run action and the Enter block so it lives as long as
  // they do.
  auto panel = std::make_shared<Panel>(Panel{p, lists, {}});
  auto& f = p.form;
  auto& t = p.tables;
  lists.AddList(f.Image271, f.ListBox7);
  f.ListBox7.OnKeyDown = [&lists](tv::form::Control&, int& key, char32_t&, unsigned) { lists.KeyDown(key); };

  // Returns an action that opens ListBox7 with the field's book under the given code; the code
  // ties the list to the target added below that receives the pick.
  auto names = [&lists, &f](tv::form::Edit& field, const MemTable& book, const char* code) -> FieldAction {
    return [&lists, &f, &field, &book, code] { cards::OpenNameList(lists, f.ListBox7, field, book, code, kListCap); };
  };
  auto streets = [&p, &lists](tv::form::Edit& street, tv::form::Edit& settlement, const char* code) -> FieldAction {
    return [&p, &lists, &street, &settlement, code] {
      cards::OpenStreetList(p, lists, p.form.ListBox7, street, settlement, code, true);
    };
  };
  // From either house field, Down and Enter both move to the run command instead of another field.
  const FieldAction run = [panel] { panel->ToRun(); };
  using cards::AttachFieldKeys;
  AttachFieldKeys(f.Edit83, {.down = FocusTo(f.Edit80), .right = FocusTo(f.Edit84), .enter = names(f.Edit83, t.KontMemTable, "e12")});
  AttachFieldKeys(f.Edit80, {.down = FocusTo(f.Edit81), .up = FocusTo(f.Edit83), .right = FocusTo(f.Edit85),
                             .enter = names(f.Edit80, t.routeMemTable, "el21")});
  AttachFieldKeys(f.Edit81, {.down = FocusTo(f.Edit82), .up = FocusTo(f.Edit80), .right = FocusTo(f.Edit86),
                             .enter = names(f.Edit81, t.NPMemTable, "el22")});
  AttachFieldKeys(f.Edit82, {.down = FocusTo(f.Edit88), .up = FocusTo(f.Edit81), .right = FocusTo(f.Edit87),
                             .enter = streets(f.Edit82, f.Edit81, "el23")});
  AttachFieldKeys(f.Edit88, {.down = run, .up = FocusTo(f.Edit82), .right = FocusTo(f.Edit89), .enter = run});
  AttachFieldKeys(f.Edit84, {.down = FocusTo(f.Edit85), .left = FocusTo(f.Edit83), .enter = names(f.Edit84, t.KontMemTable, "er12")});
  AttachFieldKeys(f.Edit85, {.down = FocusTo(f.Edit86), .up = FocusTo(f.Edit84), .right = FocusTo(f.Edit85), .left = FocusTo(f.Edit80),
                             .enter = names(f.Edit85, t.routeMemTable, "er21")});
  AttachFieldKeys(f.Edit86, {.down = FocusTo(f.Edit87), .up = FocusTo(f.Edit85), .left = FocusTo(f.Edit81),
                             .enter = names(f.Edit86, t.NPMemTable, "er22")});
  AttachFieldKeys(f.Edit87, {.down = FocusTo(f.Edit89), .up = FocusTo(f.Edit86), .left = FocusTo(f.Edit82),
                             .enter = streets(f.Edit87, f.Edit86, "er23")});
  AttachFieldKeys(f.Edit89, {.down = run, .up = FocusTo(f.Edit87), .left = FocusTo(f.Edit88), .enter = run});

  // A chosen name moves on down the column; a street fills the settlement too and moves on to the house.
  auto target = [&lists, &f](const char* code, tv::form::Edit& field, tv::form::Edit& next,
                             tv::form::Edit* settlement = nullptr) {
    // A chosen name fills the field and moves to next. For streets, the settlement pointer lets
    // the pick fill the settlement field too.
    lists.AddTarget({.code = code, .list = &f.ListBox7, .field = &field, .settlement = settlement, .then = FocusTo(next)});
  };
  // Only this target carries an applies check, so a pick under "e12" is taken here only while the
  // panel's fields have the keys.
  lists.AddTarget({.code = "e12", .applies = [&p] { return p.g.focus == kReassignmentFields; }, .list = &f.ListBox7,
                   .field = &f.Edit83, .then = FocusTo(f.Edit80)});
  target("el21", f.Edit80, f.Edit81);
  target("el22", f.Edit81, f.Edit82);
  target("el23", f.Edit82, f.Edit88, &f.Edit81);
  target("er12", f.Edit84, f.Edit85);
  target("er21", f.Edit85, f.Edit86);
  target("er22", f.Edit86, f.Edit87);
  target("er23", f.Edit87, f.Edit89, &f.Edit86);

  // The run Enter acts only while the run command is current and the message line Edit2 is empty.
  keys.form_blocks.Add(dispatch::FormKeySlot::ServiceAndSettingsPanels,
                       {"reassignment: Enter on the run command hands over job 7", vk::Enter,
                        [&p] { return p.g.focus == menu::kAssignValueRun && p.form.Edit2.Text().empty(); },
                        [panel](dispatch::KeyPress&) { panel->Run(); }});
}

}  // namespace tv::panels

#include "cards/account_fields.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "billing/charge_run.h"
#include "cards/account_panel.h"
#include "cards/built_address.h"
#include "cards/field_keys.h"
#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "cards/reference_rows.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/form/keys.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

namespace vk = tv::form::vk;
using tv::form::Control;
using tv::form::Edit;
using tv::form::Label;
using Action = FieldAction;
// A field's save on Enter or Down: true when the keyboard may move on.
using Save = std::function<bool()>;

constexpr const char* kEmptyOwner = "Строка владелец не может быть пустой!";
constexpr double kListItemHeight = 20;
constexpr int kListRowsShown = 10;

// A list field: the pick list's code, its items and where the list opens.
struct PickList {
  const char* code;
  std::function<std::vector<std::string>()> items;
  const Control* caption;  // the field's caption: the list opens under it
  double x;                // in the panel
  double width;
  double height = 0;  // 0: 20 per item, at most ten shown
};

bool Legal(program::Program& p) { return AccountColumn(p, "UF") == kLegalEntity; }

// The panel as high as the account's kind needs: a legal entity's details show below the identity fields.
void FitPanelToKind(program::Program& p) {
  const bool legal = Legal(p);
  p.form.Image100.SetHeight(legal ? 666 : 370);
  p.form.ImLS.SetHeight(legal ? 722 : 420);
}

void OpenPickList(program::Program& p, const PickList& list) {
  program::TForm1& f = p.form;
  std::vector<std::string> items = list.items();
  // A book without rows has nothing to offer: the field keeps the keyboard.
  if (items.empty()) return;
  const int n = static_cast<int>(items.size());
  const double height = list.height > 0 ? list.height : kListItemHeight * std::min(n, kListRowsShown);
  f.ListBox4.SetItems(std::move(items));
  f.ListBox4.SetFontColor(tv::form::colors::LightCyan);
  f.ListBox4.SetFontSize(14);
  f.ListBox4.SetItemHeight(kListItemHeight);
  f.Image106.SetPosition(list.x, f.Image100.Y() + list.caption->Y() + 30);
  f.Image106.SetSize(list.width, height);
  f.Image106.Show();
  f.ListBox4.SetItemIndex(0);
  f.ListBox4.SetFocus();
  p.g.ListB2 = std::string(list.code);
}

void Attach(program::Program& p, Control& field, Save save, const FieldMoves& moves, std::optional<PickList> list = {}) {
  // Enter and Down save and move on; an empty list field opens its list instead.
  FieldAction enter = [&p, &field, save = std::move(save), next = moves.next, list] {
    if (list && FieldText(field).empty())
      OpenPickList(p, *list);
    else if (save())
      next();
    else
      FocusField(field);  // refused: the text selected, to be typed over
  };
  AttachFieldKeys(field, {.down = enter, .up = moves.up, .right = moves.right, .left = moves.left, .enter = enter});
  if (!list) return;
  // A list field is emptied with Backspace or Delete; it takes no other editing.
  field.OnKeyDown = [&field, keys = std::move(field.OnKeyDown)](Control& c, int& key, char32_t& ch, unsigned shift) {
    if (key == vk::Backspace || key == vk::Delete) {
      key = 0;
      SetFieldText(field, {});
      return;
    }
    keys(c, key, ch, shift);
  };
}

std::optional<ReferenceRow> RowNamed(const std::vector<ReferenceRow>& rows, const std::string& name) {
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&name](const ReferenceRow& r) { return text::EqualNoCase(r.name, name); });
  if (it == rows.end()) return std::nullopt;
  return *it;
}

std::vector<std::string> Names(const std::vector<ReferenceRow>& rows) {
  std::vector<std::string> names;
  for (const ReferenceRow& r : rows) names.push_back(r.name);
  return names;
}

// The streets of the account's settlement; every street when the account has none. The book itself stays
// unfiltered: the search panel reads it too.
std::vector<ReferenceRow> AccountStreets(program::Program& p) {
  std::vector<ReferenceRow> streets = ReferenceRows(p.tables.UlMemTable, "kod");
  const std::string np = AccountColumn(p, "np");
  if (np.empty()) return streets;
  std::erase_if(streets, [&np](const ReferenceRow& r) { return KeyNumber(r.punkt) != KeyNumber(np); });
  return streets;
}

std::string SettlementName(program::Program& p) {
  const std::string np = AccountColumn(p, "np");
  return np.empty() ? std::string() : ReferenceName(p.tables.NPMemTable, "id", np).value_or("");
}

std::string StreetName(program::Program& p) {
  const std::string kod = AccountColumn(p, "kod_ul");
  if (kod.empty() || kod == "0") return {};
  return ReferenceName(p.tables.UlMemTable, "kod", kod).value_or("");
}

// The account's address from the settlement and street it holds, with one house part replaced.
std::string AddressWith(program::Program& p, const std::string& column, const std::string& value) {
  auto part = [&](const char* name) { return name == column ? value : AccountColumn(p, name); };
  const std::string settlement = SettlementName(p), street = StreetName(p);
  const std::string dom = part("dom"), korp = part("korp"), kv = part("kv");
  return BuiltAddress({settlement, street, dom, korp, kv});
}

// False, with the refusal told, when the text is longer than its column of the card's month: named by the
// field's caption and the width the database declares, rather than in the engine's words.
bool FitsColumn(program::Program& p, const char* column, const Label& caption, const std::string& text) {
  const data::ColumnWidths kart(p.db.PassTable, billing::SelectedMonth(p.tables).Table("kart"));
  if (const std::optional<std::string> refusal = kart.FieldTooLong(column, caption.Text(), text)) {
    p.Refuse(*refusal);
    return false;
  }
  return true;
}

// False, with the refusal told, when there is one.
bool Allowed(program::Program& p, const std::optional<std::string>& refusal) {
  if (!refusal) return true;
  p.Refuse(*refusal);
  return false;
}

// The save pattern: the field's text into one column when it differs from the account's value, with
// the chronology's action followed by the new text when the field keeps a chronology.
bool SaveText(program::Program& p, const Control& field, const char* column, const Label& caption,
              const char* dei = nullptr) {
  const std::string text = FieldText(field);
  if (text == AccountColumn(p, column)) return true;
  if (!FitsColumn(p, column, caption, text)) return false;
  return WriteAccountChange(p, {{{column, Value(text)}}, dei ? dei + text : std::string()});
}

bool SaveOwner(program::Program& p) {
  // Blanks alone are no name, as an empty text is none.
  if (text::Trim(p.form.Edit35.Text()).empty()) {
    p.Refuse(kEmptyOwner);
    return false;
  }
  return SaveText(p, p.form.Edit35, "name", p.form.Image100Owner, "Смена владельца ");
}

// A phone is its digits, a "+" in front of them at most. Here and below a value kept as stored (an older
// row's odd one included) passes unchecked: Enter through a field that was not changed only moves on.
bool SavePhone(program::Program& p) {
  const std::string phone = p.form.Edit49.Text();
  if (phone == AccountColumn(p, "n_tel")) return true;
  if (phone.find('+', 1) != std::string::npos || phone == "+") {
    p.Refuse("Значение поля \"" + p.form.Image100Phone.Text() + "\" \"" + text::Head(phone) +
             "\" не номер телефона: только цифры, \"+\" может стоять первым");
    return false;
  }
  return SaveText(p, p.form.Edit49, "n_tel", p.form.Image100Phone);
}

bool SaveInn(program::Program& p) {
  if (p.form.Edit54.Text() == AccountColumn(p, "inn")) return true;
  return Allowed(p, data::InnRefusal(p.form.Image100InnU.Text(), p.form.Edit54.Text())) &&
         SaveText(p, p.form.Edit54, "inn", p.form.Image100InnU);
}

bool SaveSettlement(program::Program& p) {
  const auto row = RowNamed(ReferenceRows(p.tables.NPMemTable), p.form.Edit36.Text());
  if (!row) return true;
  const std::string id = KeyNumber(row->key);
  if (id == KeyNumber(AccountColumn(p, "np"))) return true;
  // The account leaves its street behind: the new settlement's streets are offered next.
  const std::string adr = BuiltAddress({row->name, "", AccountColumn(p, "dom"), AccountColumn(p, "korp"),
                                        AccountColumn(p, "kv")});
  if (!WriteAccountChange(p, {{{"np", Value(id)},
                               {"adr", Value(adr)},
                               {"npi", Value(row->name)},
                               {"uli", Value("")},
                               {"kod_ul", Value("0")}},
                              "Изменено значение населенный пункт ",
                              row->name}))
    return false;
  p.form.Edit37.Clear();
  return true;
}

bool SaveStreet(program::Program& p) {
  const auto row = RowNamed(AccountStreets(p), p.form.Edit37.Text());
  if (!row || row->key == AccountColumn(p, "kod_ul")) return true;
  const std::string adr = BuiltAddress({SettlementName(p), row->name, AccountColumn(p, "dom"),
                                        AccountColumn(p, "korp"), AccountColumn(p, "kv")});
  return WriteAccountChange(p, {{{"adr", Value(adr)}, {"kod_ul", Value(row->key)}, {"uli", Value(row->name)}},
                                "Изменено значение улица ",
                                row->name});
}

// "Дом", "Кор." and "Кв": the part and the address built with it; the house and the flat also keep
// their numeric copies, by which the account list is ordered.
bool SaveHousePart(program::Program& p, const Edit& field, const char* column, const Label& caption,
                   const char* number_column, const char* dei) {
  const std::string text = field.Text();
  if (text == AccountColumn(p, column)) return true;
  if (!FitsColumn(p, column, caption, text)) return false;
  AccountChange change{{{"adr", Value(AddressWith(p, column, text))}, {column, Value(text)}}, dei + text, {}};
  if (number_column) change.columns.emplace_back(number_column, Value(ParseDecimal(text).value_or(0)));
  return WriteAccountChange(p, change);
}

// A whole number of people within the one bound of residents, kept without leading zeros.
bool SaveResidents(program::Program& p) {
  Edit& field = p.form.Edit50;
  if (field.Text().empty()) field.SetText("0");
  if (field.Text() == AccountColumn(p, "k_chel")) return true;
  if (!Allowed(p, data::ResidentsRefusal(p.form.Image100Residents.Text(), field.Text()))) return false;
  const std::string residents = *data::KeptResidents(field.Text());
  field.SetText(residents);
  // An unchanged number recomputes nothing.
  if (residents == AccountColumn(p, "k_chel")) return true;
  if (!WriteAccountChange(p, {{{"k_chel", Value(residents)}}, "Изменено значение кол-во проживающих " + residents, {}}))
    return false;
  nachStored(p);  // the charges follow the residents at once
  return true;
}

// A real day, kept as dd.mm.yyyy ("1,2,1990" as 01.02.1990); an empty field clears it.
bool SaveBirthDate(program::Program& p) {
  std::string date = p.form.Edit51.Text();
  if (date == AccountColumn(p, "data_r")) return true;
  if (!text::Trim(date).empty()) {
    if (!Allowed(p, data::DateRefusal(p.form.Image100Birth.Text(), date))) return false;
    date = *data::KeptDate(date);
  }
  if (date == AccountColumn(p, "data_r")) {
    p.form.Edit51.SetText(date);
    return true;
  }
  if (!WriteAccountChange(p, {{{"data_r", Value(date)}}, {}, {}})) return false;
  p.form.Edit51.SetText(date);
  return true;
}

// Budget, area and controller: the book's id of the name chosen.
bool SaveBookCode(program::Program& p, const Edit& field, MemTable& book, const char* column) {
  const auto row = RowNamed(ReferenceRows(book), field.Text());
  if (!row) return true;
  const std::string id = KeyNumber(row->key);
  if (id == KeyNumber(AccountColumn(p, column))) return true;
  return WriteAccountChange(p, {{{column, Value(id)}}, {}, {}});
}

}  // namespace

void AttachAccountFields(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  auto to = [](Control& c) -> Action { return [&c] { FocusField(c); }; };
  const Action buttons = [&p] { AccountPanelToCommands(p); };
  auto either = [&p](Control& legal, Control& individual) -> Action {
    return [&p, &legal, &individual] { FocusField(Legal(p) ? legal : individual); };
  };
  auto book = [](MemTable& table, const char* key = "id") {
    return [&table, key] { return Names(ReferenceRows(table, key)); };
  };
  auto text = [&p](Control& field, const char* column, const tv::form::Label& caption) -> Save {
    return [&p, &field, column, &caption] { return SaveText(p, field, column, caption); };
  };
  auto house = [&p](Edit& field, const char* column, const tv::form::Label& caption, const char* number,
                    const char* dei) -> Save {
    return [&p, &field, column, &caption, number, dei] { return SaveHousePart(p, field, column, caption, number, dei); };
  };
  auto code = [&p](Edit& field, MemTable& table, const char* column) -> Save {
    return [&p, &field, &table, column] { return SaveBookCode(p, field, table, column); };
  };

  // Lists open under their captions: the settlement's column or, right under its fields, the controller's.
  const double left = f.Image100Settlement.X() + 94, right = f.Image100.X() + f.Edit45.X();
  const PickList settlements{"6", book(t.NPMemTable), &f.Image100Settlement, left, f.Edit36.Width()};
  const PickList streets{"7", [&p] { return Names(AccountStreets(p)); }, &f.Image100Street, left, f.Edit37.Width()};
  const PickList kinds{"8", [] { return std::vector<std::string>{"Физ. Лицо", "Юр. Лицо"}; }, &f.Image100Kind, left,
                       f.Edit37.Width(), 40};
  const PickList budgets{"9", book(t.RaionMemTable), &f.Image100Budget, right, f.Edit42.Width()};
  // Opened in the right column, the area list takes that column's width.
  const PickList areas{"10", book(t.routeMemTable), &f.Image100Area, right, f.Edit45.Width()};
  const PickList controllers{"11", book(t.KontMemTable), &f.Image100Controller, right, f.Edit45.Width()};

  Attach(p, f.Edit35, [&p] { return SaveOwner(p); }, {to(f.Edit133), either(f.Memo5, f.Edit51), buttons, buttons});
  Attach(p, f.Edit36, [&p] { return SaveSettlement(p); }, {to(f.Edit37), to(f.Edit134), buttons, to(f.Edit42)},
         settlements);
  Attach(p, f.Edit37, [&p] { return SaveStreet(p); }, {to(f.Edit46), to(f.Edit36), buttons, to(f.Edit43)}, streets);
  Attach(p, f.Edit46, house(f.Edit46, "dom", f.Image100House, "domi", "Изменено значение дом "),
         {to(f.Edit47), to(f.Edit37), buttons, to(f.Edit47)});
  Attach(p, f.Edit47, house(f.Edit47, "korp", f.Image100Building, nullptr, "Изменено значение корпус "),
         {to(f.Edit48), to(f.Edit46), to(f.Edit46), to(f.Edit48)});
  Attach(p, f.Edit48, house(f.Edit48, "kv", f.Image100Flat, "kvi", "Изменено значение квартира "),
         {to(f.Edit49), to(f.Edit47), to(f.Edit47), to(f.Edit45)});
  Attach(p, f.Edit49, [&p] { return SavePhone(p); }, {to(f.Edit131), to(f.Edit48), buttons, to(f.Edit50)});
  Attach(
      p, f.Edit52,
      [&p] {
        const bool saved = SaveText(p, p.form.Edit52, "UF", p.form.Image100Kind);
        FitPanelToKind(p);
        return saved;
      },
      {to(f.Edit42), to(f.Edit131), buttons, to(f.Edit51)}, kinds);
  Attach(p, f.Edit42, code(f.Edit42, t.RaionMemTable, "Raion"), {to(f.Edit43), to(f.Edit134), to(f.Edit36), buttons},
         budgets);
  Attach(p, f.Edit43, code(f.Edit43, t.routeMemTable, "Raute"), {to(f.Edit45), to(f.Edit42), to(f.Edit37), buttons},
         areas);
  Attach(p, f.Edit45, code(f.Edit45, t.KontMemTable, "kont"), {to(f.Edit50), to(f.Edit43), to(f.Edit48), buttons},
         controllers);
  Attach(p, f.Edit50, [&p] { return SaveResidents(p); }, {to(f.Edit132), to(f.Edit45), to(f.Edit49), buttons});
  Attach(p, f.Edit51, [&p] { return SaveBirthDate(p); }, {either(f.Edit53, f.Edit35), to(f.Edit132), to(f.Edit52), buttons});
  Attach(p, f.Edit53, text(f.Edit53, "Uname", f.Image100Uname), {to(f.Memo3), to(f.Edit51), buttons, buttons});
  Attach(p, f.Memo3, text(f.Memo3, "UnameAll", f.Image100UnameAll), {to(f.Memo4), to(f.Edit53), buttons, buttons});
  Attach(p, f.Memo4, text(f.Memo4, "Uadres", f.Image100Uadres), {to(f.Edit54), to(f.Memo3), buttons, buttons});
  Attach(p, f.Edit54, [&p] { return SaveInn(p); }, {to(f.Edit55), to(f.Memo4), buttons, to(f.Edit55)});
  Attach(p, f.Edit55, text(f.Edit55, "kpp", f.Image100Kpp), {to(f.Edit56), to(f.Edit54), to(f.Edit54), buttons});
  Attach(p, f.Edit56, text(f.Edit56, "rc", f.Image100Rc), {to(f.Edit59), to(f.Edit54), buttons, to(f.Edit59)});
  Attach(p, f.Edit59, text(f.Edit59, "dog", f.Image100Dog), {to(f.Memo5), to(f.Edit55), to(f.Edit56), buttons});
  Attach(p, f.Memo5, text(f.Memo5, "bank", f.Image100Bank), {to(f.Edit35), to(f.Edit59), buttons, buttons});
}

}  // namespace tv::cards

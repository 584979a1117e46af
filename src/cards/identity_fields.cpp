#include "cards/identity_fields.h"

#include <functional>
#include <optional>
#include <string>

#include "cards/account_panel.h"
#include "cards/card_write.h"
#include "cards/field_keys.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "platform/sql/db_error.h"

namespace tv::cards {

namespace {

using tv::form::Control;
using tv::form::Edit;
using Action = FieldAction;

struct IdentityField {
  Edit* field;
  const char* column;
  const char* dei;  // the chronology's action, followed by the new text
  const tv::form::Label* caption;
};

std::string StoredValue(MemTable& identity, const char* column) {
  auto hold = identity.Hold();
  // No row yet: every value reads as empty, so fields left empty write nothing.
  if (!identity.Active() || identity.IsEmpty()) return {};
  return identity.FieldByName(column).AsString();
}

// The refusal of the first field the operator changed whose text the row cannot keep: longer than its
// column, or a taxpayer number of other than 10 or 12 digits. Every save writes all five fields, so each
// changed one is checked, the one saved first; values kept as stored are taken as they are.
std::optional<std::string> Refusal(program::Program& p, const IdentityField& saved) {
  program::TForm1& f = p.form;
  const IdentityField fields[] = {saved,
                                  {&f.Edit133, "pasp", "", &f.Image100Passport},
                                  {&f.Edit135, "els", "", &f.Image100Els},
                                  {&f.Edit134, "fias", "", &f.Image100Fias},
                                  {&f.Edit131, "snils", "", &f.Image100Snils},
                                  {&f.Edit132, "inn", "", &f.Image100Inn}};
  const data::ColumnWidths widths(p.db.PassTable, "fias");
  for (const IdentityField& i : fields) {
    const std::string text = i.field->Text();
    if (text == StoredValue(p.tables.FiasMemTable, i.column)) continue;
    if (auto refusal = widths.FieldTooLong(i.column, i.caption->Text(), text)) return refusal;
    if (i.field == &f.Edit132)
      if (auto refusal = data::InnRefusal(i.caption->Text(), text)) return refusal;
  }
  return std::nullopt;
}

bool SaveIdentity(program::Program& p, const IdentityField& changed) {
  program::TForm1& f = p.form;
  MemTable& identity = p.tables.FiasMemTable;
  const std::string text = changed.field->Text();
  if (text == StoredValue(identity, changed.column)) return true;
  if (!MaySave(p)) return false;
  if (const std::optional<std::string> refusal = Refusal(p, changed)) {
    p.Refuse(*refusal);
    return false;
  }
  // The row of every month belongs to the account's number. One statement inserts or updates it, so two
  // workstations saving at once never make two rows for one account.
  const std::string kod = AccountColumn(p, "kod");
  const std::pair<const char*, std::string> values[] = {{"pasp", f.Edit133.Text()},
                                                        {"els", f.Edit135.Text()},
                                                        {"fias", f.Edit134.Text()},
                                                        {"snils", f.Edit131.Text()},
                                                        {"inn", f.Edit132.Text()}};
  std::vector<Value> params{Value(kod)};
  for (const auto& [column, value] : values) params.emplace_back(value);
  try {
    RunWithChronology(p,
                      {"UPDATE OR INSERT INTO fias (ID, pasp, els, fias, snils, inn) VALUES (?, ?, ?, ?, ?, ?) "
                       "MATCHING (ID)",
                       std::move(params)},
                      changed.dei + text);
  } catch (const sql::DbError& e) {
    p.Refuse(RefusalWords(e, kChangeNotSaved));
    return false;
  }

  auto hold = identity.Hold();
  identity.Edit();  // appends the account's first row
  identity.FieldByName("ID").Set(Value(kod));
  for (const auto& [column, value] : values) identity.FieldByName(column).Set(Value(value));
  identity.Post();
  return true;
}

void Attach(program::Program& p, const IdentityField& identity, const FieldMoves& moves) {
  // A key without a move is left to the field: it does not save either.
  auto save_then = [&p, identity](const Action& move) -> FieldAction {
    if (!move) return {};
    return [&p, identity, move] {
      if (SaveIdentity(p, identity)) move();
    };
  };
  AttachFieldKeys(*identity.field, {.down = save_then(moves.next),
                                    .up = save_then(moves.up),
                                    .right = save_then(moves.right),
                                    .left = save_then(moves.left),
                                    .enter = save_then(moves.next)});
}

}  // namespace

void AttachIdentityFields(program::Program& p) {
  program::TForm1& f = p.form;
  auto to = [](Control& c) -> Action { return [&c] { FocusField(c); }; };
  const Action buttons = [&p] { AccountPanelToCommands(p); };
  const Action stay = [] {};

  Attach(p, {&f.Edit131, "snils", "СНИЛС ", &f.Image100Snils}, {to(f.Edit52), to(f.Edit49), buttons, to(f.Edit132)});
  Attach(p, {&f.Edit132, "inn", "ИНН ", &f.Image100Inn}, {to(f.Edit51), to(f.Edit50), to(f.Edit131), buttons});
  // Left stays the caret's in the passport's free text.
  Attach(p, {&f.Edit133, "pasp", "Паспортные данные  ", &f.Image100Passport}, {to(f.Edit134), to(f.Edit35), {}, to(f.Edit135)});
  Attach(p, {&f.Edit134, "fias", "Код ФИАС ", &f.Image100Fias}, {to(f.Edit36), to(f.Edit133), stay, buttons});
  Attach(p, {&f.Edit135, "els", "Единый лицевой счет ", &f.Image100Els}, {to(f.Edit134), to(f.Edit35), to(f.Edit133), buttons});
}

}  // namespace tv::cards

#include "cards/account_panel.h"

#include <map>

#include "billing/charge_run.h"
#include "cards/account_fields.h"
#include "cards/account_search.h"
#include "cards/built_address.h"
#include "cards/card_panels.h"
#include "cards/card_reload.h"
#include "cards/card_view.h"
#include "cards/card_write.h"
#include "cards/chronology_row.h"
#include "cards/identity_fields.h"
#include "cards/panel_fields.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
#include "platform/text/text.h"
#include "program/open_month_write.h"

namespace tv::cards {

namespace {

// The account's row may leave the list's view once it holds the new values (a search filter on the
// field just changed). The card stands on that row: without it the next save would reach another
// account, so the filter gives way.
void KeepAccountCurrent(MemTable& accounts, const std::string& id) {
  if (accounts.FieldByName("ID").AsString() == id) return;
  if (accounts.Locate("ID", {Value(id)})) return;
  accounts.SetFiltered(false);
  accounts.Locate("ID", {Value(id)});
}

}  // namespace

void AccountPanelToCommands(program::Program& p) {
  p.g.focKart.Update([](std::string& k) { k += "1"; });
  p.form.Edit2.SetFocus();
  p.form.Image96.Show();
}

void FocusField(tv::form::Control& field) {
  if (auto* edit = dynamic_cast<tv::form::Edit*>(&field)) {
    tv::form::FocusSelected(*edit);
  } else if (auto* memo = dynamic_cast<tv::form::Memo*>(&field)) {
    memo->SetFocus();
    memo->GoToTextEnd();
  }
}

std::string FieldText(const tv::form::Control& field) {
  if (const auto* edit = dynamic_cast<const tv::form::Edit*>(&field)) return edit->Text();
  if (const auto* memo = dynamic_cast<const tv::form::Memo*>(&field)) return memo->Text();
  return {};
}

void SetFieldText(tv::form::Control& field, const std::string& text) {
  if (auto* edit = dynamic_cast<tv::form::Edit*>(&field)) edit->SetText(text);
  else if (auto* memo = dynamic_cast<tv::form::Memo*>(&field)) memo->SetText(text);
}

std::string AccountColumn(program::Program& p, const char* column) {
  MemTable& a = p.tables.KartMemTable;
  auto hold = a.Hold();
  return a.FieldByName(column).AsString();
}

bool MaySave(program::Program& p) {
  // The worker walks and rewrites the month's accounts while a job runs.
  if (JobRunning(p) || p.g.focKart.StartsWith("f")) {
    p.Refuse(kEditWhileJob);
    return false;
  }
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(program::kOlderMonthLocked);
    return false;
  }
  return true;
}

void RunWithChronology(program::Program& p, const sql::Statement& statement, const std::string& dei,
                       const std::string& znach) {
  const std::string id = AccountColumn(p, "ID");
  sql::Transaction t(p.db.DataConnection);
  p.runner.ExecSQL(statement);
  if (!dei.empty()) WriteChronologyRow(p.runner, {id, "", znach, p.g.polzovatel, dei, os::Today()});
  t.Commit();
}

namespace {

// Thrown out of the write's transaction to take it back when the account's row no longer holds what the card
// read: another workstation changed it meanwhile.
struct ChangedElsewhere {};

// The parts the address text is built from.
constexpr const char* kAddressParts[] = {"np", "kod_ul", "dom", "korp", "kv"};
// Columns whose value follows from others and is never compared with the card's copy.
bool Derived(const std::string& column) {
  for (const char* c : {"adr", "npi", "uli", "domi", "kvi"})
    if (text::EqualNoCase(column, c)) return true;
  return false;
}

std::string OneName(sql::Query& q, const std::string& select, const std::string& key) {
  const ResultSet rows = q.Select({select, {Value(key)}});
  return rows.rows.empty() ? std::string() : std::string(text::Trim(rows.rows[0][0].AsText()));
}

// The address text from the parts the row holds with the change's parts over them, the settlement's and
// street's names as their books hold them now.
std::string StoredAddress(sql::Query& q, const std::map<std::string, std::string>& parts) {
  const std::string np = parts.at("np"), ul = parts.at("kod_ul");
  const std::string settlement = np.empty() ? std::string() : OneName(q, "select name from np where id = ?", np);
  const std::string street = ul.empty() || ul == "0" ? std::string() : OneName(q, "select name from ulic where kod = ?", ul);
  return BuiltAddress({settlement, street, parts.at("dom"), parts.at("korp"), parts.at("kv")});
}

}  // namespace

void ShowStoredAccount(program::Program& p) {
  const std::string id = AccountColumn(p, "ID");
  CardReload(p, id, billing::SelectedMonth(p.tables));
  ShowHeaderLabels(p);
  ShowAccountFields(p);
}

bool WriteAccountChange(program::Program& p, const AccountChange& change) {
  if (!MaySave(p)) return false;
  const std::string id = AccountColumn(p, "ID");
  const std::string kart = billing::SelectedMonth(p.tables).Table("kart");
  bool address = false;
  std::string columns, assignments;
  std::vector<std::pair<std::string, std::string>> read;  // what the card read of each column compared
  for (const auto& [column, value] : change.columns) {
    if (text::EqualNoCase(column, "adr")) address = true;
    assignments += (assignments.empty() ? "" : ", ") + column + "=?";
    if (!Derived(column)) read.emplace_back(column, AccountColumn(p, column.c_str()));
  }
  for (const char* part : kAddressParts) columns += std::string(part) + ", ";
  for (const auto& [column, value] : read) columns += column + ", ";
  columns += "id";

  AccountChange written = change;
  try {
    WriteTurn(p, [&] {
      sql::Query& q = p.db.PassTable;
      const ResultSet stored = q.Select({"select " + columns + " from " + kart + " where Id=?", {Value(id)}});
      if (stored.rows.empty()) throw ChangedElsewhere{};
      const std::vector<Value>& row = stored.rows[0];
      std::map<std::string, std::string> parts;
      for (size_t i = 0; i < std::size(kAddressParts); ++i) parts[kAddressParts[i]] = row[i].AsText();
      for (size_t i = 0; i < read.size(); ++i)
        if (!SameStoredValue(row[std::size(kAddressParts) + i].AsText(), read[i].second)) throw ChangedElsewhere{};
      // The address text is built from what the row holds now, not from the card's copy of the other parts.
      written = change;
      if (address) {
        for (const auto& [column, value] : change.columns)
          for (const char* part : kAddressParts)
            if (text::EqualNoCase(column, part)) parts[part] = value.AsText();
        for (auto& [column, value] : written.columns)
          if (text::EqualNoCase(column, "adr")) value = Value(StoredAddress(q, parts));
      }
      std::vector<Value> params;
      for (const auto& [column, value] : written.columns) params.push_back(value);
      params.emplace_back(id);
      p.runner.ExecSQL({"update " + kart + " set " + assignments + " where Id=?", std::move(params)});
      if (!change.dei.empty()) Chronicle(p, id, change.znach, change.dei);
    });
  } catch (const ChangedElsewhere&) {
    ShowStoredAccount(p);
    p.Refuse(kChangedElsewhere);
    return false;
  } catch (const WriteRefused& e) {
    p.Refuse(e.what());
    return false;
  } catch (const sql::DbError& e) {
    p.Refuse(RefusalWords(e, kChangeNotSaved));
    return false;
  }

  MemTable& a = p.tables.KartMemTable;
  {
    auto hold = a.Hold();
    a.Edit();
    for (const auto& [column, value] : written.columns) a.FieldByName(column).Set(value);
    a.Post();
    KeepAccountCurrent(a, id);
  }
  ShowHeaderLabels(p);
  p.form.Edit44.SetText(AccountColumn(p, "adr"));
  return true;
}

void AttachAccountPanel(program::Program& p) {
  AttachAccountFields(p);
  AttachIdentityFields(p);
}

}  // namespace tv::cards

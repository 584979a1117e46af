#include "cards/account_panel.h"

#include "billing/charge_run.h"
#include "cards/account_fields.h"
#include "cards/account_search.h"
#include "cards/card_view.h"
#include "cards/chronology_row.h"
#include "cards/identity_fields.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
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

bool WriteAccountChange(program::Program& p, const AccountChange& change) {
  if (!MaySave(p)) return false;
  const std::string id = AccountColumn(p, "ID");
  std::string text = "update " + billing::SelectedMonth(p.tables).Table("kart") + " set ";
  std::vector<Value> params;
  for (const auto& [column, value] : change.columns) {
    text += (params.empty() ? "" : ", ") + column + "=?";
    params.push_back(value);
  }
  text += " where Id=?";
  params.emplace_back(id);
  RunWithChronology(p, {text, std::move(params)}, change.dei, change.znach);

  MemTable& a = p.tables.KartMemTable;
  {
    auto hold = a.Hold();
    a.Edit();
    for (const auto& [column, value] : change.columns) a.FieldByName(column).Set(value);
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

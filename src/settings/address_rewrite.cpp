#include "settings/address_rewrite.h"

#include <any>
#include <unordered_set>

#include "cards/built_address.h"
#include "data/selected_month.h"
#include "platform/sql/connection.h"

namespace tv::settings {
namespace {

constexpr const char* kWaitText = "Подождите ";
// The status line tells the position every so many accounts (and at the last one).
constexpr int kProgressStep = 100;

std::vector<std::string> AccountsWhere(program::Program& p, const data::PeriodCode& month, const char* column,
                                       const std::string& value) {
  std::vector<std::string> ids;
  const std::string text = "select ID from " + month.Table("kart") + " where " + column + " = ?";
  for (const auto& row : p.db.PassTable.Select({text, {value}}).rows) ids.push_back(row[0].AsText());
  return ids;
}

bool HandOver(program::Program& p, AddressRewrite order) {
  if (order.accounts.empty()) return false;
  const std::string job = order.job;
  p.jobs.HandOver(job, std::any(std::move(order)));
  return true;
}

void ShowProgress(program::Program& p, int position) {
  program::TForm1& f = p.form;
  p.loop.Post([&f, text = kWaitText + std::to_string(position)] { f.lstop.SetText(text); });
}

}  // namespace

bool HandOverSettlementRewrite(program::Program& p, const std::string& id, const std::string& name) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  return HandOver(p, {kSettlementRewriteJob, month.Text(), id, name, {}, {}, AccountsWhere(p, month, "np", id)});
}

bool HandOverStreetRewrite(program::Program& p, const std::string& settlement_id, const std::string& settlement_name,
                           const std::string& kod, const std::string& name) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  return HandOver(p, {kStreetRewriteJob, month.Text(), settlement_id, settlement_name, kod, name,
                      AccountsWhere(p, month, "kod_ul", kod)});
}

void RunAddressRewrite(program::Program& p, const std::string& job) {
  const std::any order = p.jobs.TakeParameters(job);
  // A code handed over by other means carries no accounts: there is nothing to rewrite.
  if (const auto* rewrite = std::any_cast<AddressRewrite>(&order)) RewriteAddresses(p, *rewrite);
}

void RewriteAddresses(program::Program& p, const AddressRewrite& order) {
  const data::PeriodCode month = data::PeriodCode::Require(order.month);
  const std::string kart = month.Table("kart");
  const bool street = order.job == kStreetRewriteJob;
  const std::unordered_set<std::string> accounts(order.accounts.begin(), order.accounts.end());
  sql::Query& q = p.db.PassTable;
  sql::Transaction t(p.db.DataConnection);
  // The accounts as they stand now; one that left the settlement or street since the hand-over is not
  // touched.
  const ResultSet rows =
      q.Select({"select ID, DOM, KORP, KV, ULI from " + kart + (street ? " where kod_ul = ?" : " where np = ?"),
                {street ? order.street_kod : order.settlement_id}});
  const int total = static_cast<int>(rows.rows.size());
  int position = 0;
  for (const auto& row : rows.rows) {
    const std::string id = row[0].AsText();
    ++position;
    if (position % kProgressStep == 1 || position == total) ShowProgress(p, position);
    if (accounts.count(id) == 0) continue;
    const std::string dom = row[1].AsText();
    const std::string korp = row[2].AsText();
    const std::string kv = row[3].AsText();
    if (street) {
      const std::string adr = cards::BuiltAddress({order.settlement_name, order.street_name, dom, korp, kv});
      q.Execute({"update " + kart + " set adr=?, kod_ul=?, uli=? where Id=?",
                 {adr, order.street_kod, order.street_name, id}});
    } else {
      const std::string adr = cards::BuiltAddress({order.settlement_name, row[4].AsText(), dom, korp, kv});
      q.Execute({"update " + kart + " set adr=?, npi=?, np=? where Id=?",
                 {adr, order.settlement_name, order.settlement_id, id}});
    }
  }
  t.Commit();
}

}  // namespace tv::settings

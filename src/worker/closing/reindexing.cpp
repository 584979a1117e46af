#include "worker/closing/reindexing.h"

#include <string_view>
#include <unordered_map>

#include "billing/account_pass.h"
#include "platform/text/text.h"
#include "worker/closing/closing_write_order.h"

namespace tv::worker {

namespace {

// The updates of the accounts' own rows (token string, balance, meter flag, mark), each account's in
// the order the pass made them.
using ReindexAccountUpdates = std::unordered_map<std::string, std::vector<sql::Statement>>;

bool UpdatesTable(const sql::Statement& s, std::string_view prefix) {
  return s.text.size() > prefix.size() && text::EqualNoCase(std::string_view(s.text).substr(0, prefix.size()), prefix);
}

// The accounts' rows are updated after the pass, in the order the engine keeps them (the order they
// were read in): in address order, a month larger than the engine's page cache would read a page again,
// and write the one it pushes out, for almost every account. An account's updates stay together and in
// their order; the rows of other tables are written as the pass goes, in address order as before.
void WriteAccountUpdatesInTableOrder(MemTable& kart, ReindexAccountUpdates& updates, sql::BatchThread& batch) {
  if (updates.empty()) return;
  InLoadedOrder(kart, [&] {
    for (kart.First(); !kart.Eof() && !updates.empty(); kart.Next()) {
      const auto it = updates.find(kart.FieldByName("id").AsString());
      if (it == updates.end()) continue;
      batch.Run(it->second);
      updates.erase(it);
    }
  });
  kart.Last();  // where the pass leaves it
  for (const auto& [id, statements] : updates) batch.Run(statements);  // none: every id was walked
}

}  // namespace

ReindexFigures ReindexMonth(data::Tables& month, const data::PeriodCode& code, sql::BatchThread& batch) {
  ReindexFigures figures;
  MemTable& kart = month.KartMemTable;
  const std::string update = "update " + code.Table("kart") + " set udob=? where ID=?";
  const std::string account_update = "update " + code.Table("kart") + " ";
  ReindexAccountUpdates account_updates;
  std::string current;  // the id of the account the pass is on
  billing::PassHooks hooks;
  hooks.before = [&](const billing::PassAccount& a) {
    kart.SetRecNo(a.rec);
    current = kart.FieldByName("id").AsString();
    if (!text::Trim(kart.FieldByName("udob").AsString()).empty()) return;
    std::string tokens = ServiceTokens(a.rows.services);
    account_updates[current].push_back({update, {tokens, kart.FieldByName("id").AsValue()}});
    kart.Edit();
    kart.FieldByName("udob").Set(std::move(tokens));
    kart.Post();
    ++figures.token_strings;
  };
  hooks.after = [&figures](const billing::PassAccount&, const billing::ChargeOutcome& o) {
    figures.problems.insert(figures.problems.end(), o.problems.begin(), o.problems.end());
  };
  // One account's value that is no number (residents written as "12abc" before loads checked them) stops
  // that account alone: it is named and keeps its stored charges, the others are recomputed.
  hooks.refused = [&figures](const billing::PassAccount& a, const std::runtime_error& e) {
    figures.problems.push_back("Лицевой счет " + a.rows.kod + " не пересчитан: " + e.what());
  };
  std::vector<sql::Statement> now;
  const billing::StatementSink write = [&](const std::vector<sql::Statement>& statements) {
    now.clear();
    for (const sql::Statement& s : statements) {
      if (UpdatesTable(s, account_update))
        account_updates[current].push_back(s);
      else
        now.push_back(s);
    }
    batch.Run(now);
  };
  figures.accounts = billing::RecomputeAllAccounts(month, write, billing::MonthBounds::Of(code), hooks);
  WriteAccountUpdatesInTableOrder(kart, account_updates, batch);
  return figures;
}

}  // namespace tv::worker

/*
 * Recomputes every account of a month through billing::RecomputeAllAccounts, sending each batch of
 * statements to the batch thread. Before an account is charged, a blank udob is filled with its
 * services' tokens, both in the database and in the kart memtable row. Each charge's problems are
 * gathered into the returned figures.
 */
#include "worker/reindexing.h"

#include "billing/account_pass.h"
#include "platform/text/text.h"

namespace tv::worker {

ReindexFigures ReindexMonth(data::Tables& month, const data::PeriodCode& code, sql::BatchThread& batch) {
  ReindexFigures figures;
  MemTable& kart = month.KartMemTable;
  const std::string update = "update " + code.Table("kart") + " set udob=? where ID=?";
  billing::PassHooks hooks;
  hooks.before = [&](const billing::PassAccount& a) {
    kart.SetRecNo(a.rec);
    // Only a udob that is blank after trimming is filled; any other value stays and is not counted
    // in token_strings.
    if (!text::Trim(kart.FieldByName("udob").AsString()).empty()) return;
    std::string tokens = ServiceTokens(a.rows.services);
    batch.Run({{update, {tokens, kart.FieldByName("id").AsValue()}}});
    kart.Edit();
    kart.FieldByName("udob").Set(std::move(tokens));
    kart.Post();
    ++figures.token_strings;
  };
  hooks.after = [&figures](const billing::PassAccount&, const billing::ChargeOutcome& o) {
    figures.problems.insert(figures.problems.end(), o.problems.begin(), o.problems.end());
  };
  const billing::StatementSink write = [&batch](const std::vector<sql::Statement>& statements) {
    batch.Run(statements);
  };
  figures.accounts = billing::RecomputeAllAccounts(month, write, billing::MonthBounds::Of(code), hooks);
  return figures;
}

}  // namespace tv::worker

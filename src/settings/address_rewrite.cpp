/*
 * Rebuilds the stored address of each matching account in the selected month's kart table from a
 * settlement's or street's new name, issuing one update per account row.
 */
#include "settings/address_rewrite.h"

#include "cards/built_address.h"

namespace tv::settings {

void RewriteSettlementAccounts(sql::Query& q, const data::PeriodCode& month, const std::string& id,
                               const std::string& name) {
  const std::string kart = month.Table("kart");
  const ResultSet rows = q.Select({"select ID, DOM, KORP, KV, ULI from " + kart + " where np = ?", {id}});
  for (const auto& row : rows.rows) {
    // Columns follow the select (0 ID, 1 DOM, 2 KORP, 3 KV, 4 ULI), so the street name comes from
    // each account's own ULI.
    const std::string adr =
        cards::BuiltAddress({name, row[4].AsText(), row[1].AsText(), row[2].AsText(), row[3].AsText()});
    q.Execute({"update " + kart + " set adr=?, npi=?, np=? where Id=?", {adr, name, id, row[0].AsText()}});
  }
}

void RewriteStreetAccounts(sql::Query& q, const data::PeriodCode& month, const std::string& old_kod,
                           const std::string& punkt, const std::string& kod, const std::string& name) {
  // With no old code there is no street to look accounts up by, so nothing is written.
  if (old_kod.empty()) return;
  const ResultSet settlement = q.Select({"select name from np where ID = ?", {punkt}});
  if (settlement.rows.empty()) return;
  const std::string settlement_name = settlement.rows[0][0].AsText();
  const std::string kart = month.Table("kart");
  // Accounts are found by the old code, since kod_ul still holds it until the update below sets
  // kod.
  const ResultSet rows = q.Select({"select ID, DOM, KORP, KV from " + kart + " where kod_ul = ?", {old_kod}});
  for (const auto& row : rows.rows) {
    const std::string adr =
        cards::BuiltAddress({settlement_name, name, row[1].AsText(), row[2].AsText(), row[3].AsText()});
    q.Execute({"update " + kart + " set adr=?, kod_ul=?, uli=? where Id=?", {adr, kod, name, row[0].AsText()}});
  }
}

}  // namespace tv::settings

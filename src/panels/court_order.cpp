/*
 * Gathers what the court jobs need from the open card. CardAccount copies the account's kart
 * fields and balance, then names each balance row's charge kind from the book, and ClaimedSum
 * checks a typed sum.
 */
#include "panels/court_order.h"

#include <algorithm>

#include "cards/reference_name.h"
#include "data/selected_month.h"
#include "platform/value/value.h"

namespace tv::panels {

ClaimAccount CardAccount(program::Program& p) {
  ClaimAccount a;
  {
    MemTable& kart = p.tables.KartMemTable;
    auto hold = kart.Hold();
    a.id = kart.FieldByName("id").AsString();
    a.kod = kart.FieldByName("kod").AsString();
    a.name = kart.FieldByName("name").AsString();
    a.adr = kart.FieldByName("adr").AsString();
    a.data_r = kart.FieldByName("data_r").AsString();
    a.n_tel = kart.FieldByName("n_tel").AsString();
    a.saldo = kart.FieldByName("saldo").AsFloat();
  }
  MemTable& balances = p.tables.saldoMemTable;
  auto hold = balances.Hold();
  // An inactive balance table gives no kinds rather than an error. A row whose kind the book lacks
  // is skipped, so kinds can be shorter than the balance rows.
  if (balances.Active())
    for (balances.First(); !balances.Eof(); balances.Next())
      if (auto kind = cards::ReferenceName(p.tables.vid_nachisMemTable, "id", balances.FieldByName("pr_nach").AsString()))
        a.kinds.push_back(*kind);
  return a;
}

std::optional<double> ClaimedSum(const std::string& text) {
  const std::optional<double> sum = ParseDecimal(text);
  // The negated comparison also rejects a NaN, since NaN fails every comparison.
  if (!sum || !(*sum > 0)) return std::nullopt;
  return sum;
}

}  // namespace tv::panels

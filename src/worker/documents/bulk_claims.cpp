/*
 * Picks the accounts to claim from the month's card table and writes their claims as stacked
 * copies of one template block. ClaimDebtors reads each account's balance rows through MonthGroups
 * and relies on the groups' account order matching KartMemTable's record order. FillClaimBlocks
 * copies the blank block before any claim is filled, then fills each block at its offset.
 */
#include "worker/documents/bulk_claims.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "billing/row_reader.h"
#include "cards/account_mark.h"
#include "cards/reference_name.h"
#include "platform/os/decimal_round.h"
#include "worker/month/month_groups.h"

namespace tv::worker {

std::vector<panels::ClaimAccount> ClaimDebtors(data::Tables& month, MemTable& kinds,
                                               std::vector<std::string>* no_debt) {
  auto h1 = month.KartMemTable.Hold(), h2 = month.saldoMemTable.Hold();
  const MonthGroups groups(month, {"saldo"});
  const billing::RowReader kart(month.KartMemTable, {"id", "kod", "name", "adr", "data_r", "n_tel", "saldo", "sood"});
  // With no balance rows at all no reader is made; every account's debt then stays 0, so the
  // account goes to no_debt.
  std::optional<billing::RowReader> saldo;
  if (month.saldoMemTable.RecordCount() > 0)
    saldo.emplace(month.saldoMemTable, std::initializer_list<std::string_view>{"pr_nach", "summa"});
  const double above = os::Round(kClaimBalance, 2);
  std::vector<panels::ClaimAccount> debtors;
  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    const int rec = static_cast<int>(a) + 1;
    const double balance = kart.Number(rec, 6);
    const std::string mark = kart.Text(rec, 7);
    // Example: a balance of 3000.004 rounds to 3000.00, which is not above the limit, so the
    // account is skipped; 3000.01 passes.
    if (os::Round(balance, 2) <= above || !(mark.empty() || mark == cards::kMarkNotice)) continue;
    panels::ClaimAccount d{kart.Text(rec, 0), kart.Text(rec, 1), kart.Text(rec, 2), kart.Text(rec, 3),
                           kart.Text(rec, 4), kart.Text(rec, 5), balance, 0, {}};
    if (saldo)
      for (int row : groups.Rows("saldo", a)) {
        // A balance row whose kind is not found in kinds adds no name but still adds to the debt.
        if (auto kind = cards::ReferenceName(kinds, "id", saldo->Text(row, 0))) d.kinds.push_back(*kind);
        os::AddExact(d.debt, saldo->Number(row, 1), 2);
      }
    if (os::Round(d.debt, 2) <= 0) {
      if (no_debt) no_debt->push_back(d.kod);
      continue;
    }
    debtors.push_back(std::move(d));
  }
  return debtors;
}

void FillClaimBlocks(office::Worksheet& sheet, std::span<const panels::ClaimAccount> debtors,
                     const ClaimRequisites& org, std::chrono::year_month_day month_start) {
  // Example: the third claim (k = 2) takes rows 97 to 144, with a page break at row 96. A single
  // debtor needs no copy.
  for (size_t k = 1; k < debtors.size(); ++k) {
    const int top = static_cast<int>(k) * kClaimRows;
    sheet.CopyRows(1, kClaimRows, top + 1);
    sheet.AddRowBreak(top);
  }
  for (size_t k = 0; k < debtors.size(); ++k)
    FillPreCourtClaim(sheet, static_cast<int>(k) * kClaimRows, debtors[k], debtors[k].debt, org, month_start);
}

}  // namespace tv::worker

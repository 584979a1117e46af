/*
 * Runs one account's charge computation on the main form's tables. It remembers the record numbers
 * of nach, saldo, kart_u and counts, filters saldo, nach and Plat to the account, and reads its
 * rows. It then computes with the given books or ones freshly read, hands the statements to the
 * sink, mirrors the outcome in the tables and moves the four cursors back to their saved numbers.
 */
#include "billing/charge_run.h"

#include "billing/table_rows.h"

namespace tv::billing {

namespace {

// Filtering is switched off, the new expression set and filtering switched on again, all under one
// hold of the table.
void FilterToAccount(MemTable& table, const std::string& filter) {
  auto hold = table.Hold();
  table.SetFiltered(false);
  table.SetFilter(filter);
  table.SetFiltered(true);
}

}  // namespace

data::PeriodCode SelectedMonth(data::Tables& t) {
  auto hold = t.PERIODMemTable.Hold();
  return data::PeriodCode::Require(t.PERIODMemTable.FieldByName("per").AsString());
}

// Each single quote in the id is doubled so it cannot end the literal early: the id ab'c gives
// id='ab''c'.
std::string AccountFilter(const std::string& id) {
  std::string quoted = "'";
  for (char c : id) {
    quoted += c;
    if (c == '\'') quoted += c;
  }
  return "id=" + quoted + "'";
}

AccountCharges RecomputeAccount(data::Tables& t, const StatementSink& sink, const MonthBounds& bounds, bool display,
                                const ChargeBooks* books) {
  // The record numbers are taken before the filters change and are set back at the end, after the
  // tables have been filtered and edited.
  const int rec_nach = t.nachMemTable.RecNo(), rec_saldo = t.saldoMemTable.RecNo();
  const int rec_services = t.kart_uMemTable.RecNo(), rec_meters = t.countsMemTable.RecNo();

  // The balance sums the account's own rows whatever the tables showed: the three are filtered to the
  // account before anything is read from them.
  const std::string filter = AccountFilter(AccountId(t));
  for (MemTable* table : {&t.saldoMemTable, &t.nachMemTable, &t.PlatMemTable}) FilterToAccount(*table, filter);

  AccountCharges result;
  result.rows = ReadAccountRows(t);
  // own is read from the tables only when no books are passed; otherwise it stays an empty
  // ChargeBooks that is never used.
  const ChargeBooks own = books ? ChargeBooks() : ChargeBooks::Read(t);
  const ChargeRun run{SelectedMonth(t), bounds, display};
  result.outcome = ComputeCharges(result.rows, books ? *books : own, run);

  // The sink runs before ApplyToTables, so if a statement throws, the tables get none of the
  // outcome's row changes.
  sink(result.outcome.statements);
  ApplyToTables(t, result.rows, result.outcome);

  t.nachMemTable.SetRecNo(rec_nach);
  t.saldoMemTable.SetRecNo(rec_saldo);
  t.kart_uMemTable.SetRecNo(rec_services);
  t.countsMemTable.SetRecNo(rec_meters);
  return result;
}

}  // namespace tv::billing

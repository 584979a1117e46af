/*
 * Moves one account between the in-memory tables and the row structs. Reading takes kart's current
 * row and every visible row of kart_u, counts, saldo, nach and Plat. Writing back an outcome
 * appends balance rows and deletes rows of dropped kinds. It then updates or appends charge rows
 * and sets kart's balance, mark and meter flag. Each table is held while it is read or written.
 */
#include "billing/table_rows.h"

#include <algorithm>
#include <stdexcept>

#include "billing/row_reader.h"

namespace tv::billing {

namespace {

// Columns are looked up once per table, so a missing column throws before any row is read; records
// are then read from 1 to Count.
template <class Row>
std::vector<Row> ReadAll(MemTable& table, std::initializer_list<std::string_view> names,
                         Row (*make)(const RowReader&, int)) {
  auto hold = table.Hold();
  RowReader r(table, names);
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(r.Count()));
  for (int rec = 1; rec <= r.Count(); ++rec) rows.push_back(make(r, rec));
  return rows;
}

void SetAccountFields(MemTable& kart, const ChargeOutcome& o) {
  auto hold = kart.Hold();
  // If kart is already being edited, the fields go into that edit and are left unposted; otherwise
  // this opens and posts an edit of its own.
  const bool editing = kart.GetState() != MemTable::State::Browse;
  if (!editing) kart.Edit();
  if (o.saldo) kart.FieldByName("saldo").Set(*o.saldo);
  if (o.clear_sood) kart.FieldByName("sood").Set("");
  if (o.vm_pri) kart.FieldByName("vm_pri").Set(*o.vm_pri);
  if (!editing) kart.Post();
}

// Without an account every statement would name the empty id.
void RequireAccount(const MemTable& kart) {
  if (kart.IsEmpty()) throw std::runtime_error("Нет лицевого счёта для расчёта начислений");
}

}  // namespace

std::string AccountId(data::Tables& t) {
  MemTable& kart = t.KartMemTable;
  auto hold = kart.Hold();
  // Checked before the id is read, so an empty kart throws instead of giving an empty id.
  RequireAccount(kart);
  return kart.FieldByName("id").AsString();
}

AccountRows ReadAccountRows(data::Tables& t) {
  AccountRows a;
  {
    MemTable& kart = t.KartMemTable;
    auto hold = kart.Hold();
    RequireAccount(kart);
    a.id = kart.FieldByName("id").AsString();
    a.kod = kart.FieldByName("kod").AsString();
    a.k_chel = kart.FieldByName("k_chel").AsString();
    a.vm_pri = kart.FieldByName("vm_pri").AsString();
    a.sood = kart.FieldByName("sood").AsString();
    const Value saldo = kart.FieldByName("saldo").AsValue();
    // A balance that gives no number, such as null, reads as 0.
    a.saldo = saldo.AsNumber().value_or(0);
  }
  a.services = ReadAll<ServiceRow>(t.kart_uMemTable, {"pr_nach", "kod_ud", "prib", "data_n", "data_k", "koif"},
                                   [](const RowReader& r, int rec) {
                                     return ServiceRow{r.Text(rec, 0), r.Text(rec, 1), r.Text(rec, 2),
                                                       r.Text(rec, 3), r.Text(rec, 4), r.Text(rec, 5)};
                                   });
  a.meters = ReadAll<MeterRow>(t.countsMemTable, {"pr_nach", "ind_cou", "vm_dn", "vm_dk", "vm_pokn", "vm_pokk"},
                               [](const RowReader& r, int rec) {
                                 return MeterRow{r.Text(rec, 0), r.Text(rec, 1), r.Text(rec, 2),
                                                 r.Text(rec, 3), r.Text(rec, 4), r.Text(rec, 5)};
                               });
  a.balances = ReadAll<BalanceRow>(t.saldoMemTable, {"pr_nach", "id_tarif", "summa"}, [](const RowReader& r, int rec) {
    return BalanceRow{r.Text(rec, 0), r.Text(rec, 1), r.Number(rec, 2), rec};
  });
  a.charges = ReadAll<ChargeRow>(t.nachMemTable, {"pr_nach", "kol", "summa"}, [](const RowReader& r, int rec) {
    // The record number is kept with each charge row; a ChargeWrite with rec 0 stands for a row
    // that does not exist yet.
    return ChargeRow{r.Text(rec, 0), r.Number(rec, 1), r.Number(rec, 2), rec};
  });
  a.payments = ReadAll<PaymentRow>(t.PlatMemTable, {"summa", "pr_sub", "ps_txt", "rab_m"}, [](const RowReader& r, int rec) {
    return PaymentRow{r.Number(rec, 0), r.Text(rec, 1), r.Text(rec, 2), r.Text(rec, 3)};
  });
  return a;
}

void ApplyToTables(data::Tables& t, const AccountRows& rows, const ChargeOutcome& o) {
  {
    MemTable& saldo = t.saldoMemTable;
    auto hold = saldo.Hold();
    for (const BalanceRow& b : o.added_balances) {
      saldo.Append();
      saldo.FieldByName("id").Set(rows.id);
      // New balance rows start with kol and summa both "0".
      saldo.FieldByName("kol").Set("0");
      saldo.FieldByName("summa").Set("0");
      saldo.FieldByName("pr_nach").Set(b.pr_nach);
      saldo.FieldByName("id_tarif").Set(b.id_tarif);
      saldo.Post();
    }
  }
  // The walk starts at the first record and calls Next only for rows it keeps, relying on Delete
  // to leave the cursor on the following record. With money_stays, a row of a dropped kind whose
  // summa is not 0 (for example 12.5) is kept, and only rows holding 0 or no number are deleted.
  const auto drop = [](MemTable& table, const std::vector<std::string>& kinds, bool money_stays) {
    if (kinds.empty()) return;
    auto hold = table.Hold();
    Field kind = table.FieldByName("pr_nach"), summa = table.FieldByName("summa");
    table.First();
    while (!table.Eof()) {
      if (std::find(kinds.begin(), kinds.end(), kind.AsString()) != kinds.end() &&
          !(money_stays && summa.AsValue().AsNumber().value_or(0) != 0))
        table.Delete();
      else
        table.Next();
    }
  };
  drop(t.nachMemTable, o.dropped_kinds, false);
  drop(t.saldoMemTable, o.dropped_balance_kinds, true);
  {
    MemTable& nach = t.nachMemTable;
    auto hold = nach.Hold();
    for (const ChargeWrite& w : o.charge_writes) {
      // An existing row is found by its kind through Locate, not by w.rec. If w.rec is 0 or no row
      // has the kind, a new row is appended with the account id.
      if (w.rec != 0 && nach.Locate("pr_nach", {Value(w.pr_nach)})) {
        nach.Edit();
      } else {
        nach.Append();
        nach.FieldByName("id").Set(rows.id);
        nach.FieldByName("pr_nach").Set(w.pr_nach);
      }
      nach.FieldByName("kol").Set(w.kol);
      nach.FieldByName("summa").Set(w.summa);
      nach.Post();
    }
  }
  // kart is edited only when the outcome sets at least one of saldo, sood or vm_pri.
  if (o.saldo || o.clear_sood || o.vm_pri) SetAccountFields(t.KartMemTable, o);
}

}  // namespace tv::billing

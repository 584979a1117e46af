/*
 * Maps account ids to slots, then groups each table's record numbers by slot with a counting sort,
 * reading every record's number fields up front. MonthRows joins five such tables and copies one
 * slot's rows into a reused AccountRows. Find keeps the last slot found as state, so lookups run
 * fastest when records come in account order.
 */
#include "billing/account_groups.h"

#include <algorithm>

namespace tv::billing {

AccountSlots::AccountSlots(const std::vector<std::string>& ids) : of_account_(ids.size()) {
  by_id_.reserve(ids.size());
  for (size_t a = 0; a < ids.size(); ++a) {
    // try_emplace makes the first account of a repeated id the slot's owner; a later account with
    // that id only points at the existing slot. For example, ids {A,B,A} give slots 0,1,0 and
    // owners {0,1}.
    auto [it, added] = by_id_.try_emplace(ids[a], static_cast<std::uint32_t>(owners_.size()));
    if (added) owners_.push_back(a);
    of_account_[a] = it->second;
  }
  id_of_slot_.resize(owners_.size());
  // Slots point at the map's own keys. unordered_map keeps node addresses stable, and the map is
  // not changed after this constructor.
  for (const auto& [id, slot] : by_id_) id_of_slot_[slot] = &id;
}

std::vector<std::string> AccountSlots::IdsOf(const MemTable& accounts) {
  const RowReader k(accounts, {"id"});
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(k.Count()));
  for (int rec = 1; rec <= k.Count(); ++rec) ids.push_back(k.Text(rec, 0));
  return ids;
}

std::uint32_t AccountSlots::Find(std::string_view id) {
  if (last_ != kNone && *id_of_slot_[last_] == id) return last_;
  // When last_ is kNone the unsigned addition wraps to 0, so the first lookup tries slot 0.
  const std::uint32_t next = last_ + 1;  // slot 0 before any was found
  if (next < id_of_slot_.size() && *id_of_slot_[next] == id) return last_ = next;
  auto it = by_id_.find(id);
  if (it == by_id_.end()) return kNone;
  return last_ = it->second;
}

RecordGroups::RecordGroups(const MemTable& table, AccountSlots& slots, std::string_view id_field) {
  const RowReader reader(table, {id_field});
  const int count = reader.Count();
  std::vector<std::uint32_t> slot_of(static_cast<size_t>(count));
  // start_ has one entry per slot plus one. Counts go in at slot+1, and the running sum below
  // turns them into each slot's first index: counts {2,0,1} give start_ {0,2,2,3}.
  start_.assign(slots.Count() + 1, 0);
  std::string scratch;
  for (int rec = 1; rec <= count; ++rec) {
    const std::uint32_t slot = slots.Find(reader.TextView(rec, 0, scratch));
    slot_of[static_cast<size_t>(rec - 1)] = slot;
    if (slot != AccountSlots::kNone) ++start_[slot + 1];
  }
  for (size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
  records_.resize(start_.back());
  // next holds each slot's write position. Filling in table order keeps the records within a slot
  // in table order.
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (size_t at = 0; at < slot_of.size(); ++at)
    if (slot_of[at] != AccountSlots::kNone) records_[next[slot_of[at]]++] = static_cast<int>(at + 1);
}

GroupedTable::GroupedTable(MemTable& table, std::initializer_list<std::string_view> names,
                           std::initializer_list<int> numbers, AccountSlots& slots)
    : reader_(table, names), width_(numbers.size()), groups_(table, slots, *names.begin()) {
  // Every record's numbers are read, those of no account of the month too, so a bad one anywhere stops
  // the pass as a walk of the whole table would.
  const int count = reader_.Count();
  std::vector<double> read(static_cast<size_t>(count) * width_);
  for (int rec = 1; rec <= count; ++rec) {
    size_t n = static_cast<size_t>(rec - 1) * width_;
    for (int field : numbers) read[n++] = reader_.Number(rec, field);
  }
  numbers_.resize(groups_.Records().size() * width_);
  auto to = numbers_.begin();
  // Copies each grouped record's numbers into slot order, so Take can step through numbers_ in
  // step with Records().
  for (int rec : groups_.Records())
    to = std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(rec - 1) * width_), width_, to);
}

namespace {

// Fields first, first + 1, ... of the record into the texts in that order, each keeping its room.
void TextsInto(const RowReader& r, int rec, int first, std::initializer_list<std::string*> texts) {
  for (std::string* text : texts) r.TextInto(rec, first++, *text);
}

}  // namespace

void AccountFields::Take(int rec, AccountRows& rows) const {
  // Fields 0 to 4 are the texts id through sood and field 5 is saldo, in the order the constructor
  // names them.
  TextsInto(k_, rec, 0, {&rows.id, &rows.kod, &rows.k_chel, &rows.vm_pri, &rows.sood});
  rows.saldo = k_.Number(rec, 5);
}

MonthRows::MonthRows(data::Tables& t, AccountSlots& slots)
    : services_(t.kart_uMemTable, {"id", "pr_nach", "kod_ud", "prib", "data_n", "data_k", "koif"}, {}, slots),
      meters_(t.countsMemTable, {"id", "pr_nach", "ind_cou", "vm_dn", "vm_dk", "vm_pokn", "vm_pokk"}, {}, slots),
      balances_(t.saldoMemTable, {"id", "pr_nach", "id_tarif", "summa"}, {3}, slots),
      charges_(t.nachMemTable, {"id", "pr_nach", "kol", "summa"}, {2, 3}, slots),
      payments_(t.PlatMemTable, {"id", "summa"}, {1}, slots) {}

void MonthRows::Take(std::uint32_t slot, AccountRows& rows) const {
  services_.Take(slot, rows.services, [](const RowReader& r, int rec, const double*, ServiceRow& s) {
    TextsInto(r, rec, 1, {&s.pr_nach, &s.kod_ud, &s.prib, &s.data_n, &s.data_k, &s.koif});
  });
  meters_.Take(slot, rows.meters, [](const RowReader& r, int rec, const double*, MeterRow& m) {
    TextsInto(r, rec, 1, {&m.pr_nach, &m.ind_cou, &m.vm_dn, &m.vm_dk, &m.vm_pokn, &m.vm_pokk});
  });
  balances_.Take(slot, rows.balances, [](const RowReader& r, int rec, const double* n, BalanceRow& b) {
    TextsInto(r, rec, 1, {&b.pr_nach, &b.id_tarif});
    b.summa = n[0];
    b.rec = rec;
  });
  charges_.Take(slot, rows.charges, [](const RowReader& r, int rec, const double* n, ChargeRow& c) {
    r.TextInto(rec, 1, c.pr_nach);
    c.kol = n[0];
    c.summa = n[1];
    c.rec = rec;
  });
  // Payments take no text fields here, so the texts are cleared rather than left over from the
  // previous account's reused rows.
  payments_.Take(slot, rows.payments, [](const RowReader&, int, const double* n, PaymentRow& p) {
    p.summa = n[0];
    p.pr_sub.clear();
    p.ps_txt.clear();
    p.rab_m.clear();
  });
}

void MonthRows::Clear(AccountRows& rows) {
  rows.services.clear();
  rows.meters.clear();
  rows.balances.clear();
  rows.charges.clear();
  rows.payments.clear();
}

}  // namespace tv::billing

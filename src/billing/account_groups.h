#pragma once
// One grouping by account of a month's tables, for every pass over the accounts (re-indexing, month
// closing, the bulk payment posting, the documents): each table read once, its records put under the
// account whose id they carry, instead of a filter per account, which would walk the whole table for each.
//
//   AccountSlots slots(ids);                        // the accounts' ids in KartMemTable's order
//   RecordGroups charges(t.nachMemTable, slots);    // nach's record numbers by account
//   for (int rec : charges.Of(slots.OfAccount(a))) ...
//   MonthRows rows(t, slots); rows.Take(slot, account_rows);   // the charge computation's rows
//
// The tables are read through their visible rows, by record number; the caller holds them (MemTable::Hold)
// and leaves them unfiltered while the groups are in use.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "billing/account_rows.h"
#include "billing/row_reader.h"
#include "data/tables.h"

namespace tv::billing {

// Where each id's account stands: slots in the order of the accounts, one per distinct id, the first
// account of an id owning it. A table's rows of one account usually follow each other, and often the
// accounts' order too, so the last slot found and the one after it are tried before the id is looked up.
class AccountSlots {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  explicit AccountSlots(const std::vector<std::string>& ids);
  // The ids of KartMemTable's rows in table order, and the slots over them.
  static std::vector<std::string> IdsOf(const MemTable& accounts);

  size_t Count() const { return owners_.size(); }
  // The slot of the account at this place (0-based), and whether it owns the slot.
  std::uint32_t OfAccount(size_t account) const { return of_account_[account]; }
  bool Owns(size_t account) const { return owners_[of_account_[account]] == account; }
  // kNone for an id no account has.
  std::uint32_t Find(std::string_view id);
  const std::string& IdOf(std::uint32_t slot) const { return *id_of_slot_[slot]; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> by_id_;
  std::vector<const std::string*> id_of_slot_;
  std::vector<size_t> owners_;             // slot -> its account
  std::vector<std::uint32_t> of_account_;  // account -> its slot
  std::uint32_t last_ = kNone;
};

// One table's record numbers grouped by account slot, in table order within a slot; records whose id no
// account has stay out.
class RecordGroups {
 public:
  RecordGroups(const MemTable& table, AccountSlots& slots, std::string_view id_field = "id");

  std::span<const int> Of(std::uint32_t slot) const {
    return {records_.data() + start_[slot], start_[slot + 1] - start_[slot]};
  }
  // Every grouped record, slot after slot; Begin(slot) is where the slot's records start in it.
  const std::vector<int>& Records() const { return records_; }
  std::uint32_t Begin(std::uint32_t slot) const { return start_[slot]; }

 private:
  std::vector<std::uint32_t> start_;
  std::vector<int> records_;
};

// One table's rows by account, with its number fields read for every record at once, so that a number that
// cannot be read stops a pass before anything is written; the texts are read when the account's turn comes,
// into rows that keep their room.
class GroupedTable {
 public:
  // names: the id field first; numbers: the places in `names` of the number fields.
  GroupedTable(MemTable& table, std::initializer_list<std::string_view> names, std::initializer_list<int> numbers,
               AccountSlots& slots);

  // The slot's rows into `into`: fill(reader, rec, numbers, row) sets every field of a row.
  template <class Row, class Fill>
  void Take(std::uint32_t slot, std::vector<Row>& into, Fill fill) const {
    const std::span<const int> recs = groups_.Of(slot);
    into.resize(recs.size());
    const double* n = numbers_.data() + groups_.Begin(slot) * width_;
    for (size_t k = 0; k < recs.size(); ++k, n += width_) fill(reader_, recs[k], n, into[k]);
  }

 private:
  RowReader reader_;
  size_t width_;  // number fields per record
  RecordGroups groups_;
  std::vector<double> numbers_;  // in the order of groups_.Records()
};

// The account's own fields of KartMemTable that the charge computation reads, by record number.
class AccountFields {
 public:
  explicit AccountFields(const MemTable& kart) : k_(kart, {"id", "kod", "k_chel", "vm_pri", "sood", "saldo"}) {}
  int Count() const { return k_.Count(); }
  void Take(int rec, AccountRows& rows) const;

 private:
  RowReader k_;
};

// Where every account's rows lie in the five tables the charge computation reads.
class MonthRows {
 public:
  MonthRows(data::Tables& t, AccountSlots& slots);

  // The slot's rows into `rows` (everything but the account's own fields), whose vectors and texts keep their
  // room from one account to the next.
  void Take(std::uint32_t slot, AccountRows& rows) const;
  // A second account of an id has no rows of its own: they went to the first.
  static void Clear(AccountRows& rows);

 private:
  GroupedTable services_, meters_, balances_, charges_, payments_;
};

}  // namespace tv::billing

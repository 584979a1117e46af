#include "billing/account_pass.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "billing/charge_books.h"
#include "billing/charge_run.h"
#include "billing/row_reader.h"
#include "platform/text/text.h"

namespace tv::billing {

namespace {

// Where each id's account stands: slots in the order of KartMemTable, one per distinct id, the first
// account of an id owning it. A table's rows of one account usually follow each other, and often the
// accounts' order too, so the last slot found and the one after it are tried before the id is looked up.
class Slots {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  explicit Slots(const std::vector<std::string>& ids) : of_account_(ids.size()) {
    by_id_.reserve(ids.size());
    for (size_t a = 0; a < ids.size(); ++a) {
      auto [it, added] = by_id_.try_emplace(ids[a], static_cast<std::uint32_t>(owners_.size()));
      if (added) owners_.push_back(a);
      of_account_[a] = it->second;
    }
    id_of_slot_.resize(owners_.size());
    for (const auto& [id, slot] : by_id_) id_of_slot_[slot] = &id;
  }
  size_t Count() const { return owners_.size(); }
  // The slot of the account at this place in KartMemTable (0-based), and whether it owns the slot.
  std::uint32_t OfAccount(size_t account) const { return of_account_[account]; }
  bool Owns(size_t account) const { return owners_[of_account_[account]] == account; }

  // kNone for an id no account has.
  std::uint32_t Find(std::string_view id) {
    if (last_ != kNone && *id_of_slot_[last_] == id) return last_;
    const std::uint32_t next = last_ + 1;  // slot 0 before any was found
    if (next < id_of_slot_.size() && *id_of_slot_[next] == id) return last_ = next;
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return kNone;
    return last_ = it->second;
  }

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

// One table's records grouped by account slot, in table order within a slot. Its number fields are read
// for every record at once, so that a number that cannot be read stops the pass before anything is
// written; the texts are read when the account's turn comes, into rows that keep their room.
class Grouped {
 public:
  Grouped(MemTable& table, std::initializer_list<std::string_view> names, std::initializer_list<int> numbers,
          Slots& slots)
      : reader_(table, names), width_(numbers.size()) {
    const int count = reader_.Count();
    std::vector<std::uint32_t> slot_of(static_cast<size_t>(count));
    std::vector<double> read(static_cast<size_t>(count) * width_);
    start_.assign(slots.Count() + 1, 0);
    for (int rec = 1; rec <= count; ++rec) {
      const size_t at = static_cast<size_t>(rec - 1);
      slot_of[at] = slots.Find(reader_.Text(rec, 0));
      size_t n = at * width_;
      for (int field : numbers) read[n++] = reader_.Number(rec, field);
      if (slot_of[at] != Slots::kNone) ++start_[slot_of[at] + 1];  // rows of no account of the month stay out
    }
    for (size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
    recs_.resize(start_.back());
    numbers_.resize(recs_.size() * width_);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (size_t at = 0; at < slot_of.size(); ++at) {
      if (slot_of[at] == Slots::kNone) continue;
      const std::uint32_t i = next[slot_of[at]]++;
      recs_[i] = static_cast<int>(at + 1);
      std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(at * width_), width_,
                  numbers_.begin() + static_cast<std::ptrdiff_t>(i * width_));
    }
  }

  // The slot's rows into `into`: fill(reader, rec, numbers, row) sets every field of a row.
  template <class Row, class Fill>
  void Take(std::uint32_t slot, std::vector<Row>& into, Fill fill) const {
    into.resize(start_[slot + 1] - start_[slot]);
    for (std::uint32_t i = start_[slot], k = 0; i < start_[slot + 1]; ++i, ++k)
      fill(reader_, recs_[i], numbers_.data() + i * width_, into[k]);
  }

 private:
  RowReader reader_;
  size_t width_;  // number fields per record
  std::vector<std::uint32_t> start_;
  std::vector<int> recs_;
  std::vector<double> numbers_;
};

// Where every account's rows lie in the five tables, found before anything is written back.
struct MonthRows {
  MonthRows(data::Tables& t, Slots& slots)
      : services(t.kart_uMemTable, {"id", "pr_nach", "kod_ud", "prib", "data_n", "data_k", "koif"}, {}, slots),
        meters(t.countsMemTable, {"id", "pr_nach", "ind_cou", "vm_dn", "vm_dk", "vm_pokn", "vm_pokk"}, {}, slots),
        balances(t.saldoMemTable, {"id", "pr_nach", "id_tarif", "summa"}, {3}, slots),
        charges(t.nachMemTable, {"id", "pr_nach", "kol", "summa"}, {2, 3}, slots),
        payments(t.PlatMemTable, {"id", "summa"}, {1}, slots) {}

  // The account's rows into `rows`, whose vectors and texts keep their room from one account to the next.
  void Take(std::uint32_t slot, AccountRows& rows) const {
    services.Take(slot, rows.services, [](const RowReader& r, int rec, const double*, ServiceRow& s) {
      s.pr_nach = r.Text(rec, 1);
      s.kod_ud = r.Text(rec, 2);
      s.prib = r.Text(rec, 3);
      s.data_n = r.Text(rec, 4);
      s.data_k = r.Text(rec, 5);
      s.koif = r.Text(rec, 6);
    });
    meters.Take(slot, rows.meters, [](const RowReader& r, int rec, const double*, MeterRow& m) {
      m.pr_nach = r.Text(rec, 1);
      m.ind_cou = r.Text(rec, 2);
      m.vm_dn = r.Text(rec, 3);
      m.vm_dk = r.Text(rec, 4);
      m.vm_pokn = r.Text(rec, 5);
      m.vm_pokk = r.Text(rec, 6);
    });
    balances.Take(slot, rows.balances, [](const RowReader& r, int rec, const double* n, BalanceRow& b) {
      b.pr_nach = r.Text(rec, 1);
      b.id_tarif = r.Text(rec, 2);
      b.summa = n[0];
      b.rec = rec;
    });
    charges.Take(slot, rows.charges, [](const RowReader& r, int rec, const double* n, ChargeRow& c) {
      c.pr_nach = r.Text(rec, 1);
      c.kol = n[0];
      c.summa = n[1];
      c.rec = rec;
    });
    payments.Take(slot, rows.payments, [](const RowReader&, int, const double* n, PaymentRow& p) {
      p = PaymentRow{n[0], {}, {}, {}};
    });
  }
  // A second account of an id has no rows of its own: they went to the first.
  static void Clear(AccountRows& rows) {
    rows.services.clear();
    rows.meters.clear();
    rows.balances.clear();
    rows.charges.clear();
    rows.payments.clear();
  }

  Grouped services, meters, balances, charges, payments;
};

// A balance or charge row the pass adds: the fields it sets, the others stay null.
struct AddedRow {
  std::uint32_t account = 0;  // the account's place in KartMemTable, whose id the row takes
  std::string kind, tarif;
  double kol = 0, summa = 0;
};

// Rows added to a table during the pass. The table is rebuilt once with them at its end, which is where
// appending them one by one would put them, without moving every later row at each append.
class PendingRows : public RowSource {
 public:
  // tarif: whether the rows set id_tarif (balance rows do, charge rows leave it null).
  PendingRows(MemTable& table, const std::vector<std::string>& ids, bool tarif)
      : table_(table), ids_(ids), columns_(table.Columns()) {
    id_ = ColumnOf("id");
    kol_ = ColumnOf("kol");
    summa_ = ColumnOf("summa");
    kind_ = ColumnOf("pr_nach");
    tarif_ = tarif ? ColumnOf("id_tarif") : -1;
    added_.reserve(ids.size());  // room that is never written costs nothing
  }

  void Add(AddedRow row) { added_.push_back(std::move(row)); }

  void Flush() {
    if (added_.empty()) return;
    const bool indexed = table_.IndexesActive();
    table_.SetIndexesActive(false);  // table order
    own_ = table_.RecordCount();
    rec_ = 0;
    next_ = 0;
    table_.LoadFrom(*this);
    added_.clear();
    table_.SetIndexesActive(indexed);
  }

  // The rows LoadFrom takes: the table's own rows in table order, then the added ones.
  const std::vector<Column>& Columns() const override { return columns_; }
  bool Next(std::vector<Value>& row) override {
    std::vector<ValueView> views;
    if (!NextViews(views)) return false;
    row.clear();
    for (const ValueView& v : views) row.push_back(v.ToValue());
    return true;
  }
  bool NextViews(std::vector<ValueView>& row) override {
    const size_t width = columns_.size();
    if (rec_ < own_) {
      ++rec_;
      own_row_.resize(width);
      row.resize(width);
      for (size_t c = 0; c < width; ++c) row[c] = own_row_[c] = table_.At(rec_, static_cast<int>(c));
      return true;
    }
    if (next_ == added_.size()) return false;
    const AddedRow& a = added_[next_++];
    row.assign(width, ValueView());
    row[static_cast<size_t>(id_)] = ValueView::OfText(ids_[a.account]);
    row[static_cast<size_t>(kol_)] = ValueView::OfFloat(a.kol);
    row[static_cast<size_t>(summa_)] = ValueView::OfFloat(a.summa);
    row[static_cast<size_t>(kind_)] = ValueView::OfText(a.kind);
    if (tarif_ >= 0) row[static_cast<size_t>(tarif_)] = ValueView::OfText(a.tarif);
    return true;
  }

 private:
  int ColumnOf(std::string_view name) const {
    for (size_t c = 0; c < columns_.size(); ++c)
      if (text::EqualNoCase(columns_[c].name, name)) return static_cast<int>(c);
    throw MemTableError("Таблица " + table_.Name() + ": нет поля " + std::string(name));
  }

  MemTable& table_;
  const std::vector<std::string>& ids_;
  std::vector<Column> columns_;
  int id_ = 0, kol_ = 0, summa_ = 0, kind_ = 0, tarif_ = -1;
  std::vector<AddedRow> added_;
  // Where LoadFrom's reading stands.
  int own_ = 0, rec_ = 0;
  size_t next_ = 0;
  std::vector<Value> own_row_;
};

void FilterTo(MemTable& table, const std::string& filter) {
  table.SetFiltered(false);
  table.SetFilter(filter);
  table.SetFiltered(true);
}

}  // namespace

int RecomputeAllAccounts(data::Tables& t, const StatementSink& sink, const MonthBounds& bounds,
                         const PassHooks& hooks) {
  const ChargeBooks books = ChargeBooks::Read(t);
  const ChargeRun run{SelectedMonth(t), bounds, false};
  MemTable* const accounts_tables[] = {&t.kart_uMemTable, &t.countsMemTable, &t.saldoMemTable, &t.nachMemTable,
                                       &t.PlatMemTable};
  auto kart_hold = t.KartMemTable.Hold();
  std::vector<MemTable::Holder> holds;
  for (MemTable* table : accounts_tables) {
    holds.push_back(table->Hold());
    table->SetFiltered(false);
  }
  MemTable& kart = t.KartMemTable;
  RowReader k(kart, {"id", "kod", "k_chel", "vm_pri", "sood", "saldo"});
  const int accounts = k.Count();
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(accounts));
  for (int rec = 1; rec <= accounts; ++rec) ids.push_back(k.Text(rec, 0));
  Slots slots(ids);
  const MonthRows month(t, slots);

  PendingRows new_balances(t.saldoMemTable, ids, true), new_charges(t.nachMemTable, ids, false);

  AccountRows rows;  // one account at a time; its vectors keep their room
  for (int rec = 1; rec <= accounts; ++rec) {
    const size_t at = static_cast<size_t>(rec - 1);
    const std::string& id = ids[at];
    if (slots.Owns(at))
      month.Take(slots.OfAccount(at), rows);
    else
      MonthRows::Clear(rows);
    rows.id = id;
    rows.kod = k.Text(rec, 1);
    rows.k_chel = k.Text(rec, 2);
    rows.vm_pri = k.Text(rec, 3);
    rows.sood = k.Text(rec, 4);
    rows.saldo = k.Number(rec, 5);
    const PassAccount account{rec, rows};
    if (hooks.before) hooks.before(account);

    ChargeOutcome o = ComputeCharges(rows, books, run);
    sink(o.statements);

    const auto account_at = static_cast<std::uint32_t>(at);
    for (const BalanceRow& b : o.added_balances) new_balances.Add({account_at, b.pr_nach, b.id_tarif, 0, 0});
    for (const ChargeWrite& w : o.charge_writes) {
      if (w.rec == 0) {
        new_charges.Add({account_at, w.pr_nach, {}, w.kol, w.summa});
        continue;
      }
      t.nachMemTable.SetRecNo(w.rec);
      t.nachMemTable.Edit();
      t.nachMemTable.FieldByName("kol").Set(w.kol);
      t.nachMemTable.FieldByName("summa").Set(w.summa);
      t.nachMemTable.Post();
    }
    if (o.saldo || o.clear_sood || o.vm_pri) {
      kart.SetRecNo(rec);
      kart.Edit();
      if (o.saldo) kart.FieldByName("saldo").Set(*o.saldo);
      if (o.clear_sood) kart.FieldByName("sood").Set("");
      if (o.vm_pri) kart.FieldByName("vm_pri").Set(*o.vm_pri);
      kart.Post();
    }
    if (hooks.after) hooks.after(account, o);
  }

  new_balances.Flush();
  new_charges.Flush();
  if (accounts > 0) {
    const std::string filter = AccountFilter(ids.back());
    for (MemTable* table : accounts_tables) FilterTo(*table, filter);
    kart.Last();
  }
  return accounts;
}

}  // namespace tv::billing

#include "billing/account_pass.h"

#include <unordered_map>

#include "billing/charge_books.h"
#include "billing/charge_run.h"
#include "billing/row_reader.h"
#include "platform/text/text.h"

namespace tv::billing {

namespace {

// Every account's rows, found by id. Rows of one account usually follow each other in table order, so
// the last account found is tried first.
class Groups {
 public:
  explicit Groups(size_t accounts) {
    index_.reserve(accounts * 2);
    rows_.reserve(accounts);
  }
  AccountRows& For(const std::string& id) {
    if (last_ < rows_.size() && last_id_ == id) return rows_[last_];
    auto [it, added] = index_.try_emplace(id, rows_.size());
    if (added) rows_.emplace_back();
    last_ = it->second;
    last_id_ = id;
    return rows_[last_];
  }
  // The account's rows, taken out; none when it has no rows in these tables.
  AccountRows Take(const std::string& id) {
    auto it = index_.find(id);
    return it == index_.end() ? AccountRows() : std::move(rows_[it->second]);
  }

 private:
  std::unordered_map<std::string, size_t> index_;
  std::vector<AccountRows> rows_;
  size_t last_ = ~size_t{0};
  std::string last_id_;
};

// Each visible row of the table, with the account id in field 0 of the reader.
template <class F>
void Group(MemTable& table, std::initializer_list<std::string_view> names, Groups& groups, F add) {
  RowReader r(table, names);
  for (int rec = 1; rec <= r.Count(); ++rec) add(groups.For(r.Text(rec, 0)), r, rec);
}

Groups ReadGroups(data::Tables& t) {
  Groups g(static_cast<size_t>(t.KartMemTable.RecordCount()));
  Group(t.kart_uMemTable, {"id", "pr_nach", "kod_ud", "prib", "data_n", "data_k", "koif"}, g,
        [](AccountRows& a, const RowReader& r, int rec) {
          a.services.push_back({r.Text(rec, 1), r.Text(rec, 2), r.Text(rec, 3), r.Text(rec, 4), r.Text(rec, 5),
                                r.Text(rec, 6)});
        });
  Group(t.countsMemTable, {"id", "pr_nach", "ind_cou", "vm_dn", "vm_dk", "vm_pokn", "vm_pokk"}, g,
        [](AccountRows& a, const RowReader& r, int rec) {
          a.meters.push_back({r.Text(rec, 1), r.Text(rec, 2), r.Text(rec, 3), r.Text(rec, 4), r.Text(rec, 5),
                              r.Text(rec, 6)});
        });
  Group(t.saldoMemTable, {"id", "pr_nach", "id_tarif", "summa"}, g, [](AccountRows& a, const RowReader& r, int rec) {
    a.balances.push_back({r.Text(rec, 1), r.Text(rec, 2), r.Number(rec, 3), rec});
  });
  Group(t.nachMemTable, {"id", "pr_nach", "kol", "summa"}, g, [](AccountRows& a, const RowReader& r, int rec) {
    a.charges.push_back({r.Text(rec, 1), r.Number(rec, 2), r.Number(rec, 3), rec});
  });
  Group(t.PlatMemTable, {"id", "summa"}, g,
        [](AccountRows& a, const RowReader& r, int rec) { a.payments.push_back({r.Number(rec, 1), {}, {}, {}}); });
  return g;
}

// Rows handed to LoadFrom: the table's own rows in table order, then the new ones.
class AppendedRows : public RowSource {
 public:
  AppendedRows(std::vector<Column> columns, std::vector<std::vector<Value>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}
  const std::vector<Column>& Columns() const override { return columns_; }
  bool Next(std::vector<Value>& row) override {
    if (next_ == rows_.size()) return false;
    row = std::move(rows_[next_++]);
    return true;
  }

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  size_t next_ = 0;
};

// Rows added to a table during the pass. The table is rebuilt once with them at its end, which is where
// appending them one by one would put them, without moving every later row at each append.
class PendingRows {
 public:
  explicit PendingRows(MemTable& table) : table_(table), columns_(table.Columns()) {}

  int ColumnOf(std::string_view name) const {
    for (size_t c = 0; c < columns_.size(); ++c)
      if (text::EqualNoCase(columns_[c].name, name)) return static_cast<int>(c);
    throw MemTableError("Таблица " + table_.Name() + ": нет поля " + std::string(name));
  }
  std::vector<Value>& Add() { return rows_.emplace_back(columns_.size()); }

  void Flush() {
    if (rows_.empty()) return;
    const bool indexed = table_.IndexesActive();
    table_.SetIndexesActive(false);  // table order
    std::vector<std::vector<Value>> all;
    all.reserve(static_cast<size_t>(table_.RecordCount()) + rows_.size());
    for (int rec = 1; rec <= table_.RecordCount(); ++rec) {
      std::vector<Value>& row = all.emplace_back(columns_.size());
      for (size_t c = 0; c < columns_.size(); ++c) row[c] = table_.At(rec, static_cast<int>(c));
    }
    for (auto& row : rows_) all.push_back(std::move(row));
    rows_.clear();
    AppendedRows source(columns_, std::move(all));
    table_.LoadFrom(source);
    table_.SetIndexesActive(indexed);
  }

 private:
  MemTable& table_;
  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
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
  Groups groups = ReadGroups(t);

  PendingRows new_balances(t.saldoMemTable), new_charges(t.nachMemTable);
  const int b_id = new_balances.ColumnOf("id"), b_kol = new_balances.ColumnOf("kol"),
            b_summa = new_balances.ColumnOf("summa"), b_kind = new_balances.ColumnOf("pr_nach"),
            b_tarif = new_balances.ColumnOf("id_tarif");
  const int c_id = new_charges.ColumnOf("id"), c_kol = new_charges.ColumnOf("kol"), c_summa = new_charges.ColumnOf("summa"),
            c_kind = new_charges.ColumnOf("pr_nach");

  MemTable& kart = t.KartMemTable;
  RowReader k(kart, {"id", "kod", "k_chel", "vm_pri", "sood", "saldo"});
  const int accounts = k.Count();
  std::string last_id;
  for (int rec = 1; rec <= accounts; ++rec) {
    std::string id = k.Text(rec, 0);
    AccountRows rows = groups.Take(id);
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

    for (const BalanceRow& b : o.added_balances) {
      std::vector<Value>& row = new_balances.Add();
      row[b_id] = id;
      row[b_kol] = 0.0;
      row[b_summa] = 0.0;
      row[b_kind] = b.pr_nach;
      row[b_tarif] = b.id_tarif;
    }
    for (const ChargeWrite& w : o.charge_writes) {
      if (w.rec == 0) {
        std::vector<Value>& row = new_charges.Add();
        row[c_id] = id;
        row[c_kol] = w.kol;
        row[c_summa] = w.summa;
        row[c_kind] = w.pr_nach;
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
    last_id = std::move(id);
  }

  new_balances.Flush();
  new_charges.Flush();
  if (accounts > 0) {
    const std::string filter = AccountFilter(last_id);
    for (MemTable* table : accounts_tables) FilterTo(*table, filter);
    kart.Last();
  }
  return accounts;
}

}  // namespace tv::billing

#include "billing/account_pass.h"

#include <cstdint>
#include <string_view>

#include "billing/account_groups.h"
#include "billing/charge_books.h"
#include "billing/charge_run.h"
#include "billing/row_reader.h"
#include "platform/text/text.h"

namespace tv::billing {

namespace {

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
  const AccountFields fields(kart);
  const int accounts = fields.Count();
  const std::vector<std::string> ids = AccountSlots::IdsOf(kart);
  AccountSlots slots(ids);
  const MonthRows month(t, slots);

  PendingRows new_balances(t.saldoMemTable, ids, true), new_charges(t.nachMemTable, ids, false);

  AccountRows rows;  // one account at a time; its vectors keep their room
  for (int rec = 1; rec <= accounts; ++rec) {
    const size_t at = static_cast<size_t>(rec - 1);
    if (slots.Owns(at))
      month.Take(slots.OfAccount(at), rows);
    else
      MonthRows::Clear(rows);
    fields.Take(rec, rows);
    const PassAccount account{rec, rows};
    if (hooks.before) hooks.before(account);

    ChargeOutcome o;
    try {
      o = ComputeCharges(rows, books, run);
    } catch (const std::runtime_error& e) {
      if (!hooks.refused) throw;
      hooks.refused(account, e);
      continue;
    }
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

#include "worker/month/posting_month.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/sql/connection.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

// The database takes at most 1 500 values in one IN list, and compares each row it reads with every value
// of the list: a hundred keeps that short and the statements few.
constexpr size_t kIdsPerRead = 100;

// The rows of one month table whose ID is among the ids, read a hundred ids at a time through the
// table's index on ID, as one source of rows.
class RowsOfAccountsSource : public RowSource {
 public:
  RowsOfAccountsSource(sql::Query& q, std::string table, std::vector<std::string> ids)
      : q_(q), table_(std::move(table)), ids_(std::move(ids)) {
    OpenNext();
    columns_ = cursor_->Columns();
  }

  const std::vector<Column>& Columns() const override { return columns_; }

  bool Next(std::vector<Value>& row) override {
    while (!cursor_->Next(row))
      if (!OpenNext()) return false;
    return true;
  }

  bool NextViews(std::vector<ValueView>& row) override {
    while (!cursor_->NextViews(row))
      if (!OpenNext()) return false;
    return true;
  }

 private:
  // The next hundred ids' rows; false when every id was read. No ids at all still give the columns.
  bool OpenNext() {
    if (cursor_ && next_ >= ids_.size()) return false;
    const size_t count = std::min(kIdsPerRead, ids_.size() - next_);
    sql::Statement s{"SELECT * FROM " + table_ + (count == 0 ? " WHERE 1 = 0" : " WHERE ID IN ("), {}};
    for (size_t i = 0; i < count; ++i) {
      s.text += i == 0 ? "?" : ", ?";
      s.params.emplace_back(ids_[next_ + i]);
    }
    if (count > 0) s.text += ")";
    next_ += count;
    cursor_.reset();  // the connection serves one cursor of this thread at a time
    cursor_ = q_.Open(s);
    return true;
  }

  sql::Query& q_;
  std::string table_;
  std::vector<std::string> ids_;
  size_t next_ = 0;
  std::vector<Column> columns_;
  std::unique_ptr<sql::Cursor> cursor_;
};

// The month's books a posting's charges are priced by.
constexpr const char* kBooks[] = {"udob", "tarif"};

}  // namespace

data::PeriodCode LoadPostingAccounts(sql::Query& q, data::Tables& month) {
  const data::PeriodCode open = LoadPeriods(q, month);
  // Found by number (KOD), computed from (K_CHEL, VM_PRI, SOOD, SALDO), in the screen's address order, so
  // that an account number held twice finds the account it finds on the screen.
  const MonthColumns accounts[] = {{"Kart", "ID, KOD, K_CHEL, VM_PRI, SOOD, SALDO, NPI, ULI, DOMI, KORP, KVI"}};
  LoadMonthColumnsInOrder(q, open, month, accounts);
  LoadMonthTables(q, open, month, kBooks);
  return open;
}

void LoadRowsOfAccounts(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                        std::span<const std::string> ids, std::span<const char* const> bases) {
  std::vector<std::string> once;
  std::unordered_set<std::string> seen;
  for (const std::string& id : ids)
    if (seen.insert(id).second) once.push_back(id);
  // One read transaction for every statement: a commit after each would cost a write of the database.
  sql::Transaction read(q.Conn());
  for (const char* base : bases) {
    MemTable& table = MonthTable(t, base);
    table.SetFiltered(false);
    RowsOfAccountsSource rows(q, month.Table(base), once);
    table.LoadFrom(rows);
  }
  read.Commit();
}

void ReadPostingRowsAgain(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                          std::span<const std::string> ids) {
  static constexpr const char* kAccountRows[] = {"kart", "kart_u", "saldo", "nach", "Plat", "counts"};
  LoadRowsOfAccounts(q, month, t, ids, kAccountRows);
  LoadMonthTables(q, month, t, kBooks);
}

std::vector<std::string> AccountsOf(std::span<const cards::Payment> payments) {
  std::vector<std::string> ids;
  ids.reserve(payments.size());
  for (const cards::Payment& p : payments) ids.push_back(p.account_id);
  return ids;
}

std::vector<std::string> AccountsOf(std::span<const cards::Reading> readings) {
  std::vector<std::string> ids;
  ids.reserve(readings.size());
  for (const cards::Reading& r : readings) ids.push_back(r.account_id);
  return ids;
}

}  // namespace tv::worker

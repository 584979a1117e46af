#include "worker/closing/carry_proof.h"

#include <map>
#include <stdexcept>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/closing/closing_new_month.h"
#include "worker/closing/closing_sum.h"
#include "worker/closing/closing_write_order.h"
#include "worker/month/month_data.h"

namespace tv::worker {

namespace {

// Enough accounts to find the fault by; the count tells how many more there are.
constexpr size_t kAccountsNamed = 10;

// The payments' table: an account's closing balance is its opening rows and charges less these.
constexpr std::string_view kPayments = "plat";

// Looks an id up by a view of it: a row's id is not copied to find its account.
struct IdHash {
  using is_transparent = void;
  size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

// Each account's money by its id as the engine compares ids; rows without an account are left out.
using Sums = std::unordered_map<std::string, ClosingSum, IdHash, std::equal_to<>>;

std::string Money(long long kopecks) { return os::FormatMoney(static_cast<double>(kopecks) / 100); }

// An amount as the database or a table hands it: text is read as a number, and what is none counts 0.
double Amount(const ValueView& v) {
  if (v.IsFloat()) return v.Float();
  if (v.IsInteger()) return static_cast<double>(v.Integer());
  return v.IsText() ? ParseDecimal(v.Text()).value_or(0) : 0;
}

void AddRow(Sums& sums, const ValueView& id, const ValueView& amount, bool subtract) {
  if (id.IsNull()) return;
  std::string scratch;
  const std::string_view account = EngineText(id.IsText() ? id.Text() : std::string_view(scratch = id.AsText()));
  auto found = sums.find(account);
  if (found == sums.end()) found = sums.emplace(std::string(account), ClosingSum()).first;
  ClosingSum& sum = found->second;
  if (subtract)
    sum.Subtract(Amount(amount));
  else
    sum.Add(Amount(amount));
}

// Each row's amount as its transaction stores it.
void AddStoredRows(sql::Query& q, const std::string& table, bool subtract, Sums& sums) {
  const std::unique_ptr<sql::Cursor> rows = q.Open({"select id, summa from " + table, {}});
  std::vector<ValueView> row;
  while (rows->NextViews(row)) AddRow(sums, row.at(0), row.at(1), subtract);
}

// Each row's amount as the closing holds it.
void AddRowsInMemory(MemTable& table, bool subtract, Sums& sums) {
  auto hold = table.Hold();
  table.SetFiltered(false);
  int id = -1, summa = -1;
  const std::vector<Column> columns = table.Columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    if (text::EqualNoCase(columns[c].name, "ID")) id = static_cast<int>(c);
    if (text::EqualNoCase(columns[c].name, "SUMMA")) summa = static_cast<int>(c);
  }
  if (id < 0 || summa < 0) throw MemTableError("Таблица " + table.Name() + ": нет поля ID или SUMMA");
  for (int rec = 1; rec <= table.RecordCount(); ++rec) AddRow(sums, table.ViewAt(rec, id), table.ViewAt(rec, summa), subtract);
}

// The account numbers of the accounts named, from the closed month's accounts; an id without an account
// row is named as it is.
std::map<std::string, std::string> AccountNumbers(MemTable& kart) {
  auto hold = kart.Hold();
  kart.SetFiltered(false);
  std::map<std::string, std::string> numbers;
  const Field id = kart.FieldByName("id"), kod = kart.FieldByName("kod");
  for (kart.First(); !kart.Eof(); kart.Next())
    if (!id.IsNull() && !kod.AsString().empty()) numbers.try_emplace(std::string(EngineText(id.AsString())), kod.AsString());
  return numbers;
}

}  // namespace

void ProveCarry(sql::Query& q, const data::PeriodCode& closed, const data::PeriodCode& opened,
                data::Tables& closed_rows) {
  std::vector<const char*> in_memory, stored;
  for (const char* base : {"saldo", "nach", kPayments.data()})
    (HoldsDoubles(q, closed.Table(base), "SUMMA") ? in_memory : stored).push_back(base);
  // The rows in memory are added up on a thread of their own while the connection reads the new month.
  std::future<Sums> adding = std::async(std::launch::async, [&closed_rows, &in_memory] {
    Sums sums;
    for (const char* base : in_memory) AddRowsInMemory(MonthTable(closed_rows, base), base == kPayments, sums);
    return sums;
  });
  Sums opening;
  AddStoredRows(q, opened.Table("saldo"), false, opening);
  Sums closing = adding.get();
  for (const char* base : stored) AddStoredRows(q, closed.Table(base), base == kPayments, closing);
  for (const auto& [account, sum] : opening) closing.try_emplace(account);

  // In the order of the accounts' ids, so that the accounts named and their totals do not depend on how
  // the rows were stored.
  std::map<std::string, long long> differing;  // the closing kopecks of each account that differs
  long long closing_total = 0, opening_total = 0;
  for (const auto& [account, sum] : closing) {
    const auto opened_sum = opening.find(account);
    const long long was = sum.Kopecks(), is = opened_sum == opening.end() ? 0 : opened_sum->second.Kopecks();
    closing_total += was;
    opening_total += is;
    if (was != is) differing.emplace(account, was);
  }
  if (differing.empty()) return;
  const std::map<std::string, std::string> numbers = AccountNumbers(closed_rows.KartMemTable);
  std::string accounts;
  size_t named = 0;
  for (const auto& [account, was] : differing) {
    if (++named > kAccountsNamed) break;
    const auto opened_sum = opening.find(account);
    const long long is = opened_sum == opening.end() ? 0 : opened_sum->second.Kopecks();
    const auto number = numbers.find(account);
    accounts += (accounts.empty() ? "" : ", ") + (number == numbers.end() ? account : number->second) + " (сальдо " +
                Money(was) + ", входящее " + Money(is) + ")";
  }
  if (differing.size() > kAccountsNamed)
    accounts += " и ещё " + std::to_string(differing.size() - kAccountsNamed);
  throw std::runtime_error("Входящее сальдо нового месяца не сходится с сальдо на конец месяца по лицевым счетам " +
                           accounts + ". Всего сальдо " + Money(closing_total) + ", входящее " + Money(opening_total));
}

}  // namespace tv::worker

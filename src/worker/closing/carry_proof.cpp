#include "worker/closing/carry_proof.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/workstation_format.h"
#include "worker/closing/closing_sum.h"
#include "worker/closing/closing_write_order.h"

namespace tv::worker {

namespace {

// Enough accounts to find the fault by; the count tells how many more there are.
constexpr size_t kAccountsNamed = 10;

std::string Money(long long kopecks) { return os::FormatMoney(static_cast<double>(kopecks) / 100); }

// Adds each account's sum of a table's amounts to its total, with the sign given.
void AddSums(sql::Query& q, const std::string& table, bool subtract, std::map<std::string, ClosingSum>& totals) {
  for (const auto& row : q.Select({"select id, sum(summa) from " + table + " group by id", {}}).rows) {
    if (row.at(0).IsNull()) continue;
    ClosingSum& sum = totals[std::string(EngineText(row.at(0).AsText()))];
    const double amount = row.at(1).AsNumber().value_or(0);
    if (subtract)
      sum.Subtract(amount);
    else
      sum.Add(amount);
  }
}

}  // namespace

void ProveCarry(sql::Query& q, const data::PeriodCode& closed, const data::PeriodCode& opened) {
  std::map<std::string, ClosingSum> closing, opening;
  AddSums(q, closed.Table("saldo"), false, closing);
  AddSums(q, closed.Table("nach"), false, closing);
  AddSums(q, closed.Table("plat"), true, closing);
  AddSums(q, opened.Table("saldo"), false, opening);
  for (const auto& [account, sum] : opening) closing.try_emplace(account);
  // The operator knows an account by its number; an id without an account row is named as it is.
  std::map<std::string, std::string> numbers;
  for (const auto& row : q.Select({"select id, kod from " + closed.Table("kart"), {}}).rows)
    if (!row.at(0).IsNull() && !row.at(1).IsNull() && !row.at(1).AsText().empty())
      numbers.try_emplace(std::string(EngineText(row.at(0).AsText())), row.at(1).AsText());

  std::vector<std::string> named;
  size_t differing = 0;
  long long closing_total = 0, opening_total = 0;
  for (const auto& [account, sum] : closing) {
    const auto opened_sum = opening.find(account);
    const long long was = sum.Kopecks(), is = opened_sum == opening.end() ? 0 : opened_sum->second.Kopecks();
    closing_total += was;
    opening_total += is;
    if (was == is) continue;
    if (++differing <= kAccountsNamed)
      named.push_back((numbers.contains(account) ? numbers.at(account) : account) + " (сальдо " + Money(was) + ", входящее " + Money(is) + ")");
  }
  if (differing == 0) return;
  std::string accounts;
  for (const std::string& line : named) accounts += (accounts.empty() ? "" : ", ") + line;
  if (differing > named.size()) accounts += " и ещё " + std::to_string(differing - named.size());
  throw std::runtime_error("Входящее сальдо нового месяца не сходится с сальдо на конец месяца по лицевым счетам " +
                           accounts + ". Всего сальдо " + Money(closing_total) + ", входящее " + Money(opening_total));
}

}  // namespace tv::worker

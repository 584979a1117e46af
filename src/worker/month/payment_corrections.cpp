/*
 * Pairs changed payment lines with stored payments of the same account and day, comparing amounts
 * in whole kopecks. Lines posted before first use up their matching stored amounts. Each new line
 * with no exact match takes the first stored amount still left, which is then removed.
 */
#include "worker/month/payment_corrections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/os/workstation_format.h"

namespace tv::worker {

std::vector<std::optional<double>> PossibleCorrections(const std::vector<PaymentLine>& lines,
                                                       const std::vector<StoredPayment>& stored) {
  std::vector<std::optional<double>> out(lines.size());
  // With no line posted before, every entry stays empty.
  if (std::none_of(lines.begin(), lines.end(), [](const PaymentLine& l) { return l.posted_before; })) return out;
  // Whole kopecks, so that 150,5 and 150,50 are one amount.
  const auto kopecks = [](double amount) { return std::llround(amount * 100); };
  std::map<std::pair<std::string, std::string>, std::vector<long long>> left;  // account and day -> amounts
  for (const StoredPayment& s : stored) left[{s.account_id, s.date}].push_back(kopecks(s.amount));
  const auto take = [](std::vector<long long>& amounts, long long amount) {
    const auto it = std::find(amounts.begin(), amounts.end(), amount);
    if (it == amounts.end()) return false;
    amounts.erase(it);
    return true;
  };
  // The payments this file gives again unchanged are accounted for first, wherever their lines stand.
  for (const PaymentLine& l : lines)
    if (l.posted_before) take(left[{l.account_id, l.date}], kopecks(l.amount));
  for (size_t i = 0; i < lines.size(); ++i) {
    const PaymentLine& l = lines[i];
    if (l.posted_before) continue;
    std::vector<long long>& amounts = left[{l.account_id, l.date}];
    // An exact match is a plain repeat; an empty list leaves nothing the line could correct.
    if (take(amounts, kopecks(l.amount)) || amounts.empty()) continue;
    // Stored 15050 and a new line of 16050 give 150.5; removing it keeps a second changed line
    // from pairing with the same payment.
    out[i] = static_cast<double>(amounts.front()) / 100;
    amounts.erase(amounts.begin());
  }
  return out;
}

std::string PossibleCorrectionText(const std::string& payment, double stored) {
  return payment + " может исправлять внесенную раньше оплату " + os::FormatMoney(stored) +
         ": не внесена, исправьте оплату на карточке лицевого счета";
}

}  // namespace tv::worker

#pragma once
// A file of payments delivered again with one amount changed: the changed line is new by its values, yet
// it may well correct a payment the earlier delivery posted. Posted beside it, the account would have paid
// twice; so such a line is named with both amounts and not posted, and the operator puts the payment right
// on the account's card, where its balance and receipt are.

#include <optional>
#include <string>
#include <vector>

namespace tv::worker {

struct PaymentLine {
  std::string account_id, date;  // ID of kart, dd.mm.yyyy
  double amount = 0;
  bool posted_before = false;  // the same line was posted from an earlier file
};

struct StoredPayment {
  std::string account_id, date;
  double amount = 0;
};

// For each line, the amount of the stored payment it may correct: a payment of the same account and day,
// posted by this kind of file and not given again unchanged by this file's lines posted before, with
// another amount. Nothing for every line of a file none of whose lines was posted before: that is a
// delivery of its own, and its payments post as they come.
std::vector<std::optional<double>> PossibleCorrections(const std::vector<PaymentLine>& lines,
                                                       const std::vector<StoredPayment>& stored);

// payment: "оплата 160,50 от 05.12.2026" as the file gives it. Gives "оплата 160,50 от 05.12.2026 может
// исправлять внесенную раньше оплату 150,50: не внесена, исправьте оплату на карточке лицевого счета".
std::string PossibleCorrectionText(const std::string& payment, double stored);

}  // namespace tv::worker

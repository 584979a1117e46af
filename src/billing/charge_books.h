#pragma once
// The month's norms and tariffs by code, and the names of charge kinds and payment kinds, read once
// from their in-memory tables for a run (or a whole pass over the accounts). Codes match exactly; kind
// names are found without regard to letter case. The first row of a code wins, as a search from the
// top of the table finds it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/tables.h"

namespace tv::billing {

// A date held as text: none (empty), a day, or a text that is no date.
struct TextDate {
  std::string text;
  std::optional<double> serial;  // the day at 00:00 when the text is a date
  bool Empty() const { return text.empty(); }
  static TextDate Read(std::string text);
};

struct Norm {
  std::string kod, id_tarf, tip;
  double norm = 0;
  TextDate dn, dk;  // validity
};

class ChargeBooks {
 public:
  // Norms from udobMemTable, tariffs from tarifMemTable (the rows they show).
  static ChargeBooks Read(data::Tables& t);
  // Also the charge-kind and payment-kind names, which only the card's balance block shows.
  static ChargeBooks ReadWithNames(data::Tables& t);

  // Books made from rows held elsewhere (the demo generator's reference books); the first of a code wins.
  void AddNorm(Norm norm) { norms_.try_emplace(norm.kod, std::move(norm)); }
  void AddTariff(std::string kod, double tarif) { tariffs_.try_emplace(std::move(kod), tarif); }

  const Norm* FindNorm(std::string_view kod) const;
  std::optional<double> FindTariff(std::string_view kod) const;
  std::optional<std::string> ChargeKindName(std::string_view id) const;
  std::optional<std::string> PaymentKindName(std::string_view kod) const;

 private:
  std::unordered_map<std::string, Norm> norms_;
  std::unordered_map<std::string, double> tariffs_;
  std::unordered_map<std::string, std::string> kinds_, payment_kinds_;  // folded key -> name
};

}  // namespace tv::billing

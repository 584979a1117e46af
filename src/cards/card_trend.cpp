/*
 * Parses a twelve-value, comma-separated history and reduces it to one trend number: half of each
 * month's change, summed, with the sign set by each pair's sum.
 */
#include "cards/card_trend.h"

#include <stdexcept>
#include <vector>

#include "platform/value/value.h"

namespace tv::cards {

namespace {

constexpr int kMonths = 12;

std::vector<double> Months(std::string_view graf) {
  std::vector<double> values;
  for (int i = 0; i < kMonths; ++i) {
    const size_t comma = graf.find(',');
    const std::string_view piece = graf.substr(0, comma);
    const std::optional<double> v = ParseDecimal(piece);
    if (!v) throw std::runtime_error("История потребления: \"" + std::string(piece) + "\" не является числом");
    values.push_back(*v);
    graf.remove_prefix(comma == std::string_view::npos ? graf.size() : comma + 1);
  }
  return values;
}

}  // namespace

double ConsumptionTrend(std::string_view graf) {
  const std::vector<double> v = Months(graf);
  double n = 0, p = v[0];
  for (int k = 1; k < kMonths; ++k) {
    const double next = v[static_cast<size_t>(k)];
    const double d = (next - p) / 2;
    // next - d equals (next + p) / 2, so a pair summing above zero adds half its change and any
    // other pair subtracts it: 10 then 20 adds 5.
    n += next - d > 0 ? d : -d;
    p = next;
  }
  return n;
}

}  // namespace tv::cards

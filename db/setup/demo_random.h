#pragma once
// The generator's only source of chance: the same seed gives the same demo data on every machine, so the
// draws avoid the standard distributions, whose results differ between library implementations.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tv::dbsetup {

class DemoRandom {
 public:
  explicit DemoRandom(std::uint64_t seed) : engine_(seed) {}

  // A whole number in [lo, hi].
  int Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // A number in [lo, hi).
  double Real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Real(0, 1) < p; }
  // Index of a weighted choice.
  size_t Weighted(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double x = Real(0, total);
    for (size_t i = 0; i < weights.size(); ++i) {
      if (x < weights[i]) return i;
      x -= weights[i];
    }
    return weights.size() - 1;
  }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  // A string of n decimal digits.
  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Int(0, 9));
    return s;
  }

 private:
  std::mt19937_64 engine_;
};

// n digits that look random but differ for every serial below 10^n (7919 is prime to 10^n), for
// numbers that must not repeat: meter numbers, taxpayer numbers.
inline std::string SerialDigits(long long serial, int n) {
  long long modulus = 1;
  for (int i = 0; i < n; ++i) modulus *= 10;
  long long v = (serial % modulus) * 7919 % modulus;
  std::string s(static_cast<size_t>(n), '0');
  for (int i = n - 1; i >= 0; --i, v /= 10) s[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
  return s;
}

}  // namespace tv::dbsetup

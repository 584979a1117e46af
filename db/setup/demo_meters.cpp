#include "setup/demo_meters.h"

#include <cmath>

namespace tv::dbsetup {

namespace {

enum class Verification { Valid, Overdue, DueThisMonth };

// A whole day's drift is enough: dates are kept as days.
Day Clamp(Day d, Day lo, Day hi) { return d < lo ? lo : d > hi ? hi : d; }

double ChanceOfMeter(const Account& a) {
  if (a.legal) return 0.9;
  if (a.services.front().norm == "4") return 0;  // a street standpipe has no meter
  return a.flat.empty() ? 0.55 : 0.75;
}

}  // namespace

void EquipMeters(Account& a, const DemoMonth& month, long long& serial, DemoRandom& random) {
  if (!random.Chance(ChanceOfMeter(a))) return;
  const bool garden = [&] {
    for (const Service& s : a.services)
      if (s.norm == "5") return true;
    return false;
  }();
  const int count = garden && random.Chance(0.3) ? 2 : 1;
  // Both meters of an account share their state, so that the account's valid-meter flag is the same
  // whichever of its services the charge computation looks at last.
  const Verification state = static_cast<Verification>(random.Weighted({87, 10, 3}));
  const bool read_this_month = state == Verification::Valid && random.Chance(0.85);
  const Day earliest_install = std::max(a.opened, MakeDay(2012, 1, 1));
  const Day before_month = month.first - std::chrono::days{1};
  for (int m = 1; m <= count; ++m) {
    Meter meter;
    const long long this_serial = serial++;
    meter.key = DayText(month.first) + std::to_string(this_serial);
    meter.link = std::to_string(m);
    const bool watering = m == 2;
    meter.kind = a.legal ? 3 : watering ? 2 : 1;
    meter.model = a.legal ? random.Pick(std::vector<int>{5, 7}) : random.Int(1, 6);
    meter.place = a.legal          ? random.Pick(std::vector<int>{4, 5, 6})
                  : watering       ? 7
                  : a.flat.empty() ? random.Pick(std::vector<int>{1, 4, 5})
                                   : random.Pick(std::vector<int>{1, 2, 3});
    switch (state) {
      case Verification::Valid:
        // Installed (or last verified) up to six years ago; valid until after the month.
        meter.installed =
            Clamp(month.first - std::chrono::days{random.Int(30, 6 * 365 - 40)}, earliest_install, before_month);
        meter.verified_until =
            std::max(meter.installed + std::chrono::days{6 * 365}, month.last + std::chrono::days{random.Int(20, 400)});
        break;
      case Verification::Overdue:
        meter.verified_until = month.first - std::chrono::days{random.Int(1, 700)};
        meter.installed = meter.verified_until - std::chrono::days{6 * 365};
        break;
      case Verification::DueThisMonth:
        meter.verified_until = month.first + std::chrono::days{random.Int(0, month.days - 1)};
        meter.installed = meter.verified_until - std::chrono::days{6 * 365};
        break;
    }
    if (meter.installed < a.opened) meter.installed = std::min(a.opened, before_month);
    const double per_month = a.legal    ? random.Real(5, 80)
                             : watering ? random.Real(3, 15)
                                        : std::max(1, a.residents) * random.Real(2.0, 4.5);
    const int months_in_service = std::max(1, DaysBetween(meter.installed, month.first) / 30);
    meter.previous = std::lround(per_month * months_in_service * random.Real(0.8, 1.1));
    if (read_this_month) {
      meter.current = meter.previous + std::max(1L, std::lround(per_month * random.Real(0.7, 1.3)));
      meter.reading_date = month.first + std::chrono::days{random.Int(0, DaysBetween(month.first, month.today))};
    } else {
      // No reading this month: the last one was taken months ago (a verification overdue accepts none).
      meter.current = meter.previous;
      meter.reading_date = Clamp(AddMonths(month.first, -random.Int(1, 5)) + std::chrono::days{random.Int(0, 27)},
                                 meter.installed, before_month);
    }
    meter.number = SerialDigits(this_serial, 8);
    meter.seal = "П" + random.Digits(6);
    if (random.Chance(0.4)) meter.state_number = random.Digits(12);
    a.meters.push_back(meter);
  }
  for (Service& s : a.services) s.meter_link = s.norm == "5" ? (count == 2 ? "2" : "") : "1";
}

}  // namespace tv::dbsetup

/*
 * Builds the act set's per-month values from an account's rows and holds the tax arithmetic the
 * documents print. ActMonths walks each month's charge rows and names each kind. It finds the
 * kind's tariff through Tariff and derives the rate with TariffRate. The whole set is refused with
 * ActRefusal at the first charge it cannot price. Meter rows follow, with their readings parsed by
 * Reading. ActCharge's Tax, Untaxed and Price then derive the printed amounts from the stored sum,
 * the price with tax and the rate.
 */
#include "panels/act_set.h"

#include <cmath>
#include <optional>

#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "platform/os/decimal_round.h"

namespace tv::panels {

using std::chrono::year_month_day;

std::string MonthTitle(const data::PeriodCode& m) {
  return os::FormatDateTime("mmmm yyyy", year_month_day{std::chrono::year(m.Year()),
                                                       std::chrono::month(static_cast<unsigned>(m.Month())),
                                                       std::chrono::day(1)});
}

namespace {

using cards::ColumnText;

// The prices of the tariff the kind's charge was computed at, or none: the charge takes the tariff of the
// norm of the kind's last service whose norm is in the book (a kind's first service may be another norm's,
// at another price).
struct Prices {
  double tnds, tarif;  // before tax and with it
};
// Every service row of the kind is scanned, and tariff is overwritten at each match, so the last
// row whose norm resolves to an id_tarf wins. A row whose norm the book lacks leaves the earlier
// result standing. Prices come back only when both tariff columns resolve and parse.
std::optional<Prices> Tariff(data::AccountMonth& m, const std::string& kind) {
  std::optional<std::string> tariff;
  {
    MemTable& services = m.kart_u;
    auto hold = services.Hold();
    for (services.First(); !services.Eof(); services.Next()) {
      if (ColumnText(services, "pr_nach") != kind) continue;
      if (auto norms = cards::ReferenceName(m.udob, "kod", ColumnText(services, "kod_ud"), "id_tarf")) tariff = norms;
    }
  }
  if (!tariff) return std::nullopt;
  const auto tnds = cards::ReferenceName(m.tarif, "kod", *tariff, "tnds");
  const auto tarif = cards::ReferenceName(m.tarif, "kod", *tariff, "tarif");
  if (!tnds || !tarif) return std::nullopt;
  const auto before = ParseDecimal(*tnds), with = ParseDecimal(*tarif);
  if (!before || !with) return std::nullopt;
  return Prices{*before, *with};
}

// A reading that does not parse refuses the whole set. The message names the month and the text as
// it stands, so no document carries a made-up value.
double Reading(const data::PeriodCode& month, const std::string& text) {
  const auto value = ParseDecimal(text);
  if (!value)
    throw ActRefusal("Показание \"" + text + "\" за " + MonthTitle(month) +
                     " не является числом: акт и счет не напечатаны");
  return *value;
}

}  // namespace

// Summa 120 at rate 20 gives 120*20/120 = 20.00. A zero rate gives no tax without dividing.
double ActCharge::Tax() const { return rate == 0 ? 0 : os::Round(summa * rate / (100 + rate), 2); }

// The rounded tax is subtracted here, rather than rounding summa*100/(100+rate) on its own. With
// summa 120 at 20 the result is 100.00, and the two parts add back to the charge.
double ActCharge::Untaxed() const { return os::Round(summa - Tax(), 2); }

// Tarif 54.46 at rate 20 gives 54.46*100/120, about 45.383. The result is left unrounded here.
double ActCharge::Price() const { return rate == 0 ? tarif : tarif * 100 / (100 + rate); }

std::optional<double> TariffRate(double tnds, double tarif) {
  const double before = os::Round(tnds, 2), with = os::Round(tarif, 2);
  if (with == before) return 0.0;
  // Equal prices are handled first, so a pair of zeros gives rate 0 instead of falling into the
  // before <= 0 refusal.
  if (before <= 0 || with < before) return std::nullopt;
  const double exact = (with - before) / before * 100;
  const double whole = std::round(exact);
  // A whole rate wins when it reproduces the price with tax to the kopeck, because a percentage
  // taken from two rounded prices seldom comes out whole. For 45.38 and 54.46, exact is 20.0088…,
  // whole is 20, and 45.38*120/100 = 54.456 rounds to 54.46, so the result is 20.
  if (whole >= 1 && os::Round(before * (100 + whole) / 100, 2) == with) return whole;
  const double rate = os::Round(exact, 2);
  // Unequal prices whose rate rounds to 0 are refused, since 0 would read as untaxed. For example,
  // 1000.00 and 1000.01 give 0.001 %.
  if (rate == 0) return std::nullopt;
  return rate;
}

std::string RateText(double rate) {
  if (rate == 0) return "без НДС";
  // A whole rate prints without decimals (20 as 20%); any other rate prints with two places.
  return os::FormatFloat(rate == std::round(rate) ? "0" : "0.00", rate) + "%";
}

year_month_day ActDocumentDate(const data::PeriodCode& selected, os::DateTime now) {
  const std::chrono::year_month_day_last last{
      std::chrono::year(selected.Year()),
      std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(selected.Month())))};
  // Now is floored to a whole day, so the comparison is by calendar day. On the month's last day
  // itself, today is returned, and it is that same day.
  const year_month_day today{std::chrono::floor<std::chrono::days>(now)};
  // Later than the month's last moment: the month's last day; the same day or earlier: today.
  return std::chrono::local_days(year_month_day(last)) < std::chrono::local_days(today) ? year_month_day(last) : today;
}

// Months keep the order they are given in. Each charge row becomes its own ActCharge and nothing
// is merged.
std::vector<ActMonth> ActMonths(const data::AccountMonths& months, MemTable& kinds, MemTable& meter_kinds) {
  std::vector<ActMonth> set;
  for (const auto& m : months) {
    ActMonth month{m->month, {}, {}};
    MemTable& nach = m->nach;
    for (nach.First(); !nach.Eof(); nach.Next()) {
      const std::string kind = ColumnText(nach, "pr_nach");
      const std::string name = cards::ReferenceName(kinds, "id", kind).value_or("");
      // When the book has no name for the kind, the message falls back to the kind's code, so the
      // operator still sees which kind failed.
      const std::string named = "за " + MonthTitle(m->month) + " для вида начисления \"" + (name.empty() ? kind : name) + "\"";
      const auto prices = Tariff(*m, kind);
      if (!prices) throw ActRefusal("Нет тарифа " + named + ": акт и счет не напечатаны");
      const auto rate = TariffRate(prices->tnds, prices->tarif);
      if (!rate)
        throw ActRefusal("Цены тарифа " + named + " без НДС " + os::FormatMoney(prices->tnds) + " и с НДС " +
                         os::FormatMoney(prices->tarif) + " не дают ставки НДС: акт и счет не напечатаны");
      month.charges.push_back(
          {name, nach.FieldByName("kol").AsFloat(), nach.FieldByName("summa").AsFloat(), prices->tarif, *rate});
    }
    MemTable& counts = m->counts;
    // Meter rows need no tariff. An unknown meter kind only leaves the kind empty, but either
    // reading failing to parse refuses the set.
    for (counts.First(); !counts.Eof(); counts.Next())
      month.meters.push_back({cards::ReferenceName(meter_kinds, "id", ColumnText(counts, "pr_count"), "prib").value_or(""),
                              ColumnText(counts, "vm_dk"), ColumnText(counts, "data_pokk"),
                              Reading(m->month, ColumnText(counts, "vm_pokn")), Reading(m->month, ColumnText(counts, "vm_pokk"))});
    set.push_back(std::move(month));
  }
  return set;
}

}  // namespace tv::panels

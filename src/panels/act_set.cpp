#include "panels/act_set.h"

#include <optional>

#include "cards/panel_fields.h"
#include "cards/reference_name.h"

namespace tv::panels {

using std::chrono::year_month_day;

std::string MonthTitle(const data::PeriodCode& m) {
  return os::FormatDateTime("mmmm yyyy", year_month_day{std::chrono::year(m.Year()),
                                                       std::chrono::month(static_cast<unsigned>(m.Month())),
                                                       std::chrono::day(1)});
}

namespace {

using cards::ColumnText;

// The price without tax the kind's charge was computed at, or none: the charge takes the tariff of the
// norm of the kind's last service whose norm is in the book (a kind's first service may be another
// norm's, at another price).
std::optional<double> Tariff(data::AccountMonth& m, const std::string& kind) {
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
  const auto price = cards::ReferenceName(m.tarif, "kod", *tariff, "tnds");
  if (!price) return std::nullopt;
  return ParseDecimal(*price);
}

double Reading(const data::PeriodCode& month, const std::string& text) {
  const auto value = ParseDecimal(text);
  if (!value)
    throw ActRefusal("Показание \"" + text + "\" за " + MonthTitle(month) +
                     " не является числом: акт и счет не напечатаны");
  return *value;
}

}  // namespace

year_month_day ActDocumentDate(const data::PeriodCode& selected, os::DateTime now) {
  const std::chrono::year_month_day_last last{
      std::chrono::year(selected.Year()),
      std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(selected.Month())))};
  const year_month_day today{std::chrono::floor<std::chrono::days>(now)};
  // Later than the month's last moment: the month's last day; the same day or earlier: today.
  return std::chrono::local_days(year_month_day(last)) < std::chrono::local_days(today) ? year_month_day(last) : today;
}

std::vector<ActMonth> ActMonths(const data::AccountMonths& months, MemTable& kinds, MemTable& meter_kinds) {
  std::vector<ActMonth> set;
  for (const auto& m : months) {
    ActMonth month{m->month, {}, {}};
    MemTable& nach = m->nach;
    for (nach.First(); !nach.Eof(); nach.Next()) {
      const std::string kind = ColumnText(nach, "pr_nach");
      const std::string name = cards::ReferenceName(kinds, "id", kind).value_or("");
      const auto tnds = Tariff(*m, kind);
      if (!tnds)
        throw ActRefusal("Нет тарифа за " + MonthTitle(m->month) + " для вида начисления \"" +
                         (name.empty() ? kind : name) + "\": акт и счет не напечатаны");
      month.charges.push_back({name, nach.FieldByName("kol").AsFloat(), nach.FieldByName("summa").AsFloat(), *tnds});
    }
    MemTable& counts = m->counts;
    for (counts.First(); !counts.Eof(); counts.Next())
      month.meters.push_back({cards::ReferenceName(meter_kinds, "id", ColumnText(counts, "pr_count"), "prib").value_or(""),
                              ColumnText(counts, "vm_dk"), ColumnText(counts, "data_pokk"),
                              Reading(m->month, ColumnText(counts, "vm_pokn")), Reading(m->month, ColumnText(counts, "vm_pokk"))});
    set.push_back(std::move(month));
  }
  return set;
}

}  // namespace tv::panels

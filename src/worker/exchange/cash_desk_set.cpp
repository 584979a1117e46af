/*
 * Writes the cash desk's dBase files (ls, counters, countval, saldo, tcalc and usl) into a folder
 * from the job's copy of a month. The filters of the seven tables are cleared first, so that
 * MonthGroups can index each table's rows by Kart position. The pass over Kart writes ls.dbf and
 * keeps the positions of the accounts whose np is "1" or "30". The later passes write only for
 * those positions: meters through the first exported account of their ID, and balances, charges
 * and services through the groups. The counts of accounts and meters come back with notes on
 * values that do not read.
 */
#include "worker/exchange/cash_desk_set.h"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "billing/row_reader.h"
#include "platform/dbf/dbf_file.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

constexpr const char* kOrganisation = "2";
constexpr const char* kMeterModel = "СГВ-15";
constexpr const char* kMeterDigits = "5";
constexpr const char* kSewerage = "2";
constexpr const char* kWater = "1";

std::string T(std::string_view s) { return std::string(text::Trim(s)); }

bool IsExportedSettlement(const std::string& np) { return np == "1" || np == "30"; }

// A house number kept as a number, written as the operators typed it: 12, not 12.0.
std::string WholeText(double v) {
  // A tolerance of 1e-9 counts 12.0000000001 as whole and writes "12". 12.5 is written as "12.50".
  return std::fabs(v - std::round(v)) < 1e-9 ? std::to_string(std::llround(v)) : os::FormatFloat("0.00", v, '.');
}

// A comma is read as a decimal point, and any exception from ReadDecimal becomes no value.
std::optional<double> Number(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  try {
    return billing::ReadDecimal(T(text), "");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A date kept as text, as dd.mm.yyyy; nothing when it does not read as one.
std::optional<std::string> DateText(const std::string& text) {
  const auto d = os::ParseShortDate(T(text));
  if (!d) return std::nullopt;
  return os::FormatShortDate(*d);
}

// The first value of each key (the first row of a code wins, as a lookup finds it).
std::unordered_map<std::string, std::string> FirstOf(MemTable& table, std::string_view key, std::string_view value) {
  // Keys and values are trimmed, and try_emplace keeps the first row of each key.
  std::unordered_map<std::string, std::string> out;
  auto hold = table.Hold();
  const billing::RowReader r(table, {key, value});
  for (int rec = 1; rec <= r.Count(); ++rec) out.try_emplace(T(r.Text(rec, 0)), T(r.Text(rec, 1)));
  return out;
}

}  // namespace

CashDeskCounts WriteCashDeskSet(data::Tables& month, const CashDeskInput& input, const std::filesystem::path& folder) {
  CashDeskCounts out;
  // "01.MM.YYYY" of the month before the work month, as text and as a date.
  const std::string m = (input.is_work_month ? input.month.Previous() : input.month).FirstDay();
  for (MemTable* t : {&month.KartMemTable, &month.kart_uMemTable, &month.countsMemTable, &month.saldoMemTable,
                      &month.nachMemTable, &month.udobMemTable, &month.tarifMemTable})
    t->SetFiltered(false);
  // Index a is Kart record a + 1, and every pass below turns a position back into a record that
  // way.
  const MonthGroups groups(month, {"nach", "saldo", "kart_u"});
  auto hold_kart = month.KartMemTable.Hold();
  const billing::RowReader k(month.KartMemTable, {"id", "kod", "np", "npi", "name", "uli", "domi", "dom", "korp",
                                                  "kvi", "kv", "k_chel", "data_op", "saldo"});

  // ls: the exported accounts, in address order. Their places in the copy serve the other tables.
  std::vector<size_t> exported;
  std::unordered_map<std::string, size_t> exported_by_id;  // the first account of an ID
  {
    dbf::TableAppender ls(folder / "ls.dbf");
    std::unordered_set<std::string> seen_ids;
    for (int rec = 1; rec <= k.Count(); ++rec) {
      const std::string np = T(k.Text(rec, 2));
      const std::string id = T(k.Text(rec, 0));
      // The ID is marked seen before the settlement check. So when an ID's first Kart row is not
      // exported, a later exported row of that ID does not enter exported_by_id, and its meters
      // are not written.
      const bool first_of_id = seen_ids.insert(id).second;
      if (!IsExportedSettlement(np)) continue;
      const size_t a = static_cast<size_t>(rec - 1);
      exported.push_back(a);
      if (first_of_id) exported_by_id.emplace(id, a);
      const std::string residents = T(k.Text(rec, 11));
      ls.Append();
      ls.Set("org_cd", kOrganisation);
      ls.Set("ncity", T(k.Text(rec, 3)));
      ls.Set("fio", T(k.Text(rec, 4)));
      ls.Set("nstreet", T(k.Text(rec, 5)));
      ls.Set("cd_dep", np);
      ls.Set("index", input.postal_index);
      ls.Set("cdhouse", WholeText(k.Number(rec, 6)));
      ls.Set("nhouse", T(k.Text(rec, 7)) + T(k.Text(rec, 8)));
      // thouse is 1 when the kvi number is 0, and 0 otherwise.
      ls.Set("thouse", k.Number(rec, 9) == 0 ? 1.0 : 0.0);
      ls.Set("num_kv", T(k.Text(rec, 10)));
      ls.Set("ls", T(k.Text(rec, 1)));
      ls.Set("cd_serv", kWater);
      // Both prop and jil take the trimmed k_chel text.
      ls.Set("prop", residents);
      ls.Set("jil", residents);
      ls.Set("month", m);
    }
    ls.Close();
  }
  out.accounts = static_cast<int>(exported.size());

  auto hold_nach = month.nachMemTable.Hold();
  const billing::RowReader nach(month.nachMemTable, {"pr_nach", "summa", "kol"});
  // "2" with a sewerage charge, "1" with charges of water only, nothing without charges.
  auto charge_service = [&](size_t a) -> std::string {
    const auto rows = groups.Rows("nach", a);
    if (rows.empty()) return {};
    for (int rec : rows)
      if (T(nach.Text(rec, 0)) == kSewerage) return kSewerage;
    return kWater;
  };

  // counters and countval: the meters of the exported accounts, in the month's meter order.
  {
    auto hold = month.countsMemTable.Hold();
    const billing::RowReader c(month.countsMemTable,
                               {"id", "vm_dn", "vm_dk", "vm_nomer", "vm_plomba", "vm_pokk"});
    dbf::TableAppender counters(folder / "counters.dbf");
    dbf::TableAppender countval(folder / "countval.dbf");
    for (int rec = 1; rec <= c.Count(); ++rec) {
      // Counts rows are matched by trimmed ID, so the meters of accounts that are not exported are
      // left out.
      const auto owner = exported_by_id.find(T(c.Text(rec, 0)));
      if (owner == exported_by_id.end()) continue;
      const size_t a = owner->second;
      const std::string kod = T(k.Text(static_cast<int>(a) + 1, 1));
      const std::optional<std::string> installed = DateText(c.Text(rec, 1));
      const std::optional<std::string> due = DateText(c.Text(rec, 2));
      // A blank date is written empty with no note. A non-blank date that does not read is written
      // empty and noted.
      if (!installed && !T(c.Text(rec, 1)).empty())
        out.notes.push_back("Лицевой счет " + kod + ": дата установки прибора \"" + T(c.Text(rec, 1)) + "\" не читается");
      if (!due && !T(c.Text(rec, 2)).empty())
        out.notes.push_back("Лицевой счет " + kod + ": дата поверки прибора \"" + T(c.Text(rec, 2)) + "\" не читается");
      const std::string service = charge_service(a);
      counters.Append();
      counters.Set("org_cd", kOrganisation);
      counters.Set("ls", kod);
      counters.Set("cd_count", 1.0);
      counters.Set("sdate", installed.value_or(""));
      counters.Set("edate", due.value_or(""));
      counters.Set("serial", T(c.Text(rec, 3)));
      counters.Set("model", kMeterModel);
      counters.Set("digit", kMeterDigits);
      counters.Set("plomb_n", T(c.Text(rec, 4)));
      counters.Set("plomb_d", installed.value_or(""));
      counters.Set("check", due.value_or(""));
      counters.Set("trans", 1.0);
      // cd_serv stays unset for an account with no charges.
      if (!service.empty()) counters.Set("cd_serv", service);
      counters.Set("month", m);

      countval.Append();
      countval.Set("org_cd", kOrganisation);
      countval.Set("ls", kod);
      countval.Set("cd_count", 1.0);
      countval.SetDate("date", installed.value_or(""));
      // An unreadable reading leaves value unset and adds a note, but the row is still written and
      // counted.
      if (const std::optional<double> value = Number(c.Text(rec, 5))) {
        countval.Set("value", *value);
      } else {
        out.notes.push_back("Лицевой счет " + kod + ": показания прибора \"" + T(c.Text(rec, 5)) + "\" не читаются");
      }
      countval.Set("type", "2");
      countval.SetDate("month", m);
      ++out.meters;
    }
    counters.Close();
    countval.Close();
  }

  // saldo and tcalc: the month's opening balances, the balance it closed with, and its charges.
  {
    auto hold = month.saldoMemTable.Hold();
    const billing::RowReader s(month.saldoMemTable, {"pr_nach", "summa"});
    dbf::TableAppender saldo(folder / "saldo.dbf");
    dbf::TableAppender tcalc(folder / "tcalc.dbf");
    for (size_t a : exported) {
      const int rec = static_cast<int>(a) + 1;
      const std::string kod = T(k.Text(rec, 1));
      double opening = 0;
      bool sewerage_balance = false;
      // The opening balance sums all of the account's saldo rows. A single kind-2 row sets cd_serv
      // to "2".
      for (int r : groups.Rows("saldo", a)) {
        opening += s.Number(r, 1);
        sewerage_balance = sewerage_balance || T(s.Text(r, 0)) == kSewerage;
      }
      saldo.Append();
      saldo.Set("ls", kod);
      saldo.SetDate("month", m);
      const std::optional<std::string> paid = DateText(k.Text(rec, 12));
      // debt_m falls back to m when data_op is blank or does not read as a date.
      saldo.SetDate("debt_m", paid.value_or(m));
      saldo.Set("org_cd", kOrganisation);
      // Of a month closed since, its final balance is the work month's opening one.
      saldo.Set("sum", input.is_work_month ? opening : k.Number(rec, 13));
      saldo.Set("sum_n", opening);
      saldo.Set("cd_serv", sewerage_balance ? kSewerage : kWater);

      double charged = 0, volume = 0;
      bool sewerage_charge = false;
      // Sums and volumes are added over all of the account's charge rows, whatever their kind.
      for (int r : groups.Rows("nach", a)) {
        charged += nach.Number(r, 1);
        volume += nach.Number(r, 2);
        sewerage_charge = sewerage_charge || T(nach.Text(r, 0)) == kSewerage;
      }
      tcalc.Append();
      tcalc.Set("ls", kod);
      tcalc.SetDate("month", m);
      tcalc.Set("org_cd", kOrganisation);
      tcalc.Set("sum", charged);
      tcalc.Set("volume", volume);
      tcalc.Set("tarif", 0.0);
      tcalc.Set("tip", 2.0);
      tcalc.Set("cd_serv", sewerage_charge ? kSewerage : kWater);
    }
    saldo.Close();
    tcalc.Close();
  }

  // usl: the services of water and sewerage with their names and the sum of their tariffs.
  {
    // A tariff is found in two steps: the norm code gives udob's id_tarf, which gives tarif's
    // value. For example, norm "5" with id_tarf "T1" and a tarif of "12,50" gives 12.5, and a miss
    // at either step gives 0.
    const auto tariff_of_norm = FirstOf(month.udobMemTable, "kod", "id_tarf");
    const auto tariff = FirstOf(month.tarifMemTable, "kod", "tarif");
    auto hold = month.kart_uMemTable.Hold();
    const billing::RowReader u(month.kart_uMemTable, {"pr_nach", "kod_ud"});
    auto name_of = [&](const char* kind) {
      const auto found = input.kind_names.find(kind);
      return found == input.kind_names.end() ? std::string() : found->second;
    };
    auto tariff_of = [&](const std::string& norm) {
      const auto t = tariff_of_norm.find(norm);
      if (t == tariff_of_norm.end()) return 0.0;
      const auto v = tariff.find(t->second);
      return v == tariff.end() ? 0.0 : Number(v->second).value_or(0);
    };
    dbf::TableAppender usl(folder / "usl.dbf");
    for (size_t a : exported) {
      std::optional<std::string> water, sewerage;  // the norm of the first service row of each kind
      for (int r : groups.Rows("kart_u", a)) {
        const std::string kind = T(u.Text(r, 0));
        if (kind == kWater && !water) water = T(u.Text(r, 1));
        if (kind == kSewerage && !sewerage) sewerage = T(u.Text(r, 1));
      }
      std::string name;
      if (water) name = name_of(kWater);
      // With both kinds the name is the water name, a comma, then the sewerage name. With sewerage
      // alone, or an empty water name, no comma is added.
      if (sewerage) name += (name.empty() ? "" : ",") + name_of(kSewerage);
      usl.Append();
      usl.Set("ls", T(k.Text(static_cast<int>(a) + 1, 1)));
      usl.Set("org_cd", kOrganisation);
      usl.Set("ed_iz", "m3");
      usl.SetDate("month", m);
      usl.Set("name", name);
      // Any sewerage row makes cd_serv "2", even alongside water. With neither kind, cd_serv stays
      // unset and the tariff is 0.
      if (sewerage || water) usl.Set("cd_serv", sewerage ? kSewerage : kWater);
      usl.Set("tarif", (water ? tariff_of(*water) : 0.0) + (sewerage ? tariff_of(*sewerage) : 0.0));
    }
    usl.Close();
  }
  return out;
}

}  // namespace tv::worker

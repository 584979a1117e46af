#include "billing/charge_rules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "billing/row_reader.h"
#include "platform/memtable/collation_key.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::billing {

namespace {

constexpr std::string_view kVerificationNote = "Срок поверки прибора учета до ";
constexpr const char* kValidMeters = "д";
constexpr double kMarkThreshold = 500;
constexpr const char* kServiceStart = "дата начала услуги";
constexpr const char* kServiceEnd = "дата окончания услуги";
constexpr const char* kNormStart = "дата начала удобства";
constexpr const char* kNormEnd = "дата окончания удобства";

// A quantity (3 places) or an amount (2) as its double column keeps it: rounded, and bound as the number
// that the rounded text would read as. A value that is no number goes as its text, which the statement
// refuses.
Value Places(double x, int decimals) {
  if (!std::isfinite(x)) return os::FormatFloat(decimals == 3 ? "0.000" : "0.00", x, os::kDecimalPoint);
  return os::Round(x, decimals);
}

// The account's own values the charges read are named as the operator knows them, so that an account
// whose value is none (set before the screens and the loads checked it) is told by the field to correct.
double RequireDate(const TextDate& d, std::string_view field) {
  if (!d.serial) throw std::runtime_error(std::string(field) + " \"" + d.text + "\" не дата");
  return *d.serial;
}

double RequireNumber(std::string_view text, std::string_view field) {
  if (const std::optional<double> x = ParseDecimal(text)) return *x;
  throw std::runtime_error(std::string(field) + " \"" + std::string(text) + "\" не число");
}

int Limit(int days, int dd) { return std::clamp(days, 0, dd); }

// Rows of a kind go where the table's index on pr_nach puts them: after every row whose kind sorts
// before or equal to it.
template <class Row>
void InsertByKind(std::vector<Row>& rows, Row row) {
  if (rows.empty()) {  // nothing to order by: the collation key would be made for no comparison
    rows.push_back(std::move(row));
    return;
  }
  const std::string key = memtable::CollationKey(row.pr_nach);
  auto at = std::find_if(rows.begin(), rows.end(),
                         [&](const Row& r) { return memtable::CollationKey(r.pr_nach) > key; });
  rows.insert(at, std::move(row));
}

class Computation {
 public:
  Computation(AccountRows& rows, const ChargeBooks& books, const ChargeRun& run, ChargeOutcome& out)
      : a_(rows), books_(books), run_(run), b_(run.bounds), out_(out) {}

  void Run() {
    if (b_.dd <= 0) throw std::runtime_error("Не заданы границы месяца для расчёта начислений");
    AddMissingBalances();
    if (run_.display) DropOrphans();
    for (size_t i = 0; i < a_.balances.size(); ++i) ChargeKind(a_.balances[i].pr_nach);
    KeepMeterFlag();
    CloseBalance();
  }

 private:
  void Exec(std::string text, std::vector<Value> params) {
    out_.statements.push_back(sql::Statement{std::move(text), std::move(params)});
  }
  std::string Table(const char* base) const { return run_.month.Table(base); }

  void NoteMissingNorm(const ServiceRow& s) {
    Problem("Лицевой счёт " + a_.kod + ": нет нормы " + s.kod_ud + " для вида начисления " + s.pr_nach + ".");
  }
  void Problem(std::string text) {
    if (std::find(out_.problems.begin(), out_.problems.end(), text) == out_.problems.end())
      out_.problems.push_back(std::move(text));
  }

  bool HasBalance(const std::string& kind) const {
    return std::any_of(a_.balances.begin(), a_.balances.end(), [&](const BalanceRow& b) { return b.pr_nach == kind; });
  }
  bool HasService(const std::string& kind) const {
    return std::any_of(a_.services.begin(), a_.services.end(), [&](const ServiceRow& s) { return s.pr_nach == kind; });
  }

  void AddMissingBalances() {
    for (const ServiceRow& s : a_.services) {
      if (HasBalance(s.pr_nach)) continue;
      const Norm* norm = books_.FindNorm(s.kod_ud);
      if (!norm) NoteMissingNorm(s);
      // The norms' book refuses such a code; one stored before it did stops the account, named.
      if (norm && text::Length(norm->id_tarf) > kBalanceTariffWidth)
        throw std::runtime_error("код тарифа \"" + norm->id_tarf + "\" удобства " + s.kod_ud + " длиннее " +
                                 std::to_string(kBalanceTariffWidth) +
                                 " символов, которые держит строка сальдо: исправьте его в справочнике удобств");
      BalanceRow row{s.pr_nach, norm ? norm->id_tarf : std::string(), 0, 0};
      Exec("INSERT INTO " + Table("saldo") + " (ID, kol, summa, id_tarif, pr_nach) VALUES (?, ?, ?, ?, ?)",
           {a_.id, 0.0, 0.0, row.id_tarif, row.pr_nach});
      out_.added_balances.push_back(row);
      InsertByKind(a_.balances, std::move(row));
    }
  }

  // The charges of a kind whose services are gone go with them; its balance row goes only when it holds
  // nothing, since what was owed or paid on the kind before stays the customer's. Any amount, however
  // small, is money: the statement deletes a row of exactly nothing, whatever memory was read from.
  void DropOrphans() {
    std::set<std::string> charges, balances;
    for (auto it = a_.charges.begin(); it != a_.charges.end();) {
      if (HasService(it->pr_nach)) {
        ++it;
        continue;
      }
      if (charges.insert(it->pr_nach).second)
        Exec("DELETE FROM " + Table("nach") + " WHERE ID=? and pr_nach=?", {a_.id, it->pr_nach});
      it = a_.charges.erase(it);
    }
    for (auto it = a_.balances.begin(); it != a_.balances.end();) {
      if (HasService(it->pr_nach) || it->summa != 0) {
        ++it;
        continue;
      }
      if (balances.insert(it->pr_nach).second)
        Exec("DELETE FROM " + Table("saldo") + " WHERE ID=? and pr_nach=? and coalesce(summa, 0) = 0",
             {a_.id, it->pr_nach});
      it = a_.balances.erase(it);
    }
    out_.dropped_kinds.assign(charges.begin(), charges.end());
    out_.dropped_balance_kinds.assign(balances.begin(), balances.end());
  }

  struct KindTotals {
    double raz = 0, normkub = 0;
    std::vector<std::string> counted;  // meter keys already counted for this kind
  };

  void ChargeKind(const std::string& kind) {
    KindTotals k;
    const Norm* last = nullptr;
    for (const ServiceRow& s : a_.services) {
      if (s.pr_nach != kind) continue;
      const Norm* norm = books_.FindNorm(s.kod_ud);
      if (!norm) {
        NoteMissingNorm(s);
        continue;
      }
      last = norm;
      ServiceStep(s, *norm, k);
    }

    // The price follows the norm of the kind's last service; a norm or tariff that is missing prices at 0.
    KindPrice price{kind, 0, false};
    if (last) {
      if (const std::optional<double> t = books_.FindTariff(last->id_tarf)) {
        price.tarif = *t;
        price.found = true;
      } else {
        Problem("Лицевой счёт " + a_.kod + ": нет тарифа " + last->id_tarf + " для вида начисления " + kind +
                ", начислено по цене 0.");
      }
    }
    out_.prices.push_back(price);
    out_.tarifall += price.tarif;

    const double kol = k.normkub + k.raz;
    // The charge is stored in kopecks: the account's balance is summed from what the table holds, not
    // from a sum the table never sees, or the next pass would find every such balance off by a fraction.
    const double sum = Kopecks(k.normkub * price.tarif + k.raz * price.tarif);
    auto charge = std::find_if(a_.charges.begin(), a_.charges.end(), [&](const ChargeRow& c) { return c.pr_nach == kind; });
    if (charge != a_.charges.end()) {
      // Only a change of the sum in kopecks is written; a new quantity alone is not. Equal sums need no
      // rounding to tell.
      if (charge->summa != sum && !os::SameRounded(charge->summa, sum, 2)) {
        Exec("UPDATE " + Table("nach") + " SET kol=?, summa=? WHERE Id=? and pr_nach=?",
             {Places(kol, 3), Places(sum, 2), a_.id, kind});
        charge->kol = kol;
        charge->summa = sum;
        out_.charge_writes.push_back({kind, kol, sum, charge->rec});
      }
    } else if (HasService(kind)) {
      // A kind kept for its money alone, its services gone, is charged nothing and gets no charge row.
      Exec("INSERT INTO " + Table("nach") + " (ID, kol, summa, pr_nach) VALUES (?, ?, ?, ?)",
           {a_.id, Places(kol, 3), Places(sum, 2), kind});
      out_.charge_writes.push_back({kind, kol, sum, 0});
      InsertByKind(a_.charges, ChargeRow{kind, kol, sum, 0});
    }
    out_.nsals = kol;
  }

  void ServiceStep(const ServiceRow& s, const Norm& norm, KindTotals& k) {
    // The clamped dates live only here: the service rows keep their own.
    TextDate start = TextDate::Read(s.data_n), end = TextDate::Read(s.data_k);
    if (!norm.dk.Empty() && (end.Empty() || RequireDate(norm.dk, kNormEnd) < RequireDate(end, kServiceEnd))) end = norm.dk;
    if (!norm.dn.Empty() && (start.Empty() || RequireDate(start, kServiceStart) < RequireDate(norm.dn, kNormStart)))
      start = norm.dn;
    const int after_end = end.Empty() ? 0 : Limit(RoundDays(b_.dk - RequireDate(end, kServiceEnd)), b_.dd);
    const int before_start = start.Empty() ? 0 : Limit(RoundDays(RequireDate(start, kServiceStart) - b_.dn), b_.dd);

    std::optional<double> koif;
    auto coefficient = [&] {
      if (!koif) koif = RequireNumber(s.koif, "коэффициент услуги");
      return *koif;
    };

    int dnorm = b_.dd;
    auto meter = std::find_if(a_.meters.begin(), a_.meters.end(), [&](const MeterRow& m) { return m.pr_nach == s.prib; });
    if (meter != a_.meters.end()) {
      const double vm_dk = RequireDate(TextDate::Read(meter->vm_dk), "срок поверки прибора учета");
      const double vm_dn = RequireDate(TextDate::Read(meter->vm_dn), "дата установки прибора учета");
      dnorm = std::max(0, RoundDays(b_.dk - vm_dk)) + std::max(0, RoundDays(vm_dn - b_.dn));
      if (std::find(k.counted.begin(), k.counted.end(), meter->ind_cou) == k.counted.end()) {
        if (coefficient() > 0)
          os::AddExact(k.raz,
                       ReadingsQuantity(RequireNumber(meter->vm_pokn, "предыдущие показания прибора учета"),
                                        RequireNumber(meter->vm_pokk, "текущие показания прибора учета")),
                       kQuantityPlaces);
        k.counted.push_back(meter->ind_cou);
      }
      if (b_.dn <= vm_dk && vm_dk <= b_.dk) out_.m2 = std::string(kVerificationNote) + meter->vm_dk + "\n";
      dnorm = std::min(dnorm, b_.dd);
      metered_ = true;
      if (dnorm != 0) all_valid_ = false;
    }

    int active = b_.dd - after_end - before_start;
    if (active > b_.dd || active < 0) active = b_.dd;
    const int norm_days = std::min(active, dnorm);
    const double share = norm.norm / b_.dd * norm_days;
    if (norm.tip == "1")
      k.normkub += share * coefficient() * RequireNumber(a_.k_chel, "количество проживающих");
    else if (norm.tip == "0")
      k.normkub += share * coefficient();
  }

  // The flag says that every meter the account's services use was valid the whole month; it is decided
  // once from all of them, whatever it held before.
  void KeepMeterFlag() {
    if (!metered_) return;
    std::string want;
    if (all_valid_ && a_.vm_pri.empty()) want = kValidMeters;
    else if (!all_valid_ && a_.vm_pri == kValidMeters) want = "";
    else return;
    Exec("UPDATE " + Table("kart") + " SET vm_pri=? WHERE Id=?", {want, a_.id});
    a_.vm_pri = want;
    out_.vm_pri = want;
  }

  void CloseBalance() {
    double charged = 0;
    for (const BalanceRow& b : a_.balances) charged += b.summa;
    for (const ChargeRow& c : a_.charges) charged += c.summa;
    double k = charged;
    std::vector<double> paid;
    for (const PaymentRow& p : a_.payments) {
      k -= p.summa;
      paid.push_back(p.summa);
    }
    out_.kopkart = k;
    if (run_.display) {
      // The card's payments may lack those another workstation has posted since the card was read: the
      // stored balance takes the account's payments from the database, in the transaction that writes it,
      // and an unchanged balance leaves the row alone. The engine computes it as StoredBalance does: in
      // exact millionths, rounded once, halves away from zero.
      const std::string stored = "ROUND(CAST(? AS NUMERIC(18, 6)) - (SELECT COALESCE(SUM(CAST(SUMMA AS NUMERIC(18, 6))), 0) "
                                 "FROM " + Table("PLAT") + " WHERE ID=?), " + std::to_string(kStoredBalancePlaces) + ")";
      const Value base = ExactText(charged);
      Exec("UPDATE " + Table("kart") + " SET saldo=" + stored + " WHERE Id=? AND saldo IS DISTINCT FROM " + stored,
           {base, a_.id, a_.id, base, a_.id});
      if (a_.saldo != k) {
        a_.saldo = k;
        out_.saldo = k;
      }
    } else if (const double stored = StoredBalance(charged, paid);
               a_.saldo != stored && !os::SameRounded(a_.saldo, stored, kStoredBalancePlaces)) {
      a_.saldo = stored;
      out_.saldo = stored;
      Exec("UPDATE " + Table("kart") + " SET saldo=? WHERE Id=?", {stored, a_.id});
    }
    if (!a_.sood.empty() && Kopecks(a_.saldo) < kMarkThreshold) {
      Exec("UPDATE " + Table("kart") + " SET sood=? WHERE Id=?", {"", a_.id});
      a_.sood.clear();
      out_.clear_sood = true;
    }
  }

  AccountRows& a_;
  const ChargeBooks& books_;
  const ChargeRun& run_;
  const MonthBounds& b_;
  ChargeOutcome& out_;
  bool metered_ = false, all_valid_ = true;
};

}  // namespace

double Kopecks(double amount) { return os::Round(amount, 2); }

double ReadingsQuantity(double previous, double current) { return os::Round(current - previous, kQuantityPlaces); }

ChargeOutcome ComputeCharges(AccountRows& rows, const ChargeBooks& books, const ChargeRun& run) {
  ChargeOutcome out;
  Computation(rows, books, run, out).Run();
  return out;
}

namespace {

// Six places hold every amount the books keep, and a balance of billions still fits a long long.
constexpr int kExactPlaces = 6;
constexpr long long kPerStoredUnit = 1000;  // millionths in a thousandth

long long Millionths(double amount) { return std::llround(os::Round(amount, kExactPlaces) * 1e6); }

}  // namespace

double StoredBalance(double charged, const std::vector<double>& payments) {
  long long m = Millionths(charged);
  for (double p : payments) m -= Millionths(p);
  long long units = m / kPerStoredUnit;
  const long long rest = m % kPerStoredUnit;
  if (rest >= kPerStoredUnit / 2) ++units;
  if (rest <= -kPerStoredUnit / 2) --units;
  return static_cast<double>(units) / kPerStoredUnit;
}

std::string ExactText(double amount) {
  const os::DecimalDigits d = os::RoundDecimal(amount, kExactPlaces);
  return std::string(amount < 0 && !d.Zero() ? "-" : "") + (d.integer.empty() ? "0" : d.integer) + "." + d.fraction;
}

}  // namespace tv::billing

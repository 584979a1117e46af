/*
 * Builds the bank's payment and meter registers and the post office's water and sewerage registers
 * from the job's copy of the open month. LoadBankRegisterMonth runs first: it fills Kart, saldo,
 * nach and counts in the screen's order and the identity table into FiasMemTable.
 * BuildBankRegisters then walks the Kart records as accounts, finding each one's charge, balance
 * and meter rows through MonthGroups and its ELS and FIAS codes in a map built once by account
 * number.
 */
#include "worker/exchange/bank_registers.h"

#include <optional>
#include <unordered_map>

#include "billing/month_bounds.h"
#include "billing/row_reader.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/month_data.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

using billing::RowReader;
using text::RegisterLines;

constexpr const char* kWaterAndSewerage = "Водоснабжение и водоотведение";
constexpr const char* kWaterOnly = "Водоснабжение";
constexpr const char* kMeterKind = "9";

struct RegisterIdentity {
  std::string els, fias;
};

// The identity rows by account number; the first row of a number wins, as a search from the top finds it.
std::unordered_map<std::string, RegisterIdentity> IdentitiesByNumber(MemTable& fias) {
  std::unordered_map<std::string, RegisterIdentity> out;
  auto hold = fias.Hold();
  if (fias.RecordCount() == 0) return out;
  const RowReader r(fias, {"id", "els", "fias"});
  // Records run from 1 to Count, and try_emplace leaves an existing entry, so of two rows with id
  // "100" the first row's els and fias are kept.
  for (int rec = 1; rec <= r.Count(); ++rec) out.try_emplace(r.Text(rec, 0), RegisterIdentity{r.Text(rec, 1), r.Text(rec, 2)});
  return out;
}

// The summa of the account's first row of the kind, when it has one.
std::optional<double> FirstOfKind(const RowReader& rows, std::span<const int> recs, std::string_view kind) {
  // Rows are tried in the order of recs, and the kind is compared after trimming, so a stored " 1"
  // still matches "1".
  for (int rec : recs)
    if (text::Trim(rows.Text(rec, 0)) == kind) return rows.Number(rec, 1);
  return std::nullopt;
}

// The post office reads its amounts with a decimal comma whatever the workstation shows.
std::string PostAmount(double amount) { return os::FormatFloat("0.00", amount, ','); }

}  // namespace

data::PeriodCode LoadBankRegisterMonth(sql::Query& q, data::Tables& month) {
  const data::PeriodCode open = LoadPeriods(q, month);
  // The columns printed, and those the accounts are ordered by, so the lines keep the screen's order.
  const MonthColumns tables[] = {{"Kart", "ID, KOD, NAME, ADR, SALDO, NPI, ULI, DOMI, KORP, KVI"},
                                 {"saldo", "ID, PR_NACH, SUMMA"},
                                 {"nach", "ID, PR_NACH, SUMMA"},
                                 {"counts", "ID, VM_NOMER, VM_DK, VM_POKK, DATA_POKK"}};
  LoadMonthColumnsInOrder(q, open, month, tables);
  // The identity table is read with no period condition, so FiasMemTable gets all of its rows.
  auto cursor = q.Open({"SELECT ID, ELS, FIAS FROM Fias", {}});
  month.FiasMemTable.LoadFrom(*cursor);
  return open;
}

// Both codes are trimmed: for inn " 123 ", rc "45" and 7 March the name is
// COUNTERS_123_45_001_0307.txt.
std::string MeterRegisterName(std::string_view inn, std::string_view rc, std::chrono::year_month_day today) {
  return "COUNTERS_" + std::string(text::Trim(inn)) + "_" + std::string(text::Trim(rc)) + "_001_" +
         os::FormatDateTime("mmdd", today) + ".txt";
}

BankRegisterSet BuildBankRegisters(data::Tables& month, const data::PeriodCode& open, MemTable& fias,
                                   std::chrono::year_month_day today) {
  const std::unordered_map<std::string, RegisterIdentity> identities = IdentitiesByNumber(fias);
  // Each holder stays in holds until the function returns, and filters are cleared before
  // MonthGroups and the readers are built, so that they see every row.
  MemTable* const tables[] = {&month.KartMemTable, &month.nachMemTable, &month.saldoMemTable, &month.countsMemTable};
  std::vector<MemTable::Holder> holds;
  for (MemTable* t : tables) {
    holds.push_back(t->Hold());
    t->SetFiltered(false);
  }
  // Account index a is Kart record a + 1, which the loop relies on when it reads Kart at rec.
  const MonthGroups groups(month, {"nach", "saldo", "counts"});
  const RowReader kart(month.KartMemTable, {"kod", "name", "adr", "saldo"});
  const RowReader charges(month.nachMemTable, {"pr_nach", "summa"});
  const RowReader balances(month.saldoMemTable, {"pr_nach", "summa"});
  const RowReader meters(month.countsMemTable, {"vm_nomer", "vm_dk", "vm_pokk", "data_pokk"});

  BankRegisterSet out;
  const billing::MonthBounds bounds = billing::MonthBounds::Of(open);
  out.meters.AddText("#Date_Begin:" + os::FormatShortDate(os::SerialDate(bounds.dn)));
  out.meters.AddText("#Date_End:" + os::FormatShortDate(bounds.LastDay()));
  const std::string open_month = open.Suffix();
  const std::string post_month = os::FormatDateTime("mmyy", today);
  const RegisterIdentity none;

  for (size_t a = 0; a < groups.AccountCount(); ++a) {
    const int rec = static_cast<int>(a) + 1;
    const std::string kod = kart.Text(rec, 0), name = kart.Text(rec, 1), adr = kart.Text(rec, 2);
    const std::span<const int> nach = groups.Rows("nach", a), saldo = groups.Rows("saldo", a);

    bool sewerage = false;  // a charge of kind 2 names the service
    // A water or sewerage line is written only when the account has both a charge and a balance of
    // that kind, but a kind-2 charge alone already sets the sewerage flag.
    for (auto [kind, lines] : {std::pair{"1", &out.water}, std::pair{"2", &out.sewerage}}) {
      const std::optional<double> charge = FirstOfKind(charges, nach, kind);
      if (!charge) continue;
      sewerage = sewerage || lines == &out.sewerage;
      if (const std::optional<double> balance = FirstOfKind(balances, saldo, kind))
        lines->AddFields({kod, name, adr, post_month, PostAmount(*charge), PostAmount(*balance)});
    }

    // An account absent from the identity table gets empty ELS and FIAS fields.
    const auto found = identities.find(kod);
    const RegisterIdentity& id = found == identities.end() ? none : found->second;

    const std::span<const int> counts = groups.Rows("counts", a);
    if (!counts.empty()) {
      // Only the account's first counts row is used, and a number that is blank after trimming
      // writes no meter line.
      const int m = counts.front();
      const std::string number = meters.Text(m, 0);
      if (!text::Trim(number).empty())
        out.meters.AddFields({kod, name, id.els, id.fias, adr, kMeterKind, number, "", meters.Text(m, 1),
                              meters.Text(m, 2), meters.Text(m, 3), ""},
                             RegisterLines::Last::Separated);
    }

    // Every account gets a payment line. The sewerage flag picks the service name and the code
    // "02" or "01", and the Kart saldo is formatted without the comma that PostAmount passes.
    out.payments.AddFields({kod, id.els, id.fias, name, adr, open_month, sewerage ? kWaterAndSewerage : kWaterOnly,
                            sewerage ? "02" : "01", os::FormatFloat("0.00", kart.Number(rec, 3))});
  }
  return out;
}

}  // namespace tv::worker

/*
 * Builds each selected account's month figures in one grouped pass: balance rows split by sign,
 * charges summed by charge kind, payments split into corrections and others with the service
 * user's kept apart, and whether any meter is due after the month's end. AccountGrouping maps each
 * account row to a listed reference group or to a final others' group, and counts each group's
 * members.
 */
#include "worker/documents/summary_month.h"

#include <unordered_map>

#include "billing/row_reader.h"
#include "data/service_user.h"
#include "panels/filter_hooks.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "worker/month/month_groups.h"

namespace tv::worker {
namespace {

// A trimmed pr_nach of 1 or 2 picks its own group; text that does not parse, or any other number
// such as 3, falls to kKindOther.
ChargeGroup GroupOfKind(const std::string& pr_nach) {
  const std::optional<double> kind = ParseDecimal(text::Trim(pr_nach));
  if (kind == 1.0) return kKind1;
  if (kind == 2.0) return kKind2;
  return kKindOther;
}

}  // namespace

SummaryMonth::SummaryMonth(data::Tables& t, std::chrono::year_month_day month_end) {
  // These holds last until the constructor returns, so they cover every read below.
  auto holds = std::make_tuple(t.KartMemTable.Hold(), t.saldoMemTable.Hold(), t.nachMemTable.Hold(),
                               t.PlatMemTable.Hold(), t.countsMemTable.Hold());
  const MonthGroups groups(t, {"saldo", "nach", "Plat", "counts"});
  const billing::RowReader kart(t.KartMemTable, {"id", "kod", "saldo"});
  const billing::RowReader saldo(t.saldoMemTable, {"summa"});
  const billing::RowReader nach(t.nachMemTable, {"pr_nach", "kol", "summa"});
  const billing::RowReader plat(t.PlatMemTable, {"summa", "pr_sub", "RAB_M"});
  const billing::RowReader counts(t.countsMemTable, {"vm_dk"});

  // There is one AccountMonth per account in table order, and account a is record a + 1 of the
  // readers.
  accounts_.resize(groups.AccountCount());
  // Accounts that share an id share their rows: the first of them takes them.
  std::unordered_map<std::string, size_t> first_of_id;
  for (size_t a = 0; a < accounts_.size(); ++a) {
    AccountMonth& m = accounts_[a];
    const int rec = static_cast<int>(a) + 1;
    m.saldo = kart.Number(rec, 2);
    // A later account with an id already seen keeps only its saldo; its rows were already counted
    // under the first.
    if (!first_of_id.try_emplace(groups.Id(a), a).second) continue;

    // A row above zero goes to debt. Any other row goes to credit, so a row of 0 adds nothing.
    for (int r : groups.Rows("saldo", a)) os::AddExact(saldo.Number(r, 0) > 0 ? m.opening_debt : m.opening_credit, saldo.Number(r, 0), 2);
    for (int r : groups.Rows("nach", a)) {
      const ChargeGroup g = GroupOfKind(nach.Text(r, 0));
      const double kol = nach.Number(r, 1);
      os::AddExact(m.quantity[g], kol, 3);
      os::AddExact(m.amount[g], nach.Number(r, 2), 2);
      ++m.charge_rows;
      if (kol != 0) ++m.consumed_rows;
      if (g == kKind2)
        m.has_kind2 = true;
      else if (kol > 0)
        ++m.positive_other_rows;
    }
    for (int r : groups.Rows("Plat", a)) {
      const double summa = plat.Number(r, 0);
      const std::string kind(text::Trim(plat.Text(r, 1)));
      const bool correction = summa < 0 || panels::IsCorrectionKind(kind);
      os::AddExact(correction ? m.payments_corrections : m.payments_other, summa, 2);
      // The service user's payments count in the all-payments totals and in vned, but not in the
      // own figures or money.
      if (text::Trim(plat.Text(r, 2)) == data::kServiceUser) {
        os::AddExact(m.vned, summa, 2);
        continue;
      }
      os::AddExact(correction ? m.own_corrections : m.own_other, summa, 2);
      // Because negative amounts are already corrections, money takes only positive,
      // non-correction payments.
      if (summa > 0 && !panels::IsCorrectionKind(kind)) os::AddExact(m.money, summa, 2);
    }
    for (int r : groups.Rows("counts", a)) {
      const std::string due_text(text::Trim(counts.Text(r, 0)));
      if (due_text.empty()) continue;
      const std::optional<std::chrono::year_month_day> due = os::ParseShortDate(due_text);
      // An unreadable date is noted with the account's kod, and that meter does not mark the
      // account.
      if (!due) {
        notes_.push_back("Лицевой счет " + kart.Text(rec, 1) + ": срок поверки прибора \"" + due_text +
                         "\" не читается, прибор не учтен");
        continue;
      }
      // Only a date strictly after month_end counts, so a meter due on the last day does not.
      if (*due > month_end) m.metered = true;
    }
  }
}

// Groups take list order and the others' group comes last. A key listed twice keeps its first
// group, and the later row's group stays empty.
AccountGrouping::AccountGrouping(MemTable& accounts, std::string_view column,
                                 const std::vector<cards::ReferenceRow>& listed) {
  std::unordered_map<std::string, size_t> by_key;
  for (const cards::ReferenceRow& row : listed) {
    by_key.try_emplace(cards::KeyNumber(text::Trim(row.key)), names_.size());
    names_.push_back(row.name);
  }
  names_.push_back(kOthers);
  members_.assign(names_.size(), 0);
  auto hold = accounts.Hold();
  const billing::RowReader reader(accounts, {column});
  group_of_.reserve(static_cast<size_t>(reader.Count()));
  for (int rec = 1; rec <= reader.Count(); ++rec) {
    const auto it = by_key.find(cards::KeyNumber(text::Trim(reader.Text(rec, 0))));
    const size_t g = it == by_key.end() ? names_.size() - 1 : it->second;
    group_of_.push_back(g);
    ++members_[g];
  }
}

std::vector<cards::ReferenceRow> ListedGroups(const MemTable& book, const std::string& typed) {
  std::vector<cards::ReferenceRow> all = cards::ReferenceRows(book);
  std::vector<cards::ReferenceRow> found = cards::NamesBeginningWith(all, typed);
  return found.empty() ? all : found;
}

}  // namespace tv::worker

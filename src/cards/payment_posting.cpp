#include "cards/payment_posting.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "billing/account_groups.h"
#include "billing/charge_books.h"
#include "billing/charge_rules.h"
#include "billing/month_bounds.h"
#include "cards/chronology_row.h"
#include "data/open_month_hold.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"

namespace tv::cards {
namespace {

long long PaymentRows(sql::Query& q, const data::PeriodCode& month) {
  const ResultSet n = q.Select({"select count(*) from " + month.Table("PLAT"), {}});
  return static_cast<long long>(n.rows.at(0).at(0).AsNumber().value_or(0));
}

// The count the payments are numbered after (their number is count + 1 + sequence).
long long NumberedAfter(sql::Query& q, const data::PeriodCode& month, std::span<const Payment> payments) {
  int last = -1;
  for (const Payment& p : payments)
    if (p.number.empty()) last = std::max(last, p.sequence);
  return last < 0 ? PaymentRows(q, month) : FreePaymentNumbersAfter(q, month, last + 1);
}

// Each account once, in the order it first comes, with the amounts of its new payments (none for a reading).
using NewPayments = std::vector<std::pair<std::string, std::optional<double>>>;

// The charges of each account recomputed from the copy's rows and its new payments.
void Recompute(sql::Connection& c, const data::PeriodCode& month, data::Tables& copy, const NewPayments& payments,
               PostedPayments& out) {
  MemTable* const tables[] = {&copy.KartMemTable, &copy.kart_uMemTable, &copy.countsMemTable,
                              &copy.saldoMemTable, &copy.nachMemTable,  &copy.PlatMemTable};
  std::vector<MemTable::Holder> holds;
  for (MemTable* t : tables) {
    holds.push_back(t->Hold());
    t->SetFiltered(false);
  }
  const std::vector<std::string> ids = billing::AccountSlots::IdsOf(copy.KartMemTable);
  billing::AccountSlots slots(ids);
  // Each paying account once, in the order its first payment came, with all of its new payments.
  std::vector<std::uint32_t> order;
  std::unordered_map<std::uint32_t, std::vector<double>> paid;
  for (const auto& [account, amount] : payments) {
    const std::uint32_t slot = slots.Find(account);
    if (slot == billing::AccountSlots::kNone) continue;
    auto [it, first] = paid.try_emplace(slot);
    if (first) order.push_back(slot);
    if (amount) it->second.push_back(*amount);
  }
  if (order.empty()) return;

  std::vector<int> rec_of_slot(slots.Count(), 0);
  for (size_t a = 0; a < ids.size(); ++a)
    if (slots.Owns(a)) rec_of_slot[slots.OfAccount(a)] = static_cast<int>(a) + 1;

  const billing::MonthRows rows_of(copy, slots);
  const billing::ChargeBooks books = billing::ChargeBooks::Read(copy);
  const billing::ChargeRun run{month, billing::MonthBounds::Of(month), false};
  const billing::AccountFields k(copy.KartMemTable);
  billing::AccountRows rows;
  for (std::uint32_t slot : order) {
    const int rec = rec_of_slot[slot];
    rows_of.Take(slot, rows);
    for (double amount : paid[slot]) rows.payments.push_back({amount, {}, {}, {}});
    k.Take(rec, rows);
    const billing::ChargeOutcome o = billing::ComputeCharges(rows, books, run);
    for (const sql::Statement& s : o.statements) sql::Run(c, s);
    out.problems.insert(out.problems.end(), o.problems.begin(), o.problems.end());
    ++out.accounts;
  }
}

}  // namespace

long long FreePaymentNumbersAfter(sql::Query& q, const data::PeriodCode& month, long long count) {
  const long long existing = PaymentRows(q, month);
  if (count <= 0) return existing;
  // Numbers are kept as text: only those of digits alone are compared (the engine stops at the first test).
  const std::string numeric = " where ID_PLAT similar to '[0-9]{1,18}'";
  const ResultSet taken =
      q.Select({"select count(*) from " + month.Table("PLAT") + numeric + " and cast(ID_PLAT as bigint) between ? and ?",
                {existing + 1, existing + count}});
  if (taken.rows.at(0).at(0).AsNumber().value_or(0) == 0) return existing;
  const ResultSet largest =
      q.Select({"select max(cast(ID_PLAT as bigint)) from " + month.Table("PLAT") + numeric, {}});
  return std::max(existing, static_cast<long long>(largest.rows.at(0).at(0).AsNumber().value_or(0)));
}

void HoldOpenMonth(sql::Query& q, const data::PeriodCode& month, std::string_view refusal) {
  if (!data::HoldMonthIfOpen(q, month.Text()))
    throw MonthNotOpen("Месяц " + month.Text() + " уже закрыт: " + std::string(refusal));
}

namespace {

constexpr int kPostingAttempts = 5;

// The accounts held until the commit, as the card's payment holds its account by writing its row: a
// cashier's payment on one of them waits for this transaction, or this one finds it in its snapshot, or the
// write below is refused as a conflict and the whole posting starts again.
void HoldAccounts(sql::Connection& c, const data::PeriodCode& month, const std::vector<std::string>& ids) {
  const std::string hold = "update " + month.Table("kart") + " set summa_op = summa_op where Id = ?";
  for (const std::string& id : ids) sql::Run(c, {hold, {id}});
}

template <class Item>
std::vector<std::string> AccountsOnce(std::span<const Item> items) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const Item& i : items)
    if (seen.insert(i.account_id).second) ids.push_back(i.account_id);
  return ids;
}

// One posting's transaction: the month and the accounts held, their rows read again, then `write` (the
// posting's rows and the recomputation) and the commit. A conflict with another workstation rolls it back
// and runs it again from a fresh snapshot, a few times, before the conflict is thrown.
template <class Item, class Write>
PostedPayments HeldPosting(data::Connections& db, const data::PeriodCode& month, std::span<const Item> items,
                           std::string_view refusal, const std::function<void()>& before, const RowsReader& reread,
                           Write&& write) {
  const std::vector<std::string> ids = AccountsOnce(items);
  for (int attempt = 1;; ++attempt) {
    try {
      PostedPayments out;
      sql::Transaction t(db.DataConnection);
      HoldOpenMonth(db.PassTable, month, refusal);
      if (before) before();
      HoldAccounts(db.DataConnection, month, ids);
      // The balances are computed from the rows as this transaction sees them, with the accounts held.
      if (reread) reread(ids);
      write(db.DataConnection, db.PassTable, out);
      t.Commit();
      return out;
    } catch (const sql::DbError& e) {
      if (e.Failure() != sql::DbFailure::Conflict || attempt == kPostingAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
  }
}

}  // namespace

PostedPayments PostPayments(data::Connections& db, const data::PeriodCode& month, data::Tables& copy,
                            std::span<const Payment> payments, const std::function<void()>& before,
                            const RowsReader& reread) {
  return HeldPosting(db, month, payments, "оплаты в него не вносятся", before, reread,
                     [&](sql::Connection& c, sql::Query& q, PostedPayments& out) {
    const long long existing = NumberedAfter(q, month, payments);
    const std::string today = os::FormatShortDate(os::Today());
    const std::string insert = "insert into " + month.Table("PLAT") +
                               " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M, RAB_D) values (?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?)";
    const std::string last_payment = "update " + month.Table("kart") + " set summa_op=?, data_op=? where Id=?";
    for (const Payment& p : payments) {
      const std::string number = p.number.empty() ? std::to_string(existing + 1 + p.sequence) : p.number;
      const std::string document = p.document.empty() ? number : p.document;
      sql::Run(c, {insert, {p.account_id, number, "0", p.amount, p.date, document, p.kind, p.remark, p.oper, today}});
      sql::Run(c, {last_payment, {p.amount, p.date, p.account_id}});
      if (!p.chronology_action.empty())
        sql::Run(c, ChronologyInsert({p.account_id, p.chronology_tx, p.chronology_znach, p.oper,
                                      p.chronology_action, os::Today()}));
      out.numbers.push_back(number);
    }
    NewPayments paid;
    for (const Payment& p : payments) paid.emplace_back(p.account_id, p.amount);
    Recompute(c, month, copy, paid, out);
  });
}

PostedPayments PostReadings(data::Connections& db, const data::PeriodCode& month, data::Tables& copy,
                            std::span<const Reading> readings, const std::function<void()>& before,
                            const RowsReader& reread) {
  return HeldPosting(db, month, readings, "показания в него не вносятся", before, reread,
                     [&](sql::Connection& c, sql::Query&, PostedPayments& out) {
    const std::string update =
        "update " + month.Table("counts") + " set vm_pokk=?, data_pokk=? where IND_COU=? and ID=?";
    MemTable& meters = copy.countsMemTable;
    auto hold = meters.Hold();
    meters.SetFiltered(false);
    NewPayments taken;
    for (const Reading& r : readings) {
      sql::Run(c, {update, {r.value, r.date, r.meter_key, r.account_id}});
      if (!r.chronology_action.empty())
        sql::Run(c, ChronologyInsert({r.account_id, {}, {}, r.oper, r.chronology_action, os::Today()}));
      // Memory keeps readings with a comma, as the screens show them.
      if (meters.Locate("IND_COU;ID", {Value(r.meter_key), Value(r.account_id)})) {
        std::string shown = r.value;
        for (char& ch : shown)
          if (ch == '.') ch = ',';
        meters.Edit();
        meters.FieldByName("vm_pokk").Set(shown);
        meters.FieldByName("data_pokk").Set(r.date);
        meters.Post();
      }
      taken.emplace_back(r.account_id, std::nullopt);
    }
    Recompute(c, month, copy, taken, out);
  });
}

}  // namespace tv::cards

// Pre-court claims and court applications.
//
// Jobs 14 and 15 work on the order their panel handed over (the card's account and the panel's values as
// they stood then). A month that was not the open one is refused before anything is made. The document
// goes through the output step; only then are the account's mark and its chronology row written, in one
// transaction, and the card's row shows the mark once they are committed.

#include <any>
#include <chrono>
#include <string>

#include "cards/account_mark.h"
#include "notify/court_notice.h"
#include "panels/court_order.h"
#include "platform/os/workstation_format.h"
#include "program/open_month_write.h"
#include "worker/court_documents.h"
#include "worker/document_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {
namespace {

std::chrono::year_month_day MonthStart(const data::PeriodCode& month) {
  return std::chrono::year{month.Year()} / std::chrono::month{static_cast<unsigned>(month.Month())} /
         std::chrono::day{1};
}

// The order handed over with the code; none when the code came without one or in an older month (then
// refused out loud).
std::optional<panels::CourtOrder> TakeOrder(program::Program& p, const char* job) {
  const std::any parameters = p.jobs.TakeParameters(job);
  const auto* order = std::any_cast<panels::CourtOrder>(&parameters);
  if (order == nullptr) return std::nullopt;
  if (!order->open_month) {
    p.loop.Post([&p] { p.Refuse(program::kOlderMonthLocked); });
    return std::nullopt;
  }
  return *order;
}

// Once committed: the card shows the mark when it still stands on the account, and the message line says so.
void ShowMark(program::Program& p, const std::string& id, const std::string& mark) {
  p.loop.Post([&p, id, mark] {
    MemTable& kart = p.tables.KartMemTable;
    {
      auto hold = kart.Hold();
      if (kart.Active() && !kart.IsEmpty() && kart.FieldByName("id").AsString() == id) {
        kart.Edit();
        kart.FieldByName("SOOD").Set(Value(mark));
        kart.Post();
      }
    }
    p.g.mes = "1Пометка \"" + mark + "\"";
  });
}

void MarkAccount(program::Program& p, const panels::CourtOrder& order, const char* mark, const char* action) {
  worker::WriteMarks(p.db.DataConnection, p.db.PassTable, data::PeriodCode::Require(order.month), mark, action,
                     {{order.account.id, order.sum}}, p.g.polzovatel, os::Today());
  ShowMark(p, order.account.id, mark);
}

}  // namespace

void PreCourtClaim(program::Program& p) {
  const std::optional<panels::CourtOrder> order = TakeOrder(p, panels::kPreCourtJob);
  if (!order) return;
  const worker::ClaimRequisites org = worker::ReadClaimRequisites(p.tables.lastMemTable);
  const auto start = MonthStart(data::PeriodCode::Require(order->month));
  worker::MakeDocument(p, worker::kClaimTemplate, [&](office::Worksheet& sheet) {
    worker::FillPreCourtClaim(sheet, 0, order->account, order->sum, org, start);
  });
  MarkAccount(p, *order, cards::kMarkNotice, worker::kNoticeAction);
}

void CourtApplication(program::Program& p) {
  const std::optional<panels::CourtOrder> order = TakeOrder(p, panels::kCourtJob);
  if (!order) return;
  if (order->account.data_r.empty()) {
    p.g.mes = worker::kNoBirthDate;
    return;
  }
  worker::CourtApplicationSetup setup;
  setup.org = worker::ReadClaimRequisites(p.tables.lastMemTable);
  setup.identity = worker::ReadIdentity(p.db.PassTable, order->account.kod);
  setup.month_start = MonthStart(data::PeriodCode::Require(order->month));
  setup.today = os::Today();
  setup.user = p.g.polzovatel;
  worker::MakeDocument(p, worker::kCourtTemplate,
                       [&](office::Worksheet& sheet) { worker::FillCourtApplication(sheet, *order, setup); });
  MarkAccount(p, *order, cards::kMarkCourt, worker::kCourtAction);
  p.loop.Post([&p, account = notify::CourtNoticeAccount{order->account.n_tel, order->account.saldo}] {
    notify::SendCourtNoticeFor(p, account);
  });
}

void BulkPreCourtClaims(program::Program&) {}

}  // namespace tv::jobs

// Pre-court claims and court applications.
//
// Jobs 14 and 15 work on the order their panel handed over (the card's account and the panel's values as
// they stood then). A month that was not the open one is refused before anything is made. The document
// goes through the output step; only then are the account's mark and its chronology row written, in one
// transaction, and the card's row shows the mark once they are committed.

#include <algorithm>
#include <any>
#include <span>
#include <unordered_set>
#include <vector>
#include <chrono>
#include <string>

#include "cards/account_mark.h"
#include "notify/court_notice.h"
#include "data/selected_month.h"
#include "panels/court_order.h"
#include "panels/selection_check.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "program/document_output.h"
#include "platform/os/workstation_format.h"
#include "program/open_month_write.h"
#include "worker/documents/bulk_claims.h"
#include "worker/documents/court_documents.h"
#include "worker/documents/debtor_lists.h"
#include "worker/month/month_data.h"
#include "worker/documents/document_job.h"
#include "worker/jobs/job_status.h"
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

constexpr const char* kClaimTables[] = {"Kart", "saldo"};
constexpr const char* kNothingNamed = "В справочнике не найдено: ";

// Once committed: the screen's accounts of that month show the mark, in one pass over them.
void ShowMarks(program::Program& p, const data::PeriodCode& month, const std::vector<worker::MarkedAccount>& marked,
               const std::string& mark) {
  std::unordered_set<std::string> ids;
  for (const worker::MarkedAccount& a : marked) ids.insert(a.id);
  p.loop.Post([&p, month, ids = std::move(ids), mark] {
    {
      auto periods = p.tables.PERIODMemTable.Hold();
      if (!(data::SelectedPeriod(p.tables.PERIODMemTable) == month)) return;
    }
    MemTable& kart = p.tables.KartMemTable;
    auto hold = kart.Hold();
    if (!kart.Active() || kart.IsEmpty()) return;
    const int at = kart.RecNo();
    Field id = kart.FieldByName("id"), sood = kart.FieldByName("sood");
    for (kart.First(); !kart.Eof(); kart.Next())
      if (ids.count(id.AsString())) {
        kart.Edit();
        sood.Set(Value(mark));
        kart.Post();
      }
    kart.SetRecNo(at);
  });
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

// Pre-court claims in bulk: the individuals' selection of the open month read into tables of the job's own,
// the debtors counted and told before anything is printed, each claimed its debt at the month's start, the
// date the claim prints beside the sum; then per chunk one workbook and one print job, and once the printer
// took it the chunk's marks and chronology rows in one transaction. A selection field that names nothing in
// its book, or an older month, is refused before anything is done.
void BulkPreCourtClaims(program::Program& p) {
  const auto panel = panels::ReadIndividualPanel(p);
  if (const auto unknown = panels::UnknownIndividualName(p.tables, panel.fields)) {
    worker::Tell(p, std::string(kNothingNamed) + *unknown, {});
    return;
  }
  const std::string filter = panels::IndividualFilter(p.tables, panel.fields);
  data::Tables month;
  const data::PeriodCode open = worker::LoadPeriods(p.db.PassTable, month);
  if (!(panel.month == open)) {
    worker::Tell(p, std::string(program::kOlderMonthLocked), {});
    return;
  }
  worker::LoadMonthTables(p.db.PassTable, open, month, kClaimTables);
  worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
  MemTable kinds("kinds");
  {
    auto hold = p.tables.vid_nachisMemTable.Hold();
    kinds.CopyFrom(p.tables.vid_nachisMemTable);
  }
  std::vector<std::string> no_debt;
  const std::vector<panels::ClaimAccount> debtors = worker::ClaimDebtors(month, kinds, &no_debt);
  const auto start = MonthStart(open);
  p.loop.Post([&f = p.form, n = debtors.size(), no_debt = std::move(no_debt),
               on = os::FormatShortDate(start)] {
    for (const std::string& kod : no_debt)
      f.Memo1.AddLine("Лицевой счет " + kod + ": долга на " + on + " нет, претензия не печатается");
    f.Memo1.AddLine("Предсудебных претензий: " + std::to_string(n));
  });

  const worker::ClaimRequisites org = worker::ReadClaimRequisites(p.tables.lastMemTable);
  size_t done = 0;
  try {
    for (size_t first = 0; first < debtors.size(); first += worker::kClaimChunk) {
      const std::span<const panels::ClaimAccount> chunk(debtors.data() + first,
                                                        std::min(worker::kClaimChunk, debtors.size() - first));
      {
        program::ReleaseDocument release{p.documents};
        worker::FillClaimBlocks(p.documents.OpenTemplate(worker::kClaimTemplate).ActiveSheet(), chunk, org, start);
        p.documents.PrintCopies(1);
      }
      std::vector<worker::MarkedAccount> marked;
      for (const panels::ClaimAccount& a : chunk) marked.push_back({a.id, a.debt});
      worker::WriteMarks(p.db.DataConnection, p.db.PassTable, open, cards::kMarkNotice, worker::kNoticeAction, marked,
                         p.g.polzovatel, os::Today());
      ShowMarks(p, open, marked, cards::kMarkNotice);
      done += chunk.size();
    }
  } catch (const std::exception& e) {
    worker::Tell(p, "Предсудебные претензии остановлены, напечатано " + std::to_string(done), e.what());
  }
}

}  // namespace tv::jobs

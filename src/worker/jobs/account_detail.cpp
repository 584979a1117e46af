// Charges detail of the open account (job 5). The job takes the account, the month range of the card's
// print panel, the user and the supplier once at its start, the account's name and address as stored then,
// reads the account's months into tables of its own and leaves the card's tables and the selected month as
// they were.

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "data/account_months.h"
#include "data/period_code.h"
#include "platform/sql/query.h"
#include "platform/value/value.h"
#include "panels/print_periods.h"
#include "platform/os/workstation_format.h"
#include "worker/documents/account_detail.h"
#include "worker/documents/document_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

namespace {

struct DetailPanel {
  std::string account_id, opened, from, to;
  std::optional<data::PeriodCode> month;  // the card's month
  worker::DetailSetup setup;
};

std::string Field(MemTable& t, const char* name) {
  if (!t.Active() || t.IsEmpty()) return {};
  return t.FieldByName(name).AsString();
}

// The fields are rewritten with a point for every comma, as the panel keeps them afterwards.
DetailPanel ReadPanel(program::Program& p) {
  return p.loop.Invoke([&p] {
    program::TForm1& f = p.form;
    DetailPanel panel;
    for (tv::form::Edit* field : {&f.Edit58, &f.Edit57}) {
      std::string text = field->Text();
      std::replace(text.begin(), text.end(), ',', '.');
      field->SetText(text);
    }
    panel.from = f.Edit58.Text();
    panel.to = f.Edit57.Text();
    {
      auto hold = p.tables.PERIODMemTable.Hold();
      panel.month = data::PeriodCode::Parse(Field(p.tables.PERIODMemTable, "per"));
    }
    {
      MemTable& kart = p.tables.KartMemTable;
      auto hold = kart.Hold();
      panel.account_id = Field(kart, "ID");
      panel.opened = Field(kart, "DATA_N");
      panel.setup.name = Field(kart, "NAME");
      panel.setup.address = Field(kart, "ADR");
      panel.setup.kod = Field(kart, "KOD");
      panel.setup.residents = Field(kart, "K_CHEL");
    }
    {
      MemTable& last = p.tables.lastMemTable;
      auto hold = last.Hold();
      if (last.Active() && !last.IsEmpty()) last.First();
      panel.setup.supplier = Field(last, "pred");
    }
    const std::string position = p.g.polzovateld, user = p.g.polzovatel;
    panel.setup.signature = position + ": ________________ " + user;
    return panel;
  });
}

// The account's name, address, number, residents and opening day as its card's month stores them now, in
// place of those the card read: another workstation may have changed them since the card was opened. An
// account gone from the month keeps what the card read.
void ReadStoredAccount(sql::Query& q, DetailPanel& panel) {
  if (!panel.month) return;
  const auto rows = q.Select({"select NAME, ADR, KOD, K_CHEL, DATA_N from " + panel.month->Table("kart") +
                                  " where ID = ?",
                              {Value(panel.account_id)}})
                        .rows;
  if (rows.empty()) return;
  const auto& row = rows[0];
  panel.setup.name = row[0].AsText();
  panel.setup.address = row[1].AsText();
  panel.setup.kod = row[2].AsText();
  panel.setup.residents = row[3].AsText();
  panel.opened = row[4].AsText();
}

std::chrono::year_month_day Month(const std::string& text) {
  const auto month = panels::PrintPeriodMonth(text);
  if (!month) throw std::runtime_error("Детализация: \"" + text + "\" не является месяцем");
  return *month;
}

void CopyBookIfOpen(MemTable& to, MemTable& from) {
  auto hold = from.Hold();
  if (from.Active()) to.CopyFrom(from);
}

}  // namespace

void AccountDetail(program::Program& p) {
  DetailPanel panel = ReadPanel(p);
  if (panel.account_id.empty()) return;
  ReadStoredAccount(p.db.PassTable, panel);
  if (panel.opened.empty()) return;
  const auto opened = os::ParseShortDate(panel.opened);
  if (!opened) {
    p.g.mes = "1Детализация: дата открытия лицевого счета \"" + panel.opened + "\" не является датой";
    return;
  }
  const auto months = worker::DetailMonths(data::ReadPeriods(p.db.PassTable), Month(panel.from), *opened,
                                           Month(panel.to));
  if (months.empty()) {
    p.g.mes = "1Детализация не составлена: нет месяца с " + panel.from +
              ", начавшегося после открытия лицевого счета " + panel.opened;
    return;
  }
  MemTable kinds("kinds"), payment_kinds("payment kinds");
  CopyBookIfOpen(kinds, p.tables.vid_nachisMemTable);
  CopyBookIfOpen(payment_kinds, p.tables.korrMemTable);
  const data::AccountMonths rows = data::ReadAccountMonths(p.db.PassTable, panel.account_id, months, worker::kDetailParts);
  std::vector<std::string> notes;
  worker::MakeDocument(p, worker::kAccountDetailTemplate, [&](office::Worksheet& sheet) {
    for (const std::string& note : worker::WriteAccountDetail(sheet, rows, kinds, payment_kinds, panel.setup))
      notes.push_back("1" + note);
  });
  p.PostNotes(notes);
}

}  // namespace tv::jobs

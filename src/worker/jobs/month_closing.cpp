// Month closing and re-indexing of the accounts. Both work on the worker's own copy of the open month
// (the last period in the database, whatever month the screen shows), write everything in one
// transaction and put the month on the screen only after the commit.

#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>
#include <string>
#include <string_view>

#include "billing/month_bounds.h"
#include "data/db_error_text.h"
#include "platform/os/full_disk.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/sql/batch_thread.h"
#include "worker/jobs/job_status.h"
#include "worker/jobs/file_load.h"
#include "worker/jobs/job_list.h"
#include "worker/closing/closing_room.h"
#include "worker/closing/month_closing.h"
#include "worker/month/month_data.h"
#include "worker/closing/reindexing.h"
#include "worker/month/side_by_side_load.h"

namespace tv::jobs {

namespace {

constexpr const char* kWait = "Подождите..";
constexpr const char* kReindexing = "Индексация ";
constexpr const char* kReindexed = "Индексация выполнена: месяц ";
constexpr const char* kClosing = "Закрытие месяца...";
constexpr const char* kAuthor = "TARVELON";
constexpr const char* kClosed = "Месяц закрыт!";

// The open month as this workstation knows it: the last row of its period list.
data::PeriodCode HeldOpen(program::Program& p) {
  MemTable& periods = p.tables.PERIODMemTable;
  auto hold = periods.Hold();
  const int rec = periods.RecNo();
  periods.Last();
  std::string per(text::Trim(periods.FieldByName("per").AsString()));
  if (rec > 0) periods.SetRecNo(rec);
  return data::PeriodCode::Require(per);
}

// The accounts priced at 0 told once the month is written: the first lines and how many more, beneath the
// job's own words when it has them.
void TellProblems(program::Program& p, const std::vector<std::string>& problems, const std::string& headline = {}) {
  constexpr size_t kShown = 5;
  if (problems.empty()) {
    if (!headline.empty()) p.g.mes = "1" + headline;
    return;
  }
  std::string text = headline;
  for (size_t i = 0; i < problems.size() && i < kShown; ++i) text += (text.empty() ? "" : "\n") + problems[i];
  if (problems.size() > kShown) text += "\nи ещё " + std::to_string(problems.size() - kShown);
  p.g.mes = "1" + text;
}

// Why a closing failed, in the operator's words: a full disk as such with its folder, a database error by
// its kind after what the program was doing (a missing right named with who gives it), the program's own
// refusals as they stand. The engine's and the libraries' own text, in English, goes to standard error
// alone, never onto the message line or the board.
constexpr std::string_view kNotClosed = "Месяц не закрыт, открытый месяц остался прежним: ";

std::string ClosingFailureWords(const std::exception& e) {
  const std::string text = e.what();
  const std::optional<std::string> full = os::FullDiskFolder(text);
  if (!full && data::IsOwnWords(e)) return text;
  std::cerr << "tarvelon: " << kNotClosed << text << '\n';
  if (full) return os::FullDiskWords(*full) + ". Освободите место и повторите закрытие";
  return data::FailureWords(e);
}

}  // namespace

void MonthClosing(program::Program& p) {
  worker::ShowStatus(p, kClosing);
  data::Tables month;
  std::optional<worker::ClosingFigures> closing;
  try {
    closing = worker::CloseMonth(p.db, HeldOpen(p), month);
  } catch (const std::exception& e) {
    p.g.mes = "1" + std::string(kNotClosed) + ClosingFailureWords(e);
    return;
  }
  const data::PeriodCode& opened = closing->opened;
  worker::ShowMonth(month, p.tables);
  const billing::MonthBounds bounds = billing::MonthBounds::Of(opened);
  p.g.dn = bounds.dn;
  p.g.dk = bounds.dk;
  p.g.dd = bounds.dd;

  // The new month is committed: the board's first row and the memo tell it.
  p.runner.SExecSQL({"insert into " + opened.Table("stopi") + "(id, polz, text) VALUES (?, ?, ?)",
                     {"1", kAuthor, kClosed}});
  program::TForm1& f = p.form;
  p.loop.Post([&f, when = os::FormatDateTime("dd.mm.yyyy hh:mm:ss", os::Now()), cleared = closing->cleared] {
    f.Edit2.Clear();
    std::vector<std::string> lines = {kAuthor, kClosed, when};
    if (!cleared.empty()) lines.push_back(cleared);
    f.Memo1.SetLines(lines);
  });
  TellProblems(p, closing->problems);
}

void Reindexing(program::Program& p) {
  worker::ShowStatus(p, kWait);
  data::Tables month;
  std::optional<worker::ReindexFigures> figures;
  data::PeriodCode code = data::PeriodCode::FromMonth(2000, 1);
  try {
    if (const auto short_of_room = worker::ReindexRoomShortfall(p.db)) throw std::runtime_error(*short_of_room);
    code = worker::LoadPeriods(p.db.PassTable, month);
    worker::LoadMonthTablesSideBySide(p.db.PassTable, code, month);
    worker::ShowStatus(p, kReindexing + std::to_string(month.KartMemTable.RecordCount()));
    sql::BatchThread batch(p.db.DataConnection);
    figures = worker::ReindexMonth(month, code, batch);
    batch.Commit();
  } catch (const std::exception& e) {
    // Nothing was committed: the batch rolls back what it holds when it goes.
    p.g.mes = "1Индексация не выполнена, базы остались прежними: " +
              data::LoggedFailureWords(e, "the re-indexing failed");
    return;
  }
  worker::ShowMonth(month, p.tables);
  // The end is told with the month it worked on: after a closing on another workstation that is the new one.
  TellProblems(p, figures->problems,
               kReindexed + code.Suffix().substr(0, 2) + "." + std::to_string(code.Year()) + ", лицевых счетов " +
                   std::to_string(figures->accounts) + ".");
}

}  // namespace tv::jobs

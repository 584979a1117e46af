#include "app/login/login.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "program/connection_settings.h"
#include "program/lost_connection.h"
#include "program/start_fields.h"
#include "data/message_board.h"
#include "data/selected_month.h"
#include "app/login/heap_release.h"
#include "app/login/login_user.h"
#include "app/login/reference_loader.h"
#include "worker/closing/month_closing.h"
#include "platform/form/keys.h"

namespace tv::login {

namespace {

namespace vk = tv::form::vk;

bool Connected(program::Program& p) {
  try {
    p.db.DataConnection.Open();
  } catch (const std::exception&) {
    // Told below as the lost server.
  }
  return p.db.DataConnection.Connected();
}

void SetUser(program::Program& p, const LoginUser& u) {
  p.form.Label3.SetText(u.service ? std::string(kServiceUserLine) : u.name + " " + u.dolj);
  p.g.polzovatel = u.name;
  p.g.polzovateld = u.dolj;
  p.g.pravapol = u.prava;
  p.g.polzovatelid = u.id;
  if (!u.service) p.g.numkvit = u.numkvit;
}

// A month closing cut off on any workstation leaves the open month refusing every write: cleared before
// the month is read, and the operator told. A failure here is told too and stops no login.
void ClearInterruptedClosing(program::Program& p) {
  try {
    if (const std::optional<std::string> told = worker::ClearInterruptedClosing(p.db, p.Folder())) p.PostNotes({"1" + *told});
  } catch (const std::exception& e) {
    p.PostNotes({std::string("1Не удалось проверить, не прервалось ли закрытие месяца: ") + e.what()});
  }
}

void LoadPeriods(program::Program& p) {
  auto cursor = p.db.PassTable.Open({"SELECT * FROM period ORDER BY ID", {}});
  MemTable& periods = p.tables.PERIODMemTable;
  auto hold = periods.Hold();
  periods.LoadFrom(*cursor);
  cursor.reset();
  periods.Last();
}

// The last rows of the open month's board as two memo lines each; the id of the last row, or 1.
std::int64_t ShowBoardTail(program::Program& p, const data::PeriodCode& month) {
  MemTable board("smstab");
  board.SetIndexFieldNames("id");
  auto cursor = p.db.smstab.Open({"SELECT * FROM " + month.Table("stopi"), {}});
  board.LoadFrom(*cursor);
  cursor.reset();
  if (board.IsEmpty()) return 1;
  board.Last();
  for (int i = 1; i < kBoardRowsShown && !board.Bof(); ++i) board.Prior();
  if (board.Bof()) board.First();
  for (; !board.Eof(); board.Next()) {
    const data::BoardRow row = data::CurrentBoardRow(board);
    p.form.Memo1.AddLine(row.polz.AsText());
    p.form.Memo1.AddLine(data::ContentLine(row));
  }
  board.Last();
  return board.FieldByName("id").AsInteger();
}

// The greeting row with the next id after the board's last; its id.
std::int64_t Greet(program::Program& p, const data::PeriodCode& month, std::int64_t last_id) {
  p.form.TimeEdit1.SetNow();
  return data::PostBoardRow(p.db.smstab, month, last_id + 1, [&](std::int64_t id) {
    p.runner.SExecSQL({"INSERT INTO " + month.Table("stopi") + "(id, polz, text, tim) VALUES (?, ?, ?, ?)",
                       {Value(id), Value(p.g.polzovatel.Get()), Value(std::string(kGreeting)),
                        Value(p.form.TimeEdit1.Text())}});
  });
}

void StartThreads(program::Program& p, const LoginSetup& setup) {
  auto books_failed = std::make_shared<std::atomic<bool>>(false);
  auto summary = std::make_shared<StartSummary>();
  program::LoadingMark accounts(p), books(p), feed(p);
  p.threads.Start("sprav", [&p, setup, books_failed, summary, accounts](std::stop_token stop) {
    sprav(p, stop, setup.accounts, *books_failed, *summary, accounts);
  });
  p.threads.Start("sprav2", [&p, books_failed, summary, books](std::stop_token) mutable {
    if (!sprav2(p, summary.get())) *books_failed = true;
    books.Done();
  });
  p.threads.Start("SMSS", [&p, setup, feed](std::stop_token stop) { notify::SMSS(p, stop, feed, setup.feed_poll); });
}

void LogIn(program::Program& p, const LoginSetup& setup) {
  program::TForm1& f = p.form;
  if (!Connected(p)) {
    p.g.mes = "1" + std::string(kNoServerNotice);
    p.Speak(program::kNoConnection);
    return;
  }
  // A restore on another workstation (or one cut off) keeps a server's database shut down, half made: its
  // administrator could attach and find no operators.
  if (const std::optional<std::string> closed = program::ClosedOnServerProblem(p.db.DataConnection)) {
    p.db.DataConnection.Close();
    p.g.mes = "1" + *closed;
    p.Speak(*closed);
    return;
  }
  p.db.SMSCON.Open();
  const auto user = FindLoginUser(p, f.Edit1.Text());
  if (!user) {
    if (const auto off = ServiceLoginOff(p, f.Edit1.Text())) {
      p.g.mes = "1" + *off;
      p.Speak(kServiceLoginOff);
      return;
    }
    p.g.mes = "1" + std::string(kWrongPassword);
    p.Speak(kWrongPassword);
    return;
  }

  f.lstop.SetText(std::string(kLoadingData));
  f.stop.Show();
  f.FloatAnimation1.Stop();  // a login within the panel's fade-in: the fade must not bring it back
  f.pass.SetOpacity(0);
  f.Edit1.Clear();  // the password stays in no control for the rest of the session
  SetUser(p, *user);
  ClearInterruptedClosing(p);
  LoadPeriods(p);
  f.smslab.SetText("");

  const data::PeriodCode month = data::SelectOpenPeriod(p.tables.PERIODMemTable);
  // Before the board is shown: lines that shared an id are shown with the ids they are given.
  if (const std::optional<std::string> keyless = data::EnsureBoardKey(p.db.smstab, month)) p.PostNotes({"1" + *keyless});
  std::int64_t idsms = ShowBoardTail(p, month);
  p.g.idsms = std::to_string(idsms);
  f.FloatAnimation2.Start();
  idsms = user->service ? idsms + 1 : Greet(p, month, idsms);
  f.Edit2.SetFocus();
  p.g.idsms = std::to_string(idsms);
  StartThreads(p, setup);
  ReleaseFreeHeapAfterLoading(p);
}

}  // namespace

void Edit1KeyDown(program::Program& p, const LoginSetup& setup, int& key, char32_t& ch) {
  if (program::EscClosesBeforeLogin(p, key, ch)) return;
  if (!p.g.focus.Empty()) {
    p.form.Edit2.SetFocus();
    key = 0;
    ch = 0;
    return;
  }
  if (key == vk::Enter) {
    LogIn(p, setup);
  } else if (key == vk::Up) {
    p.form.Edit23.SetFocus();
    p.form.Edit23.SetCaretPosition(0);
  }
}

}  // namespace tv::login

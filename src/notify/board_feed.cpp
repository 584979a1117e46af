#include "notify/board_feed.h"

#include <optional>
#include <string>

#include "data/message_board.h"
#include "data/selected_month.h"
#include "platform/form/thread_set.h"
#include "platform/text/text.h"

namespace tv::notify {

namespace {

// Reads the whole board into smsMemTable; the id of its last row (which the feed shows again as its first
// row: at login that is the greeting), 1 when it is empty.
std::int64_t FirstWaitedId(program::Program& p, const std::string& board) {
  MemTable& rows = p.tables.smsMemTable;
  auto cursor = p.db.smstab.Open({"SELECT * FROM " + board, {}});
  auto hold = rows.Hold();
  rows.LoadFrom(*cursor);
  cursor.reset();
  if (rows.IsEmpty()) return 1;
  rows.Last();
  return rows.FieldByName("id").AsInteger();
}

// Reads row `id` into smsMemTable; the row when it exists.
std::optional<data::BoardRow> ReadRow(program::Program& p, const std::string& board, std::int64_t id) {
  MemTable& rows = p.tables.smsMemTable;
  auto cursor = p.db.smstab.Open({"SELECT * FROM " + board + " where id=?", {Value(id)}});
  auto hold = rows.Hold();
  rows.LoadFrom(*cursor);
  cursor.reset();
  if (rows.IsEmpty()) return std::nullopt;
  rows.First();
  return data::CurrentBoardRow(rows);
}

void Show(program::Program& p, const data::BoardRow& row) {
  if (data::SpokenFor(row, p.g.polzovatel.Get())) p.g.smsGolos = row.text.AsText();
  std::string account = row.ls.IsNull() ? std::string() : std::string(text::Trim(row.ls.AsText()));
  p.loop.Post([&p, author = row.polz.AsText(), line = data::ContentLine(row), account = std::move(account)] {
    p.form.Memo1.AddLine(author);
    p.form.Memo1.AddLine(line);
    if (!account.empty() && p.account_announced) p.account_announced(account);
  });
}

}  // namespace

void SMSS(program::Program& p, std::stop_token stop, program::LoadingMark first_turn, std::chrono::milliseconds poll) {
  const std::string board = data::SelectedPeriod(p.tables.PERIODMemTable).Table("stopi");
  bool started = false;
  do {
    if (!p.g.focusPr.Empty()) continue;
    try {
      if (!started) {
        p.g.idsms = std::to_string(FirstWaitedId(p, board));
        started = true;
      }
      const std::int64_t id = data::BoardId(p.g.idsms.Get());
      if (auto row = ReadRow(p, board, id)) {
        Show(p, *row);
        p.g.idsms = std::to_string(id + 1);
      }
      p.loop.Post([&p] { p.form.Memo1.GoToTextEnd(); });
    } catch (...) {
      // Tried again on the next turn; a lost connection has told the operator already.
    }
    first_turn.Done();
  } while (tv::form::SleepFor(stop, poll));
}

}  // namespace tv::notify

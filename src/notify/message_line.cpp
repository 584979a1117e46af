#include "notify/message_line.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/message_board.h"
#include "data/open_month_hold.h"
#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/sql/connection.h"

namespace tv::notify {
namespace {

// Each try that finds the month changed under its line met a closing committed meanwhile; a second
// closing within one line's post is out of reach of any operator.
constexpr int kTries = 3;
constexpr const char* kMonthMoving =
    "Строка не отправлена: на другом рабочем месте закрывается месяц. Нажмите Enter ещё раз";

// Posts the line to the board of the month the operator works in: an older month selected on purpose is
// that month; the open one is the open month as the main database holds it (after a closing on another
// workstation, the new month). The line is stored only if, with its row already in the board and its
// transaction holding the board, the main database still names that month open; otherwise the row goes
// back and the line is posted again to the month now open. A closing reserves the closed month's board
// before it commits the new month, which waits for lines in flight and keeps new ones off that board until
// the new month is in: no line lands on a closed month's board after its closing, and no line writer holds
// anything another writer waits for. The month is read on the reference loader's attachment, which no job
// holds in a transaction of its own. The feed's counter names the id to start from on the board it
// follows; on another month's board the first free id is taken.
void PostLine(program::Program& p, const std::string& line) {
  const data::PeriodCode selected = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::int64_t followed = data::BoardId(p.g.idsms.Get());
  const auto post = [&](const data::PeriodCode& month) {
    data::PostBoardRow(p.db.smstab, month, month == selected ? followed : 1, [&](std::int64_t id) {
      p.runner.SExecSQL({"insert into " + month.Table("stopi") + "(id, polz, text) VALUES (?, ?, ?)",
                         {Value(id), Value(p.g.polzovatel.Get()), Value(line)}});
    });
  };
  if (!p.runner.OpenMonthSelected()) {
    post(selected);
    return;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const data::PeriodCode month = data::PeriodCode::Require(data::StoredOpenMonth(p.db.PassTable2));
    sql::Transaction unit(p.db.SMSCON);
    post(month);
    if (data::PeriodCode::Require(data::StoredOpenMonth(p.db.PassTable2)) == month) {
      unit.Commit();
      return;
    }
  }
  throw std::runtime_error(kMonthMoving);
}

}  // namespace

void Edit2KeyUp(program::Program& p, int& key, char32_t& ch) {
  if (key != tv::form::vk::Enter || p.form.Edit2.Text().empty()) return;
  key = 0;
  ch = 0;
  PostLine(p, p.form.Edit2.Text());
  p.form.Edit2.Clear();
}

}  // namespace tv::notify

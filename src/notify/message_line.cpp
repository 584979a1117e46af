#include "notify/message_line.h"

#include <string>

#include "data/message_board.h"
#include "data/open_month_hold.h"
#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"

namespace tv::notify {
namespace {

// A closing committed while the line was being posted takes the period row first; the line then goes to the
// month it opened.
constexpr int kTries = 5;

// Posts the line to the board of the month the operator works in: an older month selected on purpose is
// that month; the open one is the open month as the main database holds it (after a closing on another
// workstation, the new month), its period row held until the line is stored, so that no closing comes
// between. The feed's counter names the id to start from on the board it follows; on another month's board
// the first free id is taken.
void PostLine(program::Program& p, const std::string& line) {
  const data::PeriodCode selected = data::SelectedPeriod(p.tables.PERIODMemTable);
  const std::int64_t followed = data::BoardId(p.g.idsms.Get());
  const auto insert = [&](const data::PeriodCode& month, std::int64_t from) {
    data::PostBoardRow(p.db.smstab, month, from, [&](std::int64_t id) {
      p.runner.SExecSQL({"insert into " + month.Table("stopi") + "(id, polz, text) VALUES (?, ?, ?)",
                         {Value(id), Value(p.g.polzovatel.Get()), Value(line)}});
    });
  };
  if (!p.runner.OpenMonthSelected()) return insert(selected, followed);
  for (int attempt = 1;; ++attempt) {
    try {
      sql::Transaction t(p.db.DataConnection);
      const data::PeriodCode month = data::PeriodCode::Require(data::HoldOpenMonth(p.db.PassTable));
      insert(month, text::EqualNoCase(month.Text(), selected.Text()) ? followed : 1);
      t.Commit();
      return;
    } catch (const sql::DbError& e) {
      if (e.Failure() != sql::DbFailure::Conflict || attempt == kTries) throw;
    }
  }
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

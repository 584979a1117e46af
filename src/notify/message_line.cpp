#include "notify/message_line.h"

#include "data/message_board.h"
#include "data/selected_month.h"
#include "platform/form/keys.h"

namespace tv::notify {

void Edit2KeyUp(program::Program& p, int& key, char32_t& ch) {
  if (key != tv::form::vk::Enter || p.form.Edit2.Text().empty()) return;
  key = 0;
  ch = 0;
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  data::PostBoardRow(p.db.smstab, month, data::BoardId(p.g.idsms.Get()), [&](std::int64_t id) {
    p.runner.SExecSQL({"insert into " + month.Table("stopi") + "(id, polz, text) VALUES (?, ?, ?)",
                       {Value(id), Value(p.g.polzovatel.Get()), Value(p.form.Edit2.Text())}});
  });
  p.form.Edit2.Clear();
}

}  // namespace tv::notify

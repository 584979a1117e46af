/*
 * Writes the open account's mark into the selected month's kart row inside a write turn, and only
 * after that succeeds copies it into the in-memory row and the message line.
 */
#include "cards/account_mark.h"

#include "cards/card_write.h"
#include "data/selected_month.h"

namespace tv::cards {

bool SetAccountMark(program::Program& p, const std::string& mark) {
  MemTable& kart = p.tables.KartMemTable;
  std::string id;
  {
    auto hold = kart.Hold();
    id = kart.FieldByName("ID").AsString();
  }
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  if (!OpenMonthWrite(p)) return false;
  try {
    WriteTurn(p, [&] {
      p.runner.ExecSQL({"update " + month.Table("kart") + " set sood = ? where Id = ?", {mark, id}});
    });
  } catch (const WriteRefused& e) {
    p.Refuse(e.what());
    return false;
  }
  {
    auto hold = kart.Hold();
    kart.Edit();
    kart.FieldByName("SOOD").Set(Value(mark));
    kart.Post();
  }
  p.g.mes = mark.empty() ? std::string(kMarkCleared) : "1Пометка \"" + mark + "\"";
  return true;
}

}  // namespace tv::cards

/*
 * Works out the disk room a closing or a re-indexing needs and hands it to RoomShortfall, which
 * turns a lack of it into the operator's refusal.
 */
#include "worker/closing/closing_room.h"

namespace tv::worker {

std::uintmax_t ClosingRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message, std::uintmax_t month_share) {
  // The copies' room plus two month shares: copies needing 500 MB and a share of 40 MB give 580
  // MB.
  return CopiesRoomNeeded(main, message) + 2 * month_share;
}

std::optional<std::string> ClosingRoomShortfall(data::Connections& db) {
  const std::uintmax_t needed = ClosingRoomNeeded(RoomOf(db.DataConnection.Database()), RoomOf(db.SMSCON.Database()),
                                                  MonthShare(db));
  return RoomShortfall(db, needed, "для копий баз и таблиц нового месяца", "закрытие");
}

std::optional<std::string> ReindexRoomShortfall(data::Connections& db) {
  // The re-indexing takes no copies, so one month share is its whole need.
  return RoomShortfall(db, MonthShare(db), "для пересчитанных строк месяца", "индексацию");
}

}  // namespace tv::worker

#include "cards/board_announcement.h"

#include <exception>

#include "billing/charge_run.h"
#include "cards/account_search.h"
#include "cards/card_panels.h"
#include "cards/card_reload.h"
#include "cards/card_view.h"
#include "cards/meter_grids.h"
#include "cards/nach.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

// The card is open ("112", "122") and the operator on its menu ("0" to "8"), not inside a panel.
bool OnCardMenu(program::Program& p) {
  const std::string focus = p.g.focus;
  return focus.size() == 3 && focus[2] == '2' && p.g.focKart.Get().size() == 1;
}

}  // namespace

void RedrawAnnouncedCard(program::Program& p, const std::string& number) {
  if (!OnCardMenu(p) || JobRunning(p) || !OpenMonthShown(p)) return;
  std::string id;
  {
    MemTable& list = p.tables.KartMemTable;
    auto hold = list.Hold();
    if (!list.Active() || list.IsEmpty()) return;
    if (!text::EqualNoCase(text::Trim(list.FieldByName("KOD").AsString()), text::Trim(number))) return;
    id = list.FieldByName("ID").AsString();
  }
  try {
    CardReload(p, id, billing::SelectedMonth(p.tables));
  } catch (const std::exception&) {
    // The card stays as it was read; a lost connection has its own notice, and the next write checks anyway.
    return;
  }
  ShowHeaderLabels(p);
  ShowChartColour(p);
  LayOutBalanceAndMeters(p);
  FillServicesGrid(p);
  // The charges as the rows make them, written already by whoever changed the rows.
  ShowCharges(p);
  SGrid(p);
}

void FollowBoardAnnouncements(program::Program& p) {
  p.account_announced = [&p](const std::string& number) { RedrawAnnouncedCard(p, number); };
}

}  // namespace tv::cards

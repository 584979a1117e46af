#pragma once
// The parts of the card's view that the opening and the month switch both draw from the account's row
// of KartMemTable and the card's tables. Event thread.

#include "program/program.h"

namespace tv::cards {

// The table shows the account's rows only: filter off, "id=" + the quoted id, filter on.
void FilterToAccount(MemTable& table, const std::string& id);

// L1 to L6: number, owner, address, residents and controller, budget and area, phone.
void ShowHeaderLabels(program::Program& p);
// gf := the account's GRAF (twelve zeros when Null); the chart's fill red when consumption falls, light
// cyan otherwise. Throws when a month of the history is no number.
void ShowChartColour(program::Program& p);
// The services grid's place under the meter grid, its caption and height from the account's services,
// and the tariff label under it.
void FillServicesGrid(program::Program& p);
// The balance grid and the amount-to-pay box under it, and the meter grid with its caption.
void LayOutBalanceAndMeters(program::Program& p);
// Label33: the card's month, "Март 2025".
void ShowCardMonth(program::Program& p);

// Shows exactly the highlight of the card menu's item (focKart "1" to "8"); none for another code.
void ShowMenuHighlight(program::TForm1& f, char item);

}  // namespace tv::cards

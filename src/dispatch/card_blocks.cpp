// The open card's keys: closing it, its menu, the month switch, its sub-panels with their command rows and
// print menu, and the chart refresh that ends every press on it.

#include "cards/card_open.h"
#include "cards/card_panels.h"
#include "cards/card_view.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

namespace {

// The amount passed to ScrollChronology for each Down, and negated for each Up, while the
// chronology has the focus ("41").
constexpr double kChronologyStep = 10;

// A service row added and never saved (it has no key i yet) goes when its panel closes.
void DropUnsavedService(program::Program& p) {
  // Only the table's current row is tested and deleted. An inactive or empty table is left
  // untouched, and so is a current row whose "i" holds text.
  MemTable& services = p.tables.kart_uMemTable;
  auto hold = services.Hold();
  if (services.Active() && !services.IsEmpty() && services.FieldByName("i").AsString().empty()) services.Delete();
}

// Esc is split by the length of focKart. One character means the card's menu has the focus, so the
// whole card closes. The second block handles the sub-panels' codes and returns to their menu
// item.
void AddClosing(Dispatcher& d, program::Program& p) {
  // The message line may hold text: Esc still closes the card.
  d.form_blocks.Add(FormKeySlot::CardKeyBlock,
                    {"card: Esc closes the card", vk::Esc,
                     [&p] { return CardShown(p) && std::string(p.g.focKart).size() == 1; },
                     [&p](KeyPress&) { cards::CloseCard(p); }});
  d.form_blocks.Add(FormKeySlot::CardKeyBlock,
                    {"card: Esc closes a sub-panel", vk::Esc,
                     [&p] {
                       // Example: "31", "61" and "611" match. "6111" is a print sub-panel's own
                       // code and is too long. "311" is a command row, handled by AddCommandRows.
                       const std::string k = p.g.focKart;
                       return CardKeys(p) &&
                              (k == "11" || k == "21" || k == "31" || k == "41" || k == "51" ||
                               // the print panel and its menu; its own panels close alone
                               (k.rfind("61", 0) == 0 && k.size() <= 3));
                     },
                     [&p](KeyPress&) {
                       program::TForm1& f = p.form;
                       // Runs for every sub-panel, not only the services one, before focKart is
                       // cut. It changes only the services table.
                       DropUnsavedService(p);
                       // Keeps the first character: "31" returns to menu item "3", and "612"
                       // returns to "6".
                       p.g.focKart.Update([](std::string& k) { k = k.substr(0, 1); });
                       f.Edit2.SetFocus();
                       // Hides all five panels, whichever one the code named.
                       for (tv::form::Control* panel : {&f.ImPribor, &f.ImNorm, &f.ImPrint, &f.ImLS, &f.Image47}) panel->Hide();
                       // Puts LabelTar back 10 below StringGrid3's bottom edge. The command rows'
                       // Esc repeats this for items 1 and 3 but not for item 5.
                       f.LabelTar.SetY(f.StringGrid3.Y() + f.StringGrid3.Height() + 10);
                     }});
}

void AddMenu(Dispatcher& d, program::Program& p) {
  // The menu item in focKart: a single digit from '1' to '8', or '\0' when focKart is longer or
  // outside that range. Both blocks act only on a real item.
  auto item = [&p] {
    const std::string k = p.g.focKart;
    return k.size() == 1 && k[0] >= '1' && k[0] <= '8' ? k[0] : '\0';
  };
  d.form_blocks.Add(FormKeySlot::CardKeyBlock, {"card: Down moves in the menu", vk::Down,
                                                [&p, item] { return CardKeys(p) && item() != '\0'; },
                                                [&p, item](KeyPress&) {
                                                  // Wraps: Down from '8' goes to '1', and Up from '1'
                                                  // goes to '8'. Otherwise the digit's character moves
                                                  // by one, so '3' + 1 gives '4'.
                                                  const char next = item() == '8' ? '1' : static_cast<char>(item() + 1);
                                                  // The highlight is moved before focKart, so the
                                                  // item() calls above still read the old digit.
                                                  cards::ShowMenuHighlight(p.form, next);
                                                  p.g.focKart = std::string(1, next);
                                                }});
  d.form_blocks.Add(FormKeySlot::CardKeyBlock, {"card: Up moves in the menu", vk::Up,
                                                [&p, item] { return CardKeys(p) && item() != '\0'; },
                                                [&p, item](KeyPress&) {
                                                  const char prev = item() == '1' ? '8' : static_cast<char>(item() - 1);
                                                  cards::ShowMenuHighlight(p.form, prev);
                                                  p.g.focKart = std::string(1, prev);
                                                }});
}

// Items 7 and 8 switch the month on Enter. Both blocks are added with Consumes::No, so the Enter
// is not marked consumed.
void AddMonthSwitch(Dispatcher& d, program::Program& p) {
  d.form_blocks.Add(FormKeySlot::CardMonthSwitch,
                    {"card: Enter on item 8 shows the next month", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "8"; },
                     [&p](KeyPress&) { cards::SwitchCardMonth(p, cards::MonthStep::Next); }, Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardMonthSwitch,
                    {"card: Enter on item 7 shows the previous month", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "7"; },
                     [&p](KeyPress&) { cards::SwitchCardMonth(p, cards::MonthStep::Previous); }, Consumes::No});
}

// Command rows: Down and Up between the commands of a row, without wrapping; Esc leaves the row.
void AddCommandRows(Dispatcher& d, program::Program& p) {
  // One command row per sub-panel that has commands. first and last differ only in the third
  // digit, and item is the menu digit that Esc returns to.
  struct Row {
    const char* first;
    const char* last;
    char item;
  };
  // The rows of menu items 1, 3 and 5, with three, three and two commands.
  for (Row row : {Row{"111", "113", '1'}, Row{"311", "313", '3'}, Row{"511", "512", '5'}}) {
    const std::string first = row.first, last = row.last;
    auto in_row = [&p, first, last] {
      const std::string k = p.g.focKart;
      // Plain string comparison works because each row's codes share their first two characters.
      // "312" lies between "311" and "313", while "511" falls outside that row.
      return k.size() == 3 && k >= first && k <= last;
    };
    d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                      {"card: Down in the command row " + first, vk::Down,
                       [&p, in_row, last] { return CardKeys(p) && in_row() && p.g.focKart != last; },
                       [&p](KeyPress&) {
                         std::string k = p.g.focKart;
                         std::string next = k;
                         // Steps the last digit: "111" becomes "112". The condition refuses Down
                         // on the row's last code, so "113" never becomes "114".
                         ++next[2];
                         MoveCommand(p, k, next);
                       }});
    d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                      {"card: Up in the command row " + first, vk::Up,
                       [&p, in_row, first] { return CardKeys(p) && in_row() && p.g.focKart != first; },
                       [&p](KeyPress&) {
                         std::string k = p.g.focKart;
                         std::string prev = k;
                         // Mirror of Down: the condition refuses Up on the row's first code, so
                         // '1' never steps to '0'.
                         --prev[2];
                         MoveCommand(p, k, prev);
                       }});
    const char item = row.item;
    d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                      {"card: Esc leaves the command row " + first, vk::Esc,
                       [&p, in_row] { return CardKeys(p) && in_row(); },
                       [&p, item](KeyPress&) {
                         program::TForm1& f = p.form;
                         // Back to the menu item. Each item then hides its own panel and its row's
                         // highlights, and only the service row first drops an unsaved service.
                         p.g.focKart = std::string(1, item);
                         if (item == '1') {
                           f.ImPribor.Hide();
                           for (tv::form::Image* i : {&f.Image63, &f.Image61, &f.Image65}) i->Hide();
                         } else if (item == '3') {
                           DropUnsavedService(p);
                           f.ImNorm.Hide();
                           for (tv::form::Image* i : {&f.Image83, &f.Image81, &f.Image85}) i->Hide();
                         } else {
                           f.ImLS.Hide();
                           for (tv::form::Image* i : {&f.Image96, &f.Image99}) i->Hide();
                         }
                         // Item 5 leaves LabelTar where it is. Items 1 and 3 put it back under
                         // StringGrid3, as the sub-panel Esc does.
                         if (item != '5') f.LabelTar.SetY(f.StringGrid3.Y() + f.StringGrid3.Height() + 10);
                       }});
  }
}

// The print menu: Down and Up through the ten items in code order (the left column runs on into the
// right one), out to the period fields at both ends; Right and Left between the columns.
void AddPrintMenu(Dispatcher& d, program::Program& p) {
  // The print menu's codes are "610" to "619": three characters that begin with "61".
  auto in_menu = [&p] {
    const std::string k = p.g.focKart;
    return k.size() == 3 && k.compare(0, 2, "61") == 0;
  };
  d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                    {"card: Down in the print menu", vk::Down, [&p, in_menu] { return CardKeys(p) && in_menu(); },
                     [&p](KeyPress&) {
                       const std::string k = p.g.focKart;
                       // Down from the last item leaves the menu for the period field Edit58. It
                       // hides the highlight and sets focKart to "61", the print panel's own code.
                       if (k == "619") {
                         if (tv::form::Image* h = CommandHighlight(p.form, k)) h->Hide();
                         tv::form::FocusSelected(p.form.Edit58);
                         p.g.focKart = "61";
                         return;
                       }
                       std::string next = k;
                       // Otherwise the last digit steps by one. Down on "614" reaches "615", the
                       // right column's first item, so the left column runs on into the right one.
                       ++next[2];
                       MoveCommand(p, k, next);
                     }});
  d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                    {"card: Up in the print menu", vk::Up, [&p, in_menu] { return CardKeys(p) && in_menu(); },
                     [&p](KeyPress&) {
                       const std::string k = p.g.focKart;
                       // Up from the first item leaves the menu in the same way, for the other
                       // period field, Edit57.
                       if (k == "610") {
                         if (tv::form::Image* h = CommandHighlight(p.form, k)) h->Hide();
                         tv::form::FocusSelected(p.form.Edit57);
                         p.g.focKart = "61";
                         return;
                       }
                       std::string prev = k;
                       --prev[2];
                       MoveCommand(p, k, prev);
                     }});
  // Each block acts only when PrintColumnTarget gives a code. Right on "613" moves to "618", while
  // Right on "617" is left to later blocks.
  for (int key : {vk::Right, vk::Left})
    d.form_blocks.Add(FormKeySlot::CardPanelNavigation,
                      {key == vk::Right ? "card: Right in the print menu" : "card: Left in the print menu", key,
                       [&p, key] { return CardKeys(p) && !PrintColumnTarget(p.g.focKart, key).empty(); },
                       [&p, key](KeyPress&) {
                         const std::string k = p.g.focKart;
                         MoveCommand(p, k, PrintColumnTarget(k, key));
                       }});
  // The message line takes Right and Left first while it has the keyboard, as it does in the print menu.
  for (int key : {vk::Right, vk::Left})
    d.edit2_blocks.Add(Edit2KeySlot::CardPrintColumns,
                       {key == vk::Right ? "card: Right in the print menu" : "card: Left in the print menu", key,
                        [&p, key] { return p.form.Edit2.Text().empty() && !PrintColumnTarget(p.g.focKart, key).empty(); },
                        [&p, key](KeyPress&) {
                          // Unlike the form's blocks, this condition reads only the line's text
                          // and focKart, not CardShown.
                          const std::string k = p.g.focKart;
                          MoveCommand(p, k, PrintColumnTarget(k, key));
                        }});
}

// Enter on menu items 1, 3, 4, 5 and 6 calls that item's opener. Items 2, 7 and 8 get no opener
// here, and 7 and 8 switch the month instead.
void AddPanels(Dispatcher& d, program::Program& p) {
  struct Opener {
    const char* item;
    const char* name;
    void (*open)(program::Program&);
  };
  for (Opener o : {Opener{"1", "card: Enter on item 1 opens the meter panel", cards::OpenMeterPanel},
                   Opener{"3", "card: Enter on item 3 opens the service panel", cards::OpenServicePanel},
                   Opener{"4", "card: Enter on item 4 opens the chronology", cards::OpenChronologyPanel},
                   Opener{"5", "card: Enter on item 5 opens the account panel", cards::OpenAccountPanel},
                   Opener{"6", "card: Enter on item 6 opens the print panel", cards::OpenPrintPanel}}) {
    const std::string item = o.item;
    // The item is copied into a string that the condition owns, and focKart is compared with it on
    // each Enter.
    d.form_blocks.Add(FormKeySlot::CardPanels, {o.name, vk::Enter, [&p, item] { return CardKeys(p) && p.g.focKart == item; },
                                                [&p, open = o.open](KeyPress&) { open(p); }});
  }
  // While the chronology has the focus, Down and Up scroll it by kChronologyStep in opposite
  // directions. Both leave the key unconsumed.
  d.form_blocks.Add(FormKeySlot::CardPanels,
                    {"card: Down scrolls the chronology", vk::Down, [&p] { return CardKeys(p) && p.g.focKart == "41"; },
                     [&p](KeyPress&) { cards::ScrollChronology(p, kChronologyStep); }, Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardPanels,
                    {"card: Up scrolls the chronology", vk::Up, [&p] { return CardKeys(p) && p.g.focKart == "41"; },
                     [&p](KeyPress&) { cards::ScrollChronology(p, -kChronologyStep); }, Consumes::No});
  // This Esc is handled in the message line's handler. It hides Imhron, returns focKart to item
  // "4" and gives the keyboard back to Edit2.
  d.edit2_blocks.Add(Edit2KeySlot::ChronologyClose, {"card: Esc closes the chronology", vk::Esc,
                                                     [&p] { return p.g.focKart == "41"; }, [&p](KeyPress&) {
                                                       p.form.Imhron.Hide();
                                                       p.g.focKart = "4";
                                                       p.form.Edit2.SetFocus();
                                                     }});
}

}  // namespace

// Adds the card's families, then a block for any key in the CardKeyBlockEnd slot. That block
// refreshes the chart whenever a card is shown and the line is empty, and leaves the key
// unconsumed.
void AddCard(Dispatcher& d, program::Program& p) {
  AddClosing(d, p);
  AddMenu(d, p);
  AddMonthSwitch(d, p);
  AddCommandRows(d, p);
  AddPrintMenu(d, p);
  AddPanels(d, p);
  d.form_blocks.Add(FormKeySlot::CardKeyBlockEnd, {"card: the chart takes the account's history", kAnyKey,
                                                   [&p] { return CardKeys(p); },
                                                   [&p](KeyPress&) { cards::RefreshCardChart(p); }, Consumes::No});
}

}  // namespace tv::dispatch

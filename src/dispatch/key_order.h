#pragma once
// The order of the blocks of the two key handlers of the main screen, one list each. A family of blocks
// lives with its subsystem and is added to its slot; the place of the slot here is its place in every key
// press. Slots a later subsystem fills stay empty until then.
//
// Why the order matters: several blocks leave the key unconsumed, so the blocks after them see the same
// key against the new state. The main menu closes the program on Esc before the search panel returns to
// the main menu on an unconsumed Esc; the panels opened from the service and settings menus take their
// Up, Down and Esc before the menus would move or close; the document dialogs take their Esc before the
// document menus close; the card's key block follows the opening of the card, which it completes in the
// same press.

namespace tv::dispatch {

// FormKeyDown, the form's own key handler: the key reaches it when the focused control has not used it.
enum class FormKeySlot {
  MainScreenLoaded,          // Enter or Esc after the main screen's fade-in: the chart counts as loaded
  MainMenu,                  // Down (bottom item first), Up (top item first), Esc closes the program
  AccountSearch,             // search panel: opening, closing, cursor, plain and extended, the search
  AccountList,               // result list: rows, opening the card, closing the list; closing the card
  CardKeyBlock,              // open card: sub-panel Esc, card menu Up and Down
  CardSpokenHints,           // hints spoken when the card opens
  CardMonthSwitch,           // previous and next month of the card
  CardPanelNavigation,       // command rows of the card's panels and the print menu
  CardPanels,                // meters, services, chronology, account data and print panels
  CardPayment,               // payment panel and posting
  CardReceipts,              // text and fiscal receipts
  CardMarks,                 // F7 to F12: chronology line and account marks
  CardOperations,            // meter, service and account operations
  CardDocuments,             // chronology, account statement, debt certificate
  DocumentDialogs,           // registers dialog of the individuals' menu, card print parameters
  CardKeyBlockEnd,           // card chart refresh, "0" becomes "1"
  BulkReadings,              // readings grid of the individuals' menu
  ServiceAndSettingsPanels,  // panels of the service and settings items, opening the settings menu
  ReferenceBooks,            // list, grid, buttons and entry panel of the reference books
  Users,                     // users list
  Menus,                     // opening the document and service menus, moving in the menus, Esc in them
  JobHandOver,               // menu items that hand a job to the worker, exchange menu, threshold boxes
  FunctionKeys,              // F1 to F4
};

// Edit2KeyDown, the message line's key handler: runs before the line's own editing.
enum class Edit2KeySlot {
  DocumentMenuToPeriod,  // Left on the individuals' left column returns to the period field
  ChronologyClose,       // Esc on the card's chronology panel
  BookGridButtons,       // Home and End in a reference book's grid, Right and Left between it and its buttons
  UserGridButtons,       // Home and End in the users grid, Right and Left between it and its buttons
  DocumentMenuColumns,   // Right and Left between the individuals' two menu columns
  SearchButtons,         // Right and Left between "Найти" and "Дополнительно"
  CardPrintColumns,      // Right and Left between the card print menu's columns
};

}  // namespace tv::dispatch

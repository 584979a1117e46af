#pragma once
// The families of blocks this subsystem adds to the two key handlers, one file each.

#include <memory>
#include <string>

#include "program/program.h"
#include "dispatch/dispatcher.h"
#include "dispatch/screen_menus.h"

namespace tv::dispatch {

// Blocks and field handlers keep the menus alive with them.
using MenusPtr = std::shared_ptr<ScreenMenus>;

// Main menu: Down and Up without consuming the key, Esc closes the program; Enter or Esc once the main
// screen has faded in.
void AddMainMenu(Dispatcher& d, program::Program& p, const MenusPtr& m);
void AddMainScreenLoaded(Dispatcher& d, program::Program& p);
// Enter on "ФИЗ. ЛИЦА", "ЮР. ЛИЦА" and "СЕРВИС" opens their panels.
void AddMenuOpening(Dispatcher& d, program::Program& p, const MenusPtr& m);
// Enter on "НАСТРОЙКИ" opens the settings menu with its list of missing settings.
void AddSettingsMenuOpening(Dispatcher& d, program::Program& p, const MenusPtr& m);
// The panels of the service and settings items: receipt blanks ("49"), the SMS settings ("44"), the users'
// activity report ("42"), the salary ("43") and reassignment ("41") panels, the requisites ("55"), the
// connection parameters ("57") and the product's web page ("58").
void AddReceiptBlanks(Dispatcher& d, program::Program& p);
void AddSmsPanel(Dispatcher& d, program::Program& p);
void AddActivityReport(Dispatcher& d, program::Program& p);
void AddJobPanels(Dispatcher& d, program::Program& p);
void AddSettingsPanels(Dispatcher& d, program::Program& p);
// Down and Up inside the service, settings and document menus; Esc leaves them.
void AddMenuMoves(Dispatcher& d, program::Program& p, const MenusPtr& m);
// Menu items that hand a job to the worker, the exchange menu and the two threshold boxes.
void AddMenuJobs(Dispatcher& d, program::Program& p);
void AddExchangeMenu(Dispatcher& d, program::Program& p, const MenusPtr& m);
void AddThresholdBoxes(Dispatcher& d, program::Program& p);
void AddFunctionKeys(Dispatcher& d, program::Program& p);
// The account search: its panel, cursor and commands, the list of the accounts found, and Right and Left
// between "Найти" and "Дополнительно" on the message line.
void AddAccountSearch(Dispatcher& d, program::Program& p);
// The open account card: closing, menu, month switch, sub-panels, command rows and print menu.
void AddCard(Dispatcher& d, program::Program& p);
// The card's payment panel with its fields, the posting, and the text and fiscal receipts.
void AddPayment(Dispatcher& d, program::Program& p);
// F7 on the card: the free chronology note.
void AddChronologyNote(Dispatcher& d, program::Program& p);
// F8 to F12 on the card: the account mark, and the court notice with the court mark.
void AddAccountMarks(Dispatcher& d, program::Program& p);
// Enter on the commands of the card's meter, service and account panels, and those panels' fields.
void AddCardOperations(Dispatcher& d, program::Program& p);
// The card's print items that make a document at once, and the charges detail handed to the worker.
void AddCardDocuments(Dispatcher& d, program::Program& p);
// Edit2KeyDown: Left to the period field, Right and Left between the individuals' two columns.
void AddDocumentColumns(Dispatcher& d, program::Program& p, const MenusPtr& m);
// The settings menu's reference books (list, grid, buttons, entry panel's Esc) and users list.
void AddReferenceBooks(Dispatcher& d, program::Program& p);
void AddUsersList(Dispatcher& d, program::Program& p);
// Up, Down, PageUp and PageDown in the books' or the users' grid (its code `prefix` + digits, grid_length
// long) and Up and Down between its two buttons.
void AddGridMoves(Dispatcher& d, program::Program& p, FormKeySlot slot, const std::string& name, const char* prefix,
                  size_t grid_length);
// Edit2KeyDown: Home and End in a book's or the users' grid, Right and Left between it and its buttons.
void AddBookGridButtons(Dispatcher& d, program::Program& p);

}  // namespace tv::dispatch

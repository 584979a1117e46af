/*
 * Builds the dispatcher and wires it into the form. Install fills both block lists through the
 * family adders, then sets the form's and message line's key handlers. Each handler runs its list
 * and then FollowLineTyping, which also runs on each repaint of the line. FormKeyDown zeroes the
 * key after its blocks, while Edit2KeyDown leaves unconsumed keys to the line.
 */
#include "dispatch/dispatcher.h"

#include <memory>

#include "dispatch/families.h"
#include "dispatch/message_line_typing.h"

namespace tv::dispatch {

void Dispatcher::FormKeyDown(KeyPress& press) const {
  form_blocks.Run(press);
  // Whatever the blocks did, the form receives key 0 after them.
  press.key = 0;
}

void Dispatcher::Edit2KeyDown(KeyPress& press) const { edit2_blocks.Run(press); }

Dispatcher& Install(program::Program& program) {
  // Each handler lambda below copies this pointer, so the dispatcher and the returned reference
  // stay alive while those handlers remain attached.
  auto dispatcher = std::make_shared<Dispatcher>();
  // One set of menus, shared by every adder that takes m.
  const MenusPtr m = std::make_shared<ScreenMenus>(program);
  Dispatcher& d = *dispatcher;

  AddMainScreenLoaded(d, program);
  AddMainMenu(d, program, m);
  AddAccountSearch(d, program);
  AddSettingsMenuOpening(d, program, m);
  AddReceiptBlanks(d, program);
  AddSmsPanel(d, program);
  AddActivityReport(d, program);
  AddJobPanels(d, program);
  AddSettingsPanels(d, program);
  AddMenuOpening(d, program, m);
  AddMenuMoves(d, program, m);
  AddMenuJobs(d, program);
  AddExchangeMenu(d, program, m);
  AddThresholdBoxes(d, program);
  AddFunctionKeys(d, program);
  AddCard(d, program);
  AddPayment(d, program);
  AddChronologyNote(d, program);
  AddAccountMarks(d, program);
  AddCardOperations(d, program);
  AddCardDocuments(d, program);
  AddDocumentColumns(d, program, m);
  AddReferenceBooks(d, program);
  AddUsersList(d, program);
  AddBookGridButtons(d, program);

  // The handlers own the dispatcher, whose blocks own the menus they move in.
  program.form.OnKeyDown = [dispatcher, &program](tv::form::Control&, int& key, char32_t& ch, unsigned shift) {
    KeyPress press{key, ch, shift};
    dispatcher->FormKeyDown(press);
    FollowLineTyping(program);
  };
  program.form.Edit2.OnKeyDown = [dispatcher, &program](tv::form::Control&, int& key, char32_t& ch, unsigned shift) {
    KeyPress press{key, ch, shift};
    dispatcher->Edit2KeyDown(press);
    FollowLineTyping(program);
  };
  program.form.Edit2.OnPaint = [&program](tv::form::Control&) { FollowLineTyping(program); };
  return d;
}

}  // namespace tv::dispatch

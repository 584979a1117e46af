#pragma once
// The key dispatcher of the main screen: the form's key handler FormKeyDown and the message line's handler
// Edit2KeyDown, each a fixed sequence of blocks (key_order.h). This subsystem installs both with the menus'
// blocks; every other subsystem adds its own family to its slot:
//
//   dispatch::Dispatcher& keys = dispatch::Install(program);
//   keys.form_blocks.Add(dispatch::FormKeySlot::AccountSearch, {"search: open the panel", vk::Enter, ...});

#include "program/program.h"
#include "dispatch/key_block_list.h"
#include "dispatch/key_order.h"

namespace tv::dispatch {

class Dispatcher {
 public:
  KeyBlockList<FormKeySlot> form_blocks;
  KeyBlockList<Edit2KeySlot> edit2_blocks;

  // Every block in order; afterwards the key is spent, whether a block used it or not.
  void FormKeyDown(KeyPress& press) const;
  // Every block in order; what no block consumed goes on to the line's own editing.
  void Edit2KeyDown(KeyPress& press) const;
};

// Attaches FormKeyDown to the form and Edit2KeyDown to the message line, with the blocks of the main menu,
// the document, service, settings and exchange menus, the job hand-over and the function keys, and keeps
// typing off the message line away from the main menu (message_line_typing.h). The dispatcher lives as
// long as the form's handlers.
Dispatcher& Install(program::Program& program);

}  // namespace tv::dispatch

/*
 * Drops a leading "f" from the state code; a code of at most one character leaves the line
 * writable.
 */
#include "dispatch/message_line_typing.h"

#include <string>

namespace tv::dispatch {

bool LineTakesTyping(std::string_view focus) {
  if (focus.starts_with('f')) focus.remove_prefix(1);
  return focus.size() <= 1;
}

void FollowLineTyping(program::Program& p) {
  const std::string focus = p.g.focus;
  p.form.Edit2.SetReadOnly(!LineTakesTyping(focus));
}

}  // namespace tv::dispatch

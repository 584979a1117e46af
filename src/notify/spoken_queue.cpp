/*
 * Each memo repaint speaks the queued text and empties the slot.
 */
#include "notify/spoken_queue.h"

namespace tv::notify {

void Memo1Paint(program::Program& p) {
  const std::string text = p.g.smsGolos.Exchange({});
  if (!text.empty()) p.Speak(text);
}

}  // namespace tv::notify

#pragma once
// Qt's X connection, on finding the display gone, warns "The X11 connection broke" and calls exit() from
// inside the event loop; exit() then destroys statics that the program's threads still wait on. The
// warning comes first, on the event thread: the program ends itself there, whole, instead.

#include <functional>

namespace tv::view {

// While the returned guard lives, the warning runs `end` (which does not return) instead of letting
// the library go on to exit(). Other messages go where they went before.
class LostDisplayGuard {
 public:
  explicit LostDisplayGuard(std::function<void()> end);
  ~LostDisplayGuard();
  LostDisplayGuard(const LostDisplayGuard&) = delete;
  LostDisplayGuard& operator=(const LostDisplayGuard&) = delete;
};

}  // namespace tv::view

#pragma once
// Runs the form's event loop inside Qt's: whenever the model's loop is woken (a closure posted from any thread,
// a timer added) one turn is queued on the Qt thread; a single-shot Qt timer stands for the model's next due
// timer. After each turn `after_turn` runs (the window checks whether the form was closed).

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace tv::form {
class EventLoop;
}  // namespace tv::form

namespace tv::view {

class LoopDriver : public QObject {
 public:
  // Construct on the loop's event thread, which must be the Qt thread. Work queued before runs soon after.
  explicit LoopDriver(tv::form::EventLoop& loop, std::function<void()> after_turn = {});
  ~LoopDriver() override;
  LoopDriver(const LoopDriver&) = delete;
  LoopDriver& operator=(const LoopDriver&) = delete;

 private:
  struct WakeTarget;
  void Turn();
  void Rearm();

  tv::form::EventLoop& loop_;
  std::function<void()> after_turn_;
  QTimer timer_;
  std::shared_ptr<WakeTarget> wake_;
};

}  // namespace tv::view

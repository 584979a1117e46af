#include "view/loop_driver.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/form/event_loop.h"
#include "platform/form/program_clock.h"

namespace tv::view {

// Shared with the wake hook, which other threads may still hold a copy of while the driver goes away: the
// receiver is cleared under the lock, so no turn is ever queued to a destroyed object.
struct LoopDriver::WakeTarget {
  std::mutex mutex;
  LoopDriver* receiver = nullptr;
  std::atomic<bool> queued{false};

  void Wake() {
    std::lock_guard lock(mutex);
    if (receiver == nullptr || queued.exchange(true)) return;
    LoopDriver* driver = receiver;
    QMetaObject::invokeMethod(driver, [driver] { driver->Turn(); }, Qt::QueuedConnection);
  }
};

LoopDriver::LoopDriver(tv::form::EventLoop& loop, std::function<void()> after_turn)
    : loop_(loop), after_turn_(std::move(after_turn)), wake_(std::make_shared<WakeTarget>()) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Turn(); });
  wake_->receiver = this;
  loop_.SetWakeHook([wake = wake_] { wake->Wake(); });
  wake_->Wake();  // whatever was posted or armed before the window existed
}

LoopDriver::~LoopDriver() {
  loop_.SetWakeHook({});
  std::lock_guard lock(wake_->mutex);
  wake_->receiver = nullptr;
}

void LoopDriver::Turn() {
  wake_->queued = false;
  loop_.RunPending();
  Rearm();
  if (after_turn_) after_turn_();
}

void LoopDriver::Rearm() {
  const auto due = loop_.NextTimerDue();
  if (!due || loop_.Closed()) {
    timer_.stop();
    return;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(tv::form::ProgramClock::Instance().WallTimeOf(*due) -
                                                                 tv::form::EventLoop::Clock::now());
  timer_.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, 24LL * 3600 * 1000)));
}

}  // namespace tv::view

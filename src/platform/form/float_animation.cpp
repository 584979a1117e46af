/*
 * Drives one number property of the parent. Start applies the start value, counts as busy work of
 * the form's loop and adds a frame timer. Each Tick applies the eased fraction of the elapsed
 * time, and the first tick at or past the end applies the stop value, stops and raises OnFinish.
 * Stop removes the timer and the busy count together, keyed on timer_ being non-zero.
 */
#include "platform/form/float_animation.h"

#include <algorithm>
#include <chrono>

#include "platform/form/form.h"

namespace tv::form {
namespace {
// About sixty steps a second, as a display refreshes.
constexpr std::chrono::milliseconds kFrame{16};
}  // namespace

FloatAnimation::FloatAnimation(std::string name) : Control(std::move(name), Kind::FloatAnimation) {
  SetVisible(false);
}

// The timer closure holds this, so the timer has to go before the object does.
FloatAnimation::~FloatAnimation() { Stop(); }

void FloatAnimation::SetPropertyName(std::string name) { property_ = std::move(name); }
void FloatAnimation::SetStartValue(double v) { start_ = v; }
void FloatAnimation::SetStopValue(double v) { stop_ = v; }
// A negative duration becomes 0; Tick then takes t as 1, so the first tick finishes.
void FloatAnimation::SetDuration(double seconds) { duration_ = std::max(0.0, seconds); }

double FloatAnimation::Ease(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // For example t = 0.25 gives 0.125, and t = 0.75 gives u = 0.5, so 1 - 0.125 = 0.875.
  if (t < 0.5) return 2 * t * t;
  double u = -2 * t + 2;
  return 1 - u * u / 2;
}

void FloatAnimation::Apply(double value) {
  if (Parent() != nullptr) Parent()->SetFloatProperty(property_, value);
}

void FloatAnimation::Start() {
  Form* form = OwnerForm();
  if (form == nullptr) return;
  // Stopping first keeps one timer and one busy count per animation when it is restarted.
  Stop();
  EventLoop& loop = form->Loop();
  Apply(start_);
  started_ = loop.Now();
  loop.AddBusy();
  timer_ = loop.AddTimer(kFrame, [this] { Tick(); });
}

void FloatAnimation::Stop() {
  if (timer_ == 0) return;
  EventLoop& loop = OwnerForm()->Loop();
  loop.RemoveTimer(timer_);
  loop.RemoveBusy();
  timer_ = 0;
}

void FloatAnimation::Tick() {
  double t = duration_ > 0 ? (OwnerForm()->Loop().Now() - started_) / duration_ : 1;
  if (t >= 1) {
    Finish();
    return;
  }
  Apply(start_ + (stop_ - start_) * Ease(t));
}

void FloatAnimation::Finish() {
  Apply(stop_);
  // It is stopped before OnFinish, so the handler sees Running as false and may Start it again.
  Stop();
  if (OnFinish) OnFinish(*this);
}

void FloatAnimation::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.property) property_ = *d.property;
  if (d.start_value) start_ = *d.start_value;
  if (d.stop_value) stop_ = *d.stop_value;
  if (d.duration) duration_ = *d.duration;
  if (d.auto_start) auto_start_ = *d.auto_start;
}

std::optional<std::string> FloatAnimation::Property(std::string_view prop) const {
  if (prop == "Running") return BoolText(Running());
  if (prop == "PropertyName") return property_;
  if (prop == "StartValue") return FormatNumber(start_);
  if (prop == "StopValue") return FormatNumber(stop_);
  if (prop == "Duration") return FormatNumber(duration_);
  return Control::Property(prop);
}

}  // namespace tv::form

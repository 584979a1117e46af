#pragma once
// Animates one number property of its parent (Opacity, VScrollBar.Value) from StartValue to StopValue over
// Duration seconds, easing in and out, on the timers of the form's event loop. While it runs it counts as
// work in progress of the loop (so "wait idle" waits for it). OnFinish runs on the event thread once the
// stop value is set.

#include <cstdint>
#include <string>

#include "platform/form/control.h"

namespace tv::form {

class FloatAnimation : public Control {
 public:
  explicit FloatAnimation(std::string name);
  ~FloatAnimation() override;

  const std::string& PropertyName() const { return property_; }
  void SetPropertyName(std::string name);
  double StartValue() const { return start_; }
  void SetStartValue(double v);
  double StopValue() const { return stop_; }
  void SetStopValue(double v);
  double Duration() const { return duration_; }  // seconds
  void SetDuration(double seconds);
  // Starts when the form is shown.
  bool AutoStart() const { return auto_start_; }
  void SetAutoStart(bool v) { auto_start_ = v; }

  // Sets the start value at once and runs to the stop value; restarting a running animation begins anew.
  void Start();
  // Stops where it is, without the finish event.
  void Stop();
  bool Running() const { return timer_ != 0; }

  std::function<void(Control& sender)> OnFinish;

  // Ease in and out (quadratic): 0 at t = 0, 1 at t = 1, symmetric around t = 0.5.
  static double Ease(double t);

  void ApplyDesign(const Design& d) override;
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Running"; }

 private:
  void Tick();
  void Finish();
  void Apply(double value);
  std::string property_ = "Opacity";
  double start_ = 0;
  double stop_ = 1;
  double duration_ = 0.2;
  bool auto_start_ = false;
  std::uint64_t timer_ = 0;
  double started_ = 0;  // loop time in seconds when it started
};

}  // namespace tv::form

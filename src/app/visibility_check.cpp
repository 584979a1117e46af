/*
 * Builds the check the driver runs after each step. It gathers the form's visibility problems,
 * then adds a cut notice text and any stale keyboard marks. When any problem is found it throws a
 * DriverError naming each control, after writing a numbered screenshot if the driver can make one.
 */
#include "app/visibility_check.h"

#include <memory>
#include <system_error>

#include "platform/form/control.h"
#include "platform/form/keyboard_marks.h"
#include "platform/form/stacking.h"
#include "platform/form/visibility.h"
#include "program/notice_size.h"

namespace tv::app {

void InstallVisibilityCheck(Driver& driver, program::Program& program, std::filesystem::path shots, std::string name) {
  // The counter and the marks watch are shared pointers owned by the lambda the driver keeps. The
  // counter numbers the screenshots: a failure at the third step writes <name>-step3.png.
  auto steps = std::make_shared<int>(0);
  auto marks = std::make_shared<tv::form::KeyboardMarksWatch>(program.form);
  driver.SetStepCheck([&driver, &program, shots = std::move(shots), name = std::move(name), steps, marks] {
    ++*steps;
    std::vector<tv::form::VisibilityProblem> problems = tv::form::CheckVisibility(program.form);
    // The notice shows its whole message, whatever the panel under it.
    const program::TForm1& f = program.form;
    // A needed height up to half a unit above the panel's still passes, so 20.4 against a height
    // of 20 is not reported.
    if (tv::form::Painted(f.labmes2) && program::NoticeTextHeight(f) > f.labmes2.Height() + 0.5) {
      problems.push_back({&f.labmes2, "text \"" + f.labmes2.Text() + "\" cut: needs " +
                                          std::to_string(static_cast<int>(program::NoticeTextHeight(f))) + " of height, has " +
                                          std::to_string(static_cast<int>(f.labmes2.Height()))});
    }
    for (const tv::form::Control* stale : marks->Stale()) {
      const tv::form::Control* focused = program.form.Focused();
      problems.push_back({stale, "shows the keyboard beside " + (focused != nullptr ? focused->Name() : std::string("nothing")) +
                                     ": not painted again when it lost it"});
    }
    if (problems.empty()) return;
    std::string text = "not shown as it must be at " + std::to_string(program.form.ScreenWidth()) + "x" +
                       std::to_string(program.form.ScreenHeight()) + " units:";
    for (const auto& p : problems) text += "\n    " + p.control->Name() + ": " + p.what;
    if (driver.ScreenshotMaker()) {
      std::error_code ec;
      std::filesystem::create_directories(shots, ec);
      const std::filesystem::path png = shots / (name + "-step" + std::to_string(*steps) + ".png");
      // Only a screenshot the driver reports as written is named in the message. A folder that
      // could not be made shows up only as a missing path.
      if (driver.WriteScreenshot(png.string())) text += "\n  screenshot: " + png.string();
    }
    throw DriverError(text);
  });
}

}  // namespace tv::app

#pragma once
// The visibility check of driven sessions: after every step the control with the keyboard, the cursor and
// the fields of their panel must show whole, with their texts uncut, every panel on screen must hold its
// children (platform/form/visibility.h), the notice panel must show its whole message, and only the
// control with the keyboard may still wear its marks on a window that repaints what changed
// (platform/form/keyboard_marks.h). A failing step fails its script line, naming the controls, and leaves
// a screenshot of the screen as it was.

#include <filesystem>
#include <string>

#include "app/driver.h"

namespace tv::app {

// Installs the check on the driver. Screenshots go to shots/<name>-step<N>.png (N counts the steps) when the
// driver can paint; the folder is made when the first one is written.
void InstallVisibilityCheck(Driver& driver, program::Program& program, std::filesystem::path shots, std::string name);

}  // namespace tv::app

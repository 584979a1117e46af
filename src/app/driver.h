#pragma once
// The headless driver: runs the program without a window and carries out script lines, one command each,
// printing what it is asked on `out`. The same commands are methods for the tests.
//
//   key NAME [xN]        press (and release) a key: Enter Esc Up Down Left Right PageUp PageDown Backspace
//                        Delete Home End Tab Space F1..F12, a letter A..Z or a digit 0..9
//   type TEXT            type the characters of TEXT (UTF-8) one by one, each a key press with its character
//   wait idle            until the worker holds no job, the login's loaders have ended, no closure is queued
//                        and no animation runs (60 s at most)
//   wait MS              let MS milliseconds of the program's clock pass, running the loop (for timing
//                        itself; to wait for something to happen, wait until it has)
//   wait until NAME=VALUE
//                        until a global (NAME) or a control's property (CONTROL.PROP) prints VALUE, as
//                        "get" or "show" would print it (10 s at most; then the line fails saying what
//                        it had)
//
// The waits cost the program's work, not its pauses: while the program only waits for its clock (message
// and notice times, fades, the worker's polls, pauses between requests), the clock skips to the next
// wake-up at once (app/idle_clock.h). The limits above are wall-clock time.
//   show CONTROL [PROP]  print "CONTROL.PROP=value" (PROP defaults to the control's main property)
//   get NAME             print "NAME=value" for a global
//   messages             print every text posted to mes since the last call, one a line, as posted
//                        (the kind digit first: "1Тихий режим включен.")
//   spoken               print every text given to the voice since the last call, one a line
//   focused              print the name of the focused control (an empty line when none)
//   sql STATEMENT        run on the main database; print the rows tab-separated, NULL as \N
//   sqlmes STATEMENT     the same on the message database
//   answer PATH          the answer of the next file dialog (empty: cancel); a relative path names a file
//                        of the program folder
//   replace yes|no       the answer of the next question whether a save replaces a file that is there
//                        (none waiting: no)
//   sqlfile FILE STATEMENT
//                        write the rows of a query on the main database into FILE (of the program folder when
//                        relative) as an exchange file is written: each row's columns joined by ";",
//                        Windows-1251, CR LF after every line; prints nothing
//   sqlbook FILE STATEMENT
//                        write the rows of a query on the main database into the workbook FILE: the column
//                        names in row 1, numbers as numbers, "dd.mm.yyyy" texts as dates; prints nothing
//   compare FILE1 FILE2  print "FILE1 = FILE2" when the files hold the same bytes, else the first line where
//                        they differ ("FILE1:N: ..." and "FILE2:N: ...", read as Windows-1251)
//   screenshot FILE      write a PNG of the screen at its size in pixels (needs the window's painter)
//   halfcovered          print every label or caption that a panel laid over it covers in part, one a line
//                        ("vizar: half covered by poisk"); nothing when every text shows whole or is hidden
//
// Empty lines, lines starting with "#" and the expected-output lines of scenario files (starting with ">")
// are skipped. Printed values keep their text, except that line breaks inside a value are written as \n
// (and \r), so that every value takes one line.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/screen_size.h"
#include "program/program.h"
#include "app/scripted_dialogs.h"

namespace tv::app {

// A script line that cannot be carried out; the message says why.
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  // Paints the form into a PNG file of the given size; false on failure.
  using ScreenshotFn = std::function<bool(tv::form::Form& form, const std::string& png_path, int width, int height)>;

  Driver(program::Program& program, std::ostream& out);
  ~Driver();

  // Runs form creation, shows and activates the form and lets the queued work run; then, unless told not
  // to, runs the loop until the start's wait for its first attachment has ended (the login or the
  // connection panel up), as a script expects its first key to meet them.
  void Start(bool through_connecting = true);
  // Ends the program as closing the window would.
  void Finish();

  // Carries out one script line; throws DriverError when it fails.
  void Execute(std::string_view line);
  // Runs a whole script; on the first failing line writes "NAME:LINE: message" to err and returns 1;
  // returns 0 when every line ran.
  int RunScript(std::istream& script, const std::string& name, std::ostream& err);

  void Key(std::string_view name, int times = 1);
  void PressKey(int code, char32_t ch = 0, unsigned shift = 0);
  void Type(std::string_view utf8);
  void WaitIdle(std::chrono::milliseconds limit = std::chrono::seconds(60));
  void Wait(std::chrono::milliseconds duration);
  // target: a global's name or CONTROL.PROP; value as printed (line breaks as \n).
  void WaitUntil(std::string_view target, std::string_view value,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::string Show(std::string_view control, std::string_view prop = {});  // the value only
  std::string Get(std::string_view name);
  std::vector<std::string> Messages();
  std::vector<std::string> Spoken();
  std::string Focused();
  std::vector<std::string> Sql(std::string_view statement);
  std::vector<std::string> SqlMes(std::string_view statement);
  void Answer(std::string path);
  void AnswerReplace(bool yes) { dialogs_.AnswerReplace(yes); }
  // The folder each file dialog asked since the last call opened in.
  std::vector<std::string> DialogStartFolders() { return dialogs_.TakeStartFolders(); }
  void SqlFile(std::string_view file, std::string_view statement);
  std::vector<std::string> Compare(std::string_view first, std::string_view second);
  void Screenshot(const std::string& png_path);

  void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }
  const ScreenshotFn& ScreenshotMaker() const { return screenshot_; }
  // The screen's size in pixels that the form's units are painted to (a form laid out for a 1366 x 768
  // screen keeps the units of a larger one); without it the screenshots take one pixel a unit.
  void SetScreenPixels(tv::form::ScreenSize pixels) { screen_pixels_ = pixels; }
  // Paints the screen into a PNG at its size in pixels; false without a painter or on failure.
  bool WriteScreenshot(const std::string& png_path);
  // Runs after every step that moves the program on (key, type, wait); it throws DriverError to fail the
  // line (the visibility check of app/visibility_check.h).
  void SetStepCheck(std::function<void()> check) { step_check_ = std::move(check); }

  // Runs the queued closures, the due timers and the paint handlers once.
  void Settle();

 private:
  void Print(std::string_view text);
  void RequireRunning() const;
  std::string InFolder(std::string_view path) const;
  std::vector<std::string> RunSql(tv::sql::Query& query, std::string_view statement);

  program::Program& program_;
  std::ostream& out_;
  ScriptedDialogs dialogs_;
  ScreenshotFn screenshot_;
  tv::form::ScreenSize screen_pixels_;
  std::function<void()> step_check_;
  size_t spoken_seen_ = 0;
};

// One value on one line: CR and LF written as \r and \n.
std::string OneLine(std::string_view text);

}  // namespace tv::app

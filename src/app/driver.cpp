/*
 * Drives a Program with no person at the keyboard: each script line presses keys, types, waits for
 * idleness, a time or a value, prints a property, a global or SQL rows, writes or compares files,
 * or takes a screenshot. RunScript hands lines one at a time to Execute, which parses a line and
 * calls the matching method; the first failing line stops the script. After every action Settle
 * runs the loop's pending work and the form's paint handlers, so the next line sees what the
 * action left. Start must come before any line and Finish after the last.
 */
#include "app/driver.h"
#include "app/query_workbook.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/idle_clock.h"
#include "platform/form/keys.h"
#include "platform/form/visibility.h"
#include "platform/speech/recording_voice.h"
#include "platform/text/text.h"

namespace tv::app {
namespace {

using Clock = std::chrono::steady_clock;

// How long "wait idle" sleeps between looks at the worker.
constexpr std::chrono::milliseconds kIdlePoll{10};

using text::Trim;

// Accepts only a whole non-negative decimal: "3" gives 3, while "3s", "-1" and an empty text are
// refused.
std::optional<int> ParseCount(std::string_view s) {
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
  return n;
}

// Only the first eight characters are looked at, uppercased, so "select ..." and "with ..." are
// queries and anything else is executed and prints nothing.
bool IsQuery(std::string_view statement) {
  std::string head = text::ToUpper(statement.substr(0, 8));
  return head.starts_with("SELECT") || head.starts_with("WITH");
}

}  // namespace

// Escapes line breaks so that a value prints, and is compared, as one line: CR LF between a and b
// becomes a, backslash, r, backslash, n, b.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// The form's file dialogs are answered from dialogs_ until the destructor removes them, so the
// program must outlive the driver.
Driver::Driver(program::Program& program, std::ostream& out) : program_(program), out_(out) {
  program_.form.SetFileDialogs(&dialogs_);
}

Driver::~Driver() { program_.form.SetFileDialogs(nullptr); }

void Driver::Start(bool through_connecting) {
  program_.Create();
  program_.form.Show();
  program_.form.Activate();
  Settle();
  // With through_connecting the loop keeps turning in 10 ms steps until the program stops
  // connecting or its form or loop closes.
  while (through_connecting && program_.Connecting() && !program_.form.Closed() && !program_.loop.Closed()) {
    program_.loop.WaitForWork(Clock::now() + kIdlePoll);
    Settle();
  }
}

void Driver::Finish() { program_.Close(); }

void Driver::Settle() {
  program_.loop.RunPending();
  program_.form.RunPaintHandlers();
}

void Driver::Print(std::string_view text) { out_ << text << '\n'; }

void Driver::RequireRunning() const {
  // Every key press checks this first, so typing after the program has ended fails at that line.
  if (program_.form.Closed() || program_.Closed()) throw DriverError("the program has ended");
}

void Driver::PressKey(int code, char32_t ch, unsigned shift) {
  RequireRunning();
  program_.form.PressKey(code, ch, shift);
  Settle();
}

void Driver::Key(std::string_view name, int times) {
  auto code = tv::form::KeyCodeByName(name);
  // An unknown name throws before any press; times 0 presses nothing.
  if (!code) throw DriverError("unknown key \"" + std::string(name) + "\"");
  for (int i = 0; i < times; ++i) PressKey(*code);
}

void Driver::Type(std::string_view utf8) {
  // Each decoded code point is one key press, so a multi-byte UTF-8 letter arrives as one
  // character.
  for (char32_t ch : text::Decode(utf8)) PressKey(tv::form::KeyCodeOfChar(ch), ch);
}

void Driver::WaitIdle(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (true) {
    Settle();
    // An unset worker_busy counts as not busy.
    bool worker_busy = program_.worker_busy && program_.worker_busy();
    bool loading = program_.loading > 0;
    if (program_.loop.Idle() && !worker_busy && !loading) return;
    if (Clock::now() >= deadline) {
      // Whole seconds only: a 1500 ms limit reads "1 s"; the reasons tell which condition still
      // held.
      throw DriverError("not idle after " + std::to_string(limit.count() / 1000) + " s" +
                        (worker_busy ? " (the worker holds a job)" : "") +
                        (loading ? " (the login's loaders are running)" : ""));
    }
    // When SkipIdleWait returns true the loop looks again at once instead of sleeping up to 10 ms.
    if (SkipIdleWait(program_)) continue;
    program_.loop.WaitForWork(std::min(deadline, Clock::now() + kIdlePoll));
  }
}

void Driver::Wait(std::chrono::milliseconds duration) {
  // The time is the program's: what the program only waits for within it comes at once.
  auto& clock = tv::form::ProgramClock::Instance();
  const auto until = clock.Now() + duration;
  while (true) {
    program_.loop.RunPending();
    // Ends at the program's time or when the loop closes; paint handlers run once, after the loop.
    if (clock.Now() >= until || program_.loop.Closed()) break;
    if (SkipIdleWait(program_, until)) continue;
    // Sleeps until the wall time of the program's moment, capped at the 10 ms poll.
    program_.loop.WaitForWork(std::min(clock.WallTimeOf(until), Clock::now() + kIdlePoll));
  }
  Settle();
}

void Driver::WaitUntil(std::string_view target, std::string_view value, std::chrono::milliseconds limit) {
  const size_t dot = target.find('.');
  // A dotted target reads CONTROL.PROP through Show, any other a global through Get; a missing
  // control or global throws at once instead of being waited for.
  auto current = [&] {
    return OneLine(dot == std::string_view::npos ? Get(target) : Show(target.substr(0, dot), target.substr(dot + 1)));
  };
  const auto deadline = Clock::now() + limit;
  while (true) {
    Settle();
    const std::string now = current();
    // The OneLine form is compared, so a script writes an expected line break as \n.
    if (now == value) {
      // What a thread posted before it set the value reaches the controls too.
      Settle();
      return;
    }
    if (Clock::now() >= deadline) {
      // Limits from a second up read in whole seconds, 2500 as "2 s"; shorter ones in
      // milliseconds, as "500 ms".
      const std::string waited = limit.count() >= 1000 ? std::to_string(limit.count() / 1000) + " s"
                                                       : std::to_string(limit.count()) + " ms";
      throw DriverError(std::string(target) + " is \"" + now + "\", not \"" + std::string(value) + "\", after " +
                        waited);
    }
    if (SkipIdleWait(program_)) continue;
    program_.loop.WaitForWork(std::min(deadline, Clock::now() + kIdlePoll));
  }
}

std::string Driver::Show(std::string_view control, std::string_view prop) {
  tv::form::Control* c = program_.form.Find(control);
  if (c == nullptr) throw DriverError("no control named \"" + std::string(control) + "\"");
  // An empty prop means the control's default property.
  std::string name = prop.empty() ? c->DefaultProperty() : std::string(prop);
  auto value = c->Property(name);
  if (!value) {
    throw DriverError(std::string(tv::form::KindName(c->GetKind())) + " " + std::string(control) +
                      " has no property \"" + name + "\"");
  }
  return *value;
}

std::string Driver::Get(std::string_view name) {
  auto value = program_.g.Text(name);
  if (!value) throw DriverError("no global named \"" + std::string(name) + "\"");
  return *value;
}

std::vector<std::string> Driver::Messages() { return program_.g.mes.TakePosted(); }

std::vector<std::string> Driver::Spoken() {
  auto* recorder = dynamic_cast<speech::RecordingVoice*>(program_.voi.get());
  if (recorder == nullptr) throw DriverError("the voice does not record what it is given");
  std::vector<std::string> all = recorder->Texts();
  // spoken_seen_ counts the texts already returned, so each call gives only newer ones: with 5
  // recorded and 3 seen, texts 4 and 5 come back and the count becomes 5. The min keeps the start
  // inside the list should it hold fewer than were seen.
  std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(spoken_seen_, all.size())),
                                 all.end());
  spoken_seen_ = all.size();
  return fresh;
}

std::string Driver::Focused() {
  tv::form::Control* c = program_.form.Focused();
  // With nothing focused an empty line is printed.
  return c != nullptr ? c->Name() : std::string();
}

std::vector<std::string> Driver::RunSql(tv::sql::Query& query, std::string_view statement) {
  std::vector<std::string> lines;
  if (!IsQuery(statement)) {
    query.Execute(tv::sql::Statement{std::string(statement), {}});
    return lines;
  }
  ResultSet rows = query.Select(tv::sql::Statement{std::string(statement), {}});
  for (const auto& row : rows.rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += '\t';
      // Columns are separated by tabs and NULL prints as \N: a row of 1, NULL and a two-line text
      // prints 1, tab, \N, tab and the escaped text.
      line += row[i].IsNull() ? std::string("\\N") : OneLine(row[i].AsText());
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> Driver::Sql(std::string_view statement) { return RunSql(program_.db.PassTable, statement); }

std::vector<std::string> Driver::SqlMes(std::string_view statement) { return RunSql(program_.db.smstab, statement); }

std::string Driver::InFolder(std::string_view path) const {
  const std::filesystem::path p(path);
  // Relative names are taken inside the program's folder, absolute ones as they are.
  return p.is_absolute() ? p.string() : (program_.Folder() / p).string();
}

// An empty answer is passed on as empty, not turned into the folder's path.
void Driver::Answer(std::string path) { dialogs_.Answer(path.empty() ? path : InFolder(path)); }

void Driver::SqlFile(std::string_view file, std::string_view statement) {
  ResultSet rows = program_.db.PassTable.Select(tv::sql::Statement{std::string(statement), {}});
  std::string bytes;
  for (const auto& row : rows.rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      // Fields are joined by ';', with NULL as an empty field and text in CP1251, and each row
      // ends in CR LF: ("x", NULL, "y") becomes x;;y CR LF. An existing file is replaced.
      if (i > 0) bytes += ';';
      if (!row[i].IsNull()) bytes += text::ToCp1251(row[i].AsText());
    }
    bytes += "\r\n";
  }
  std::ofstream out(InFolder(file), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw DriverError("could not write " + std::string(file));
}

std::vector<std::string> Driver::Compare(std::string_view first, std::string_view second) {
  auto read = [&](std::string_view name) {
    std::ifstream in(InFolder(name), std::ios::binary);
    if (!in) throw DriverError("cannot read " + std::string(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string a = read(first), b = read(second);
  if (a == b) return {std::string(first) + " = " + std::string(second)};
  // The first line that differs, CR and LF shown, so that a missing CR is seen.
  auto line_of = [](const std::string& bytes, size_t n) {
    size_t at = 0;
    // Skips n - 1 newlines to reach the start of line n; a file with fewer lines gives "(no
    // line)".
    for (size_t i = 1; i < n && at != std::string::npos; ++i) {
      at = bytes.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos || at >= bytes.size()) return std::string("(no line)");
    const size_t end = bytes.find('\n', at);
    return OneLine(text::FromCp1251(bytes.substr(at, end == std::string::npos ? end : end + 1 - at)));
  };
  size_t line = 1;
  for (size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line;
  return {std::string(first) + ":" + std::to_string(line) + ": " + line_of(a, line),
          std::string(second) + ":" + std::to_string(line) + ": " + line_of(b, line)};
}

bool Driver::WriteScreenshot(const std::string& png_path) {
  if (!screenshot_) return false;
  // The drive's pixel size is used when both its sides are set, otherwise the form's own screen
  // size.
  const bool in_pixels = screen_pixels_.width > 0 && screen_pixels_.height > 0;
  return screenshot_(program_.form, png_path, in_pixels ? screen_pixels_.width : program_.form.ScreenWidth(),
                     in_pixels ? screen_pixels_.height : program_.form.ScreenHeight());
}

void Driver::Screenshot(const std::string& png_path) {
  if (!screenshot_) throw DriverError("screenshots need the window, and this driver was built without it");
  // Pending work and paints run first, so the picture shows what the last line left.
  Settle();
  if (!WriteScreenshot(png_path)) throw DriverError("could not write the screenshot " + png_path);
}

void Driver::Execute(std::string_view raw) {
  std::string_view line = Trim(raw);
  // Blank lines and lines starting with # or > are skipped, and the step check does not run for
  // them.
  if (line.empty() || line.front() == '#' || line.front() == '>') return;
  size_t space = line.find(' ');
  std::string_view command = line.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  std::string_view args = Trim(rest);

  auto need_args = [&](bool ok, const char* usage) {
    if (!ok) throw DriverError(std::string("usage: ") + usage);
  };

  if (command == "key") {
    need_args(!args.empty(), "key NAME [xN]");
    size_t sep = args.find(' ');
    std::string_view name = args.substr(0, sep);
    int times = 1;
    if (sep != std::string_view::npos) {
      std::string_view count = Trim(args.substr(sep + 1));
      auto n = count.starts_with('x') ? ParseCount(count.substr(1)) : std::nullopt;
      need_args(n.has_value(), "key NAME [xN]");
      times = *n;
    }
    Key(name, times);
  } else if (command == "type") {
    // Everything after "type " counts, blanks at the end included.
    std::string_view text = raw.substr(raw.find("type") + 4);
    // Drops the one separator after "type" and the line ending only: "type  ab " types " ab ",
    // with one leading blank kept.
    if (!text.empty()) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    Type(text);
  } else if (command == "wait") {
    need_args(!args.empty(), "wait idle | wait MS | wait until NAME=VALUE");
    if (args.starts_with("until ")) {
      // The value is everything after "=", blanks included.
      const std::string_view condition = Trim(args.substr(6));
      const size_t eq = condition.find('=');
      need_args(eq != std::string_view::npos && eq > 0, "wait until NAME=VALUE | wait until CONTROL.PROP=VALUE");
      // The value is cut from the raw line after the first '=' following "until", so "wait until
      // total= 12 " waits for " 12 ".
      const size_t value_at = raw.find('=', raw.find("until")) + 1;
      std::string_view value = raw.substr(value_at);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
      WaitUntil(condition.substr(0, eq), value);
    } else if (args == "idle") {
      WaitIdle();
    } else {
      auto ms = ParseCount(args);
      need_args(ms.has_value(), "wait idle | wait MS");
      Wait(std::chrono::milliseconds(*ms));
    }
  } else if (command == "show") {
    need_args(!args.empty(), "show CONTROL [PROP]");
    size_t sep = args.find(' ');
    std::string_view control = args.substr(0, sep);
    std::string_view prop = sep == std::string_view::npos ? std::string_view() : Trim(args.substr(sep + 1));
    std::string value = Show(control, prop);
    // Show has already thrown for a missing control, so c is set here; it is looked up again only
    // to print the property's name.
    tv::form::Control* c = program_.form.Find(control);
    Print(std::string(control) + "." + (prop.empty() ? c->DefaultProperty() : std::string(prop)) + "=" +
          OneLine(value));
  } else if (command == "get") {
    need_args(!args.empty() && args.find(' ') == std::string_view::npos, "get NAME");
    Print(std::string(args) + "=" + OneLine(Get(args)));
  } else if (command == "messages" || command == "spoken" || command == "focused") {
    need_args(args.empty(), "messages | spoken | focused (no arguments)");
    if (command == "focused") {
      Print(Focused());
    } else {
      for (const auto& text : command == "messages" ? Messages() : Spoken()) Print(OneLine(text));
    }
  } else if (command == "sql" || command == "sqlmes") {
    need_args(!args.empty(), "sql STATEMENT | sqlmes STATEMENT");
    for (const auto& row : command == "sql" ? Sql(args) : SqlMes(args)) Print(row);
  } else if (command == "answer") {
    Answer(std::string(args));
  } else if (command == "replace") {
    need_args(args == "yes" || args == "no", "replace yes|no");
    AnswerReplace(args == "yes");
  } else if (command == "sqlfile") {
    // The first word is the file and the rest the statement, so a file name cannot hold a blank;
    // sqlbook and compare split their arguments the same way.
    const size_t sep = args.find(' ');
    need_args(sep != std::string_view::npos, "sqlfile FILE STATEMENT");
    SqlFile(args.substr(0, sep), Trim(args.substr(sep + 1)));
  } else if (command == "sqlbook") {
    const size_t sep = args.find(' ');
    need_args(sep != std::string_view::npos, "sqlbook FILE STATEMENT");
    WriteQueryWorkbook(InFolder(args.substr(0, sep)),
                       program_.db.PassTable.Select(tv::sql::Statement{std::string(Trim(args.substr(sep + 1))), {}}));
  } else if (command == "compare") {
    const size_t sep = args.find(' ');
    need_args(sep != std::string_view::npos, "compare FILE1 FILE2");
    for (const auto& printed : Compare(args.substr(0, sep), Trim(args.substr(sep + 1)))) Print(printed);
  } else if (command == "halfcovered") {
    for (const auto& p : tv::form::CheckHalfCoveredWords(program_.form)) Print(p.control->Name() + ": " + p.what);
  } else if (command == "screenshot") {
    need_args(!args.empty(), "screenshot FILE");
    Screenshot(std::string(args));
  } else {
    throw DriverError("unknown command \"" + std::string(command) + "\"");
  }
  // The step check follows only key, type and wait, and only when they did not throw.
  if (step_check_ && (command == "key" || command == "type" || command == "wait")) step_check_();
}

int Driver::RunScript(std::istream& script, const std::string& name, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    try {
      // Lines are numbered from 1. The first exception stops the script with 1, out_ being flushed
      // first so that printed output comes before the error; 0 is returned when every line ran.
      Execute(line);
    } catch (const std::exception& e) {
      out_.flush();
      err << name << ":" << number << ": " << e.what() << "\n  in: " << Trim(line) << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace tv::app

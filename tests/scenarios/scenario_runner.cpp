// Runs one scenario file through tarvelon-drive in a new program folder and compares what it prints with
// the output the file expects.
//
// A scenario file holds driver commands (see app/driver.h) and, after the commands that print, the
// lines they must print, each written "> text" (a line ">" alone expects an empty line). Lines "#" are
// comments. A first line "#! tarvelon-db ARGS" makes the program folder with "tarvelon-db ARGS FOLDER"
// (for example "#! tarvelon-db create --accounts 20 --seed 7"); without it the folder gets the empty
// tables of "tarvelon-db schema FOLDER". Scenarios with the same first line share the folder tarvelon-db
// made, each working on copies of it.
//
// A scenario never reaches the desktop: the drive runs with a stand-in xdg-open first on PATH, which
// takes the web page it is given and opens nothing.
//
// Each scenario runs twice, on two copies of the program folder: laid out for a 1920 x 1080 screen and for
// a 1366 x 768 one (the smallest the program serves), each time with the drive's visibility check after
// every step. A step whose keyboard control, cursor or panel fields do not show whole fails the scenario;
// its screenshot is written under visibility/ in the working folder.
//
//   scenario_runner --drive TARVELON_DRIVE --db-tool TARVELON_DB SCENARIO

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/prepared_folder.h"

namespace fs = std::filesystem;

namespace {

// Where the scenarios' print service would listen: nowhere.
constexpr const char* kNoPrintService = "/nonexistent/tarvelon-scenarios/cups.sock";

struct Expected {
  int line;  // in the scenario file
  std::string text;
};

struct Scenario {
  std::string script;  // the commands; expected lines become empty lines so that line numbers stay
  std::vector<Expected> expected;
  std::string setup = "schema";
};

std::string StripCr(std::string s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

Scenario Parse(std::istream& in) {
  Scenario s;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = StripCr(line);
    if (number == 1 && line.starts_with("#! tarvelon-db ")) {
      s.setup = line.substr(15);
      s.script += '\n';
    } else if (line == ">" || line.starts_with("> ")) {
      s.expected.push_back({number, line.size() > 2 ? line.substr(2) : std::string()});
      s.script += '\n';
    } else {
      s.script += line + '\n';
    }
  }
  return s;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarvelon-scenario-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// tarvelon-db could not make the program folder; its output says why.
struct SetupFailed {};

// The drive and the database tool run with the test programs' quick answer to the database engine's search
// for a Unicode library (tests/support/isolation/icu_probes.cpp).
const std::string kQuickIcu = std::string("LD_PRELOAD=") + TARVELON_TEST_ICU_LIBRARY + " ";

// Beside a prepared program folder: the path tarvelon-db made it at.
constexpr const char* kMadeAtFile = "made-at";

// A copy of a program folder made at made_at; conn.txt names the databases by their full paths, so the
// copy's opens its own.
void CopyProgramFolder(const fs::path& from, const std::string& made_at, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
  if (!fs::exists(to / "conn.txt")) return;
  std::string conn = ReadFile(to / "conn.txt");
  const std::string& old_path = made_at;
  const std::string new_path = to.string();
  for (size_t at = conn.find(old_path); at != std::string::npos; at = conn.find(old_path, at + new_path.size())) {
    conn.replace(at, old_path.size(), new_path);
  }
  std::ofstream(to / "conn.txt", std::ios::binary | std::ios::trunc) << conn;
}

void Compare(const Scenario& s, const std::string& output, int status, const fs::path& drive_err,
             const std::string& screen, std::ostringstream& report);

int Run(const std::string& drive, const std::string& db_tool, const fs::path& scenario_file) {
  std::ifstream in(scenario_file);
  if (!in) {
    std::cerr << "cannot read " << scenario_file << '\n';
    return 2;
  }
  Scenario s = Parse(in);

  TempFolder temp;
  const fs::path folder = temp.Path() / "program";
  const fs::path script = temp.Path() / scenario_file.filename();  // so that errors name the scenario
  const fs::path setup_log = temp.Path() / "setup.log";
  std::ofstream(script) << s.script;
  const fs::path bin = temp.Path() / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);

  // Scenarios of the same first line start from one folder, made once per build of tarvelon-db.
  fs::path prepared;
  try {
    prepared = tv::test::PreparedFolder(s.setup, {fs::absolute(db_tool)}, [&](const fs::path& to) {
      const std::string setup = kQuickIcu + Quote(db_tool) + " " + s.setup + " " + Quote((to / "program").string()) + " >" +
                                Quote(setup_log) + " 2>&1";
      if (std::system(setup.c_str()) != 0) throw SetupFailed{};
      // The folder is made under a name of its own and then moved: conn.txt names where it was made.
      std::ofstream(to / kMadeAtFile) << (to / "program").string();
    });
  } catch (const SetupFailed&) {
    std::cerr << scenario_file.string() << ": the program folder could not be made (tarvelon-db " << s.setup
              << "):\n" << ReadFile(setup_log);
    return 1;
  }

  // Each screen works on a copy of its own.
  const fs::path small_folder = temp.Path() / "program-small";
  const std::string made_at = ReadFile(prepared / kMadeAtFile);
  CopyProgramFolder(prepared / "program", made_at, folder);
  CopyProgramFolder(prepared / "program", made_at, small_folder);
  const fs::path shots = fs::current_path() / "visibility";

  std::ostringstream report;
  for (const auto& [screen, dir] : {std::pair<std::string, fs::path>{"1920x1080", folder}, {"1366x768", small_folder}}) {
    const fs::path drive_err = temp.Path() / ("drive-" + screen + ".err");
    const char* path = std::getenv("PATH");
    // A scenario never prints on the machine's printers: the print service it is given answers nowhere.
    std::string command = kQuickIcu + "PATH=" + Quote(bin.string() + ":" + (path ? path : "/usr/bin:/bin")) + " CUPS_SERVER=" +
                          Quote(kNoPrintService) + " " + Quote(drive) +
                          " --dir " + Quote(dir.string()) + " --screen " + screen + " --check-visibility " +
                          Quote(shots.string()) + " " + Quote(script.string()) + " 2>" + Quote(drive_err.string());
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      std::cerr << "cannot start " << drive << '\n';
      return 2;
    }
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    const int status = pclose(pipe);
    Compare(s, output, status, drive_err, "on a " + screen + " screen", report);
  }

  if (report.str().empty()) return 0;
  std::cerr << "scenario " << scenario_file.string() << " failed:\n" << report.str();
  return 1;
}

void Compare(const Scenario& s, const std::string& output, int status, const fs::path& drive_err,
             const std::string& screen, std::ostringstream& report) {
  std::vector<std::string> got;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) got.push_back(StripCr(line));

  std::ostringstream one;
  const size_t common = std::min(got.size(), s.expected.size());
  for (size_t i = 0; i < common; ++i) {
    if (got[i] != s.expected[i].text) {
      one << "  line " << s.expected[i].line << ": expected \"" << s.expected[i].text << "\"\n"
             << "  " << std::string(std::to_string(s.expected[i].line).size() + 5, ' ') << "   got \"" << got[i]
             << "\"\n";
    }
  }
  for (size_t i = common; i < s.expected.size(); ++i) {
    one << "  line " << s.expected[i].line << ": expected \"" << s.expected[i].text << "\", nothing printed\n";
  }
  for (size_t i = common; i < got.size(); ++i) one << "  printed beyond the expected output: \"" << got[i] << "\"\n";
  if (status != 0) one << "  tarvelon-drive failed:\n" << ReadFile(drive_err);

  if (!one.str().empty()) report << " " << screen << ":\n" << one.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string drive, db_tool;
  fs::path scenario;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--drive" && i + 1 < argc) {
      drive = argv[++i];
    } else if (a == "--db-tool" && i + 1 < argc) {
      db_tool = argv[++i];
    } else {
      scenario = a;
    }
  }
  if (drive.empty() || db_tool.empty() || scenario.empty()) {
    std::cerr << "usage: scenario_runner --drive TARVELON_DRIVE --db-tool TARVELON_DB SCENARIO\n";
    return 2;
  }
  try {
    return Run(drive, db_tool, scenario);
  } catch (const std::exception& e) {
    std::cerr << scenario.string() << ": " << e.what() << '\n';
    return 2;
  }
}

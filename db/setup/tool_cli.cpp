#include "setup/tool_cli.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>

#include "setup/calendar.h"
#include "setup/demo_company.h"
#include "setup/program_folder.h"
#include "setup/server_setup.h"

namespace tv::dbsetup {

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  tarvelon-db create DIR [--accounts N] [--seed S] [--today DD.MM.YYYY]\n"
    "      Makes DIR a program folder: DATA.FDB and MES.FDB with the fixed tables and the open month of\n"
    "      today's date, conn.txt, tarvelon.ini and a demo company of N accounts (default 300; 50000 for\n"
    "      the big demo) made from the seed S (default 1). The operator's password is 1234. --today\n"
    "      makes the company as of that day instead of the workstation's date: the same options then\n"
    "      give the same rows on any day.\n"
    "  tarvelon-db schema DIR\n"
    "      The same program folder with empty tables.\n"
    "  tarvelon-db grant HOST[/PORT]:PATH/DATA.FDB --user NAME [--admin ADMIN]\n"
    "      For the server's administrator: makes the database user NAME on the server (or gives it a new\n"
    "      password) and grants it the role RDB$ADMIN in DATA.FDB and MES.FDB beside it, so that it can do\n"
    "      everything the program does. Reads ADMIN's password (default SYSDBA) and NAME's new password\n"
    "      from standard input, one a line.\n"
    "  tarvelon-db workstation DIR --database HOST[/PORT]:PATH/DATA.FDB --user NAME\n"
    "      Makes DIR a workstation's folder for the databases on the server: conn.txt and tarvelon.ini\n"
    "      (readable by its owner only), no databases. Reads NAME's password from standard input and\n"
    "      tries the login first.\n"
    "An existing DATA.FDB, MES.FDB, conn.txt or tarvelon.ini is never overwritten.\n";

// The whole company is held in memory while it is made (a few kilobytes per account).
constexpr int kMaxAccounts = 200000;

struct Command {
  std::string name;
  std::string dir;
  DemoOptions demo;
};

// Digits only, within [0, max].
std::optional<unsigned long long> ParseCount(const std::string& text, unsigned long long max) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned long long next = v * 10 + static_cast<unsigned long long>(c - '0');
    if (next / 10 != v) return std::nullopt;  // overflow
    v = next;
  }
  if (v > max) return std::nullopt;
  return v;
}

// The command, or an error text for the usage message.
std::optional<Command> Parse(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  Command c;
  c.name = args[0];
  if (c.name != "create" && c.name != "schema") {
    error = "unknown command \"" + c.name + "\"";
    return std::nullopt;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (c.name == "create" && (a == "--accounts" || a == "--seed" || a == "--today")) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string& v = args[++i];
      if (a == "--accounts") {
        auto n = ParseCount(v, kMaxAccounts);
        if (!n) {
          error = "--accounts takes a whole number from 0 to " + std::to_string(kMaxAccounts) + ", not \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.accounts = static_cast<int>(*n);
      } else if (a == "--today") {
        auto day = ParseDayText(v);
        if (!day) {
          error = "--today takes a date DD.MM.YYYY, not \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.today = *day;
      } else {
        auto s = ParseCount(v, ~0ULL);
        if (!s) {
          error = "--seed takes a whole number, not \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.seed = *s;
      }
    } else if (a.rfind("--", 0) == 0) {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (c.dir.empty()) {
      c.dir = a;
    } else {
      error = "more than one folder given";
      return std::nullopt;
    }
  }
  if (c.dir.empty()) {
    error = "no folder given";
    return std::nullopt;
  }
  return c;
}

std::string Seconds(std::chrono::steady_clock::duration d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", std::chrono::duration<double>(d).count());
  return buf;
}

void Run(const Command& c, std::ostream& out) {
  const auto started = std::chrono::steady_clock::now();
  NewProgramFolder folder(c.dir);
  const DemoMonth month = DemoMonth::Of(c.demo.today);
  folder.CreateDatabases(month.code);
  if (c.name == "create") {
    const DemoCompany company = GenerateDemoCompany(c.demo);
    const auto rows = WriteDemoCompany(folder.Main(), company);
    folder.Finish();
    out << "Program folder " << folder.Dir().string() << " made in "
        << Seconds(std::chrono::steady_clock::now() - started) << ": open month " << month.code.Text() << ", "
        << company.accounts.size() << " accounts (seed " << c.demo.seed << ").\n";
    for (const auto& [table, n] : rows) out << "  " << table << ": " << n << " rows\n";
    out << "Operator \"" << company.books.user.name << "\", password " << company.books.user.password << ".\n";
  } else {
    folder.Finish();
    out << "Program folder " << folder.Dir().string() << " made with empty tables: open month " << month.code.Text()
        << ".\n";
  }
}

}  // namespace

const char* ToolUsage() { return kUsage; }

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(args, std::cin, out, err);
}

int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (!args.empty() && IsServerCommand(args[0])) return RunServerCommand(args, in, out, err);
  std::string error;
  const std::optional<Command> command = Parse(args, error);
  if (!command) {
    err << "tarvelon-db: " << error << "\n" << kUsage;
    return kExitUsage;
  }
  try {
    Run(*command, out);
    return kExitOk;
  } catch (const std::exception& e) {
    err << "tarvelon-db: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace tv::dbsetup

/*
 * Carries out the tool's commands. RunTool hands the server commands to RunServerCommand and
 * parses create and schema into a Command, answering a bad line with the usage text and exit code
 * 2. Run makes the program folder with both databases and the open month of the chosen day. It
 * fills the main database with a generated demo company or with the standard payment kinds alone,
 * then calls Finish and reports what it made. A database error is shown in the tool's words with
 * the engine's text beneath; any failure gives exit code 1.
 */
#include "setup/tool_cli.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>

#include "data/db_error_text.h"
#include "platform/sql/db_error.h"
#include "setup/calendar.h"
#include "setup/demo_company.h"
#include "setup/program_folder.h"
#include "setup/reference_books.h"
#include "setup/server_setup.h"

namespace tv::dbsetup {

namespace {

// Lists all four commands, including grant and workstation, which RunServerCommand carries out;
// RunTool prints it under every usage error and ToolUsage returns it.
constexpr const char* kUsage =
    "Использование:\n"
    "  tarvelon-db create ПАПКА [--accounts N] [--seed S] [--today ДД.ММ.ГГГГ]\n"
    "      Делает ПАПКУ папкой программы: DATA.FDB и MES.FDB с постоянными таблицами и открытым месяцем\n"
    "      сегодняшней даты, conn.txt, tarvelon.ini и демонстрационное предприятие из N лицевых счетов\n"
    "      (по умолчанию 300; 50000 для большой демонстрации) по зерну S (по умолчанию 1). Пароль\n"
    "      оператора 1234. --today строит предприятие на этот день, а не на дату компьютера: те же\n"
    "      параметры тогда дают те же строки в любой день.\n"
    "  tarvelon-db schema ПАПКА\n"
    "      Та же папка программы с пустыми таблицами; в справочнике видов оплат (korr) стандартные виды,\n"
    "      как в демонстрационной папке.\n"
    "  tarvelon-db grant СЕРВЕР[/ПОРТ]:ПУТЬ/DATA.FDB --user ИМЯ [--admin АДМИНИСТРАТОР]\n"
    "      Для администратора сервера: создаёт на сервере пользователя базы данных ИМЯ (или даёт ему новый\n"
    "      пароль) и даёт ему роль RDB$ADMIN в DATA.FDB и в MES.FDB рядом с ней, чтобы он мог делать всё,\n"
    "      что делает программа. Читает со стандартного ввода, по одному в строке, пароль АДМИНИСТРАТОРА\n"
    "      (по умолчанию SYSDBA) и новый пароль пользователя ИМЯ.\n"
    "  tarvelon-db workstation ПАПКА --database СЕРВЕР[/ПОРТ]:ПУТЬ/DATA.FDB --user ИМЯ [--service]\n"
    "      Делает ПАПКУ папкой рабочего места для баз на сервере: conn.txt и tarvelon.ini (читает только\n"
    "      владелец), без баз. Читает со стандартного ввода пароль пользователя ИМЯ и сначала пробует\n"
    "      войти с ним. С --service читает следующей строкой служебный пароль (вход \"Vned\" с правами 1,\n"
    "      чтобы завести первого администратора); без него служебного входа нет.\n"
    "Существующие DATA.FDB, MES.FDB, conn.txt и tarvelon.ini никогда не перезаписываются.\n";

// The whole company is held in memory while it is made (a few kilobytes per account).
constexpr int kMaxAccounts = 200000;

// One parsed create or schema line: name is one of those two words, dir the single plain argument,
// and demo keeps what DemoOptions starts with except where create's options set it.
struct Command {
  std::string name;
  std::string dir;
  DemoOptions demo;
};

// Digits only, within [0, max].
std::optional<unsigned long long> ParseCount(const std::string& text, unsigned long long max) {
  // No sign, blank or empty text is taken; more than 20 digits cannot fit, since the largest
  // unsigned 64-bit value, 18446744073709551615, has 20.
  if (text.empty() || text.size() > 20) return std::nullopt;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned long long next = v * 10 + static_cast<unsigned long long>(c - '0');
    // A wrapped product no longer divides back to v: with v = 1844674407370955161 and digit 6 the
    // sum reaches 2^64 and wraps to 0, so next / 10 differs and the text is refused.
    if (next / 10 != v) return std::nullopt;  // overflow
    v = next;
  }
  // Example: "200001" for --accounts parses but exceeds kMaxAccounts and is refused, as "12a"
  // already was at its third character.
  if (v > max) return std::nullopt;
  return v;
}

// The command, or an error text for the usage message.
std::optional<Command> Parse(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "не указана команда";
    return std::nullopt;
  }
  Command c;
  c.name = args[0];
  // Only these two are parsed here; RunTool has already sent grant and workstation on before Parse
  // is reached.
  if (c.name != "create" && c.name != "schema") {
    error = "неизвестная команда \"" + c.name + "\"";
    return std::nullopt;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value options belong to create only: under schema they fall to the next branch and are
    // reported as unknown. Options and the folder may come in any order, and a repeated option
    // keeps its last value.
    if (c.name == "create" && (a == "--accounts" || a == "--seed" || a == "--today")) {
      if (i + 1 >= args.size()) {
        error = "у " + a + " нет значения";
        return std::nullopt;
      }
      const std::string& v = args[++i];
      if (a == "--accounts") {
        auto n = ParseCount(v, kMaxAccounts);
        if (!n) {
          error = "--accounts принимает целое число от 0 до " + std::to_string(kMaxAccounts) + ", а не \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.accounts = static_cast<int>(*n);
      } else if (a == "--today") {
        auto day = ParseDayText(v);
        if (!day) {
          error = "--today принимает дату ДД.ММ.ГГГГ, а не \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.today = *day;
      } else {
        auto s = ParseCount(v, ~0ULL);
        if (!s) {
          error = "--seed принимает целое число, а не \"" + v + "\"";
          return std::nullopt;
        }
        c.demo.seed = *s;
      }
    } else if (a.rfind("--", 0) == 0) {
      error = "неизвестный параметр " + a;
      return std::nullopt;
    } else if (c.dir.empty()) {
      c.dir = a;
    } else {
      error = "указано больше одной папки";
      return std::nullopt;
    }
  }
  if (c.dir.empty()) {
    error = "не указана папка";
    return std::nullopt;
  }
  return c;
}

// Seconds with one decimal: 2.34 s of steady_clock time prints as "2.3 с".
std::string Seconds(std::chrono::steady_clock::duration d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f с", std::chrono::duration<double>(d).count());
  return buf;
}

void Run(const Command& c, std::ostream& out) {
  // Taken before the folder is made, so the reported time covers creating the databases as well as
  // the demo rows.
  const auto started = std::chrono::steady_clock::now();
  NewProgramFolder folder(c.dir);
  // The open month follows demo.today; schema, which accepts no --today, takes the month of
  // whatever DemoOptions starts with.
  const DemoMonth month = DemoMonth::Of(c.demo.today);
  folder.CreateDatabases(month.code);
  if (c.name == "create") {
    const DemoCompany company = GenerateDemoCompany(c.demo);
    const auto rows = WriteDemoCompany(folder.Main(), company);
    // Finish is reached only after every row is written; an exception while generating or writing
    // goes to RunTool without it.
    folder.Finish();
    out << "Папка программы " << folder.Dir().string() << " создана за "
        << Seconds(std::chrono::steady_clock::now() - started) << ": открытый месяц " << month.code.Text() << ", "
        << company.accounts.size() << " лицевых счетов (зерно " << c.demo.seed << ").\n";
    for (const auto& [table, n] : rows) out << "  " << table << ": строк " << n << "\n";
    out << "Оператор \"" << company.books.user.name << "\", пароль " << company.books.user.password << ".\n";
  } else {
    // A new installation takes payments from its first day: the kinds are there, as the demo has them.
    WritePaymentKinds(folder.Main(), StandardPaymentKinds());
    folder.Finish();
    out << "Папка программы " << folder.Dir().string() << " создана с пустыми таблицами: открытый месяц "
        << month.code.Text() << ", виды оплат " << StandardPaymentKinds().size() << ".\n";
  }
}

}  // namespace

const char* ToolUsage() { return kUsage; }

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(args, std::cin, out, err);
}

int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  // Server commands are picked out before Parse, which refuses every name but create and schema;
  // only they read the input stream.
  if (!args.empty() && IsServerCommand(args[0])) return RunServerCommand(args, in, out, err);
  std::string error;
  const std::optional<Command> command = Parse(args, error);
  if (!command) {
    // The reason, then the whole usage text; nothing is created.
    err << "tarvelon-db: " << error << "\n" << kUsage;
    return kExitUsage;
  }
  try {
    Run(*command, out);
    return kExitOk;
  } catch (const sql::DbError& e) {
    // The engine's English for the administrator, beneath the words.
    err << "tarvelon-db: " << data::FailureWords(e) << "\nТекст базы данных: " << e.what() << "\n";
    return kExitFailure;
  } catch (const std::exception& e) {
    err << "tarvelon-db: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace tv::dbsetup

/*
 * Builds the statements that make one month: per-table column lists are rendered into CREATE TABLE
 * text, quoted with UTF8 collation for six tables and plain for nach, PLAT and stopi, and index
 * statements are listed per table. MakeMonth runs every table statement before any index, holding
 * back the indexes of the tables named in filled_first and returning them. CreateMonthTables adds
 * the period row ahead of MakeMonth.
 */
#include "worker/month/month_tables.h"

#include <utility>

#include "data/message_board.h"

namespace tv::worker {

namespace {

using Columns = std::vector<std::pair<const char*, std::string>>;

// Quoted upper-case table and column names, COLLATE UTF8 on every character column.
std::string QuotedCreate(const std::string& table, const Columns& columns) {
  // Quoted names are sent exactly as written, for example "KART" plus the month suffix.
  std::string s = "CREATE TABLE \"" + table + "\" (";
  // Keeps a comma from coming before the first column.
  bool first = true;
  for (const auto& [name, type] : columns) {
    if (!first) s += ", ";
    first = false;
    s += "\"" + std::string(name) + "\" " + type;
    // A prefix test: "VARCHAR(150)" gains COLLATE UTF8, while "INTEGER NOT NULL" and "DOUBLE
    // PRECISION" do not, so {"NAME", V(150)} becomes "NAME" VARCHAR(150) COLLATE UTF8.
    if (type.rfind("VARCHAR", 0) == 0) s += " COLLATE UTF8";
  }
  return s + ");";
}

// Plain names, no collation.
std::string PlainCreate(const std::string& table, const Columns& columns) {
  // Names go in unquoted, and no column gets a collation.
  std::string s = "CREATE TABLE " + table + "(";
  bool first = true;
  for (const auto& [name, type] : columns) {
    if (!first) s += ", ";
    first = false;
    s += std::string(name) + " " + type;
  }
  return s + ");";
}

// V(11) gives "VARCHAR(11)".
std::string V(int n) { return "VARCHAR(" + std::to_string(n) + ")"; }
const std::string kDouble = "DOUBLE PRECISION";

}  // namespace

std::vector<MonthTableStatement> MonthTableStatements(const data::PeriodCode& month, DogWidth dog) {
  // Appended to each base name to name this month's table, index or key.
  const std::string mmyy = month.Suffix();
  // DOG's width is the enum's value, 26 or 50, through the static_cast below.
  const Columns kart = {
      {"ID", V(11)},        {"KOD", V(11)},      {"N_DU", V(5)},     {"NAME", V(150)},
      {"ADR", V(150)},      {"NP", V(5)},        {"KOD_UL", V(5)},   {"DOM", V(5)},
      {"KORP", V(5)},       {"KV", V(5)},        {"N_TEL", V(31)},   {"K_CHEL", V(5)},
      {"K_CHEL_OTS", V(5)}, {"DATA_N", V(11)},   {"DATA_O", V(25)},  {"VM_PRI", V(5)},
      {"DATA_R", V(11)},    {"RAUTE", V(5)},     {"RAION", V(5)},    {"DATA_OP", V(11)},
      {"SUMMA_OP", kDouble}, {"KONT", V(5)},     {"UDOB", V(50)},    {"SALDO", kDouble},
      {"GRAF", V(100)},     {"UF", V(21)},       {"UNAME", V(200)},  {"UNAMEALL", V(200)},
      {"UADRES", V(200)},   {"INN", V(50)},      {"KPP", V(50)},     {"RC", V(50)},
      {"BANK", V(200)},     {"DOG", V(static_cast<int>(dog))},       {"DOMI", kDouble},
      {"ULI", V(50)},       {"NPI", V(50)},      {"KVI", kDouble},   {"SOOD", V(10)},
  };
  const Columns kart_u = {{"ID", V(11)},     {"KOD_UD", V(10)}, {"PR_NACH", V(10)}, {"DATA_N", V(11)},
                          {"DATA_K", V(11)}, {"KOIF", V(10)},   {"PRIB", V(10)},    {"I", V(20)}};
  const Columns tarif = {{"ID", "INTEGER"},  {"KOD", V(5)},  {"NAME", V(50)},   {"DATA_N", V(11)},
                         {"DATA_K", V(11)},  {"TNDS", kDouble}, {"TARIF", kDouble}, {"PR_NACH", V(5)}};
  const Columns udob = {{"ID", "INTEGER NOT NULL"}, {"KOD", V(5)},   {"PR_NACH", V(10)},
                        {"ID_TARF", V(10)},         {"NAME", V(50)}, {"NORM", kDouble},
                        {"TIP", V(10)},             {"DN", V(11)},   {"DK", V(11)}};
  const Columns counts = {{"ID", V(11)},        {"IND_COU", V(30)},    {"NOM_COU", V(11)},
                          {"PR_COUNT", V(11)},  {"VM_DN", V(11)},      {"VM_DK", V(11)},
                          {"NAME", V(11)},      {"VM_POKN", V(11)},    {"VM_POKK", V(11)},
                          {"RAZ", V(11)},       {"VM_MAX", V(11)},     {"PR_UST", V(11)},
                          {"MESTO", V(11)},     {"VM_NOMER", V(101)},  {"VM_PLOMBA", V(101)},
                          {"VM_AM_PLOM", V(101)}, {"PR_NACH", V(11)},  {"DATA_POKK", V(11)}};
  const Columns saldo = {{"ID", V(11)},      {"KOL", kDouble},  {"SUMMA", kDouble},
                         {"PR_NACH", V(5)},  {"ID_TARIF", V(5)}};
  const Columns nach = {{"ID", "VARCHAR(15)"}, {"KOL", kDouble},         {"SUMMA", kDouble},
                        {"PR_NACH", "VARCHAR(2)"}, {"PRIBOR", "VARCHAR(2)"}, {"KOD_UDOB", "VARCHAR(5)"}};
  const Columns plat = {{"ID", "VARCHAR(11)"},     {"ID_PLAT", "VARCHAR(8)"}, {"KOL", "VARCHAR(9)"},
                        {"SUMMA", kDouble},        {"DAT", "VARCHAR(10)"},    {"NOM_DOC", "VARCHAR(10)"},
                        {"PR_SUB", "VARCHAR(2)"},  {"PS_TXT", "VARCHAR(100)"}, {"RAB_M", "VARCHAR(20)"},
                        {"RAB_D", "VARCHAR(10)"},  {"N_PRIK", "VARCHAR(10)"}};
  const Columns stopi = {{"ID", "INTEGER NOT NULL"}, {"POLZ", "VARCHAR(50)"}, {"TEXT", "VARCHAR(100)"},
                         {"LS", "VARCHAR(20)"},      {"SUMM", "VARCHAR(20)"}, {"POK", "VARCHAR(20)"},
                         {"TIM", "VARCHAR(20)"}};
  // The order is the one the header promises; the third field is true only for stopi, which is
  // made on the message database.
  return {
      {"KART", QuotedCreate("KART" + mmyy, kart), false},
      {"KART_U", QuotedCreate("KART_U" + mmyy, kart_u), false},
      {"TARIF", QuotedCreate("TARIF" + mmyy, tarif), false},
      {"UDOB", QuotedCreate("UDOB" + mmyy, udob), false},
      {"COUNTS", QuotedCreate("COUNTS" + mmyy, counts), false},
      {"SALDO", QuotedCreate("SALDO" + mmyy, saldo), false},
      {"nach", PlainCreate("nach" + mmyy, nach), false},
      {"PLAT", PlainCreate("PLAT" + mmyy, plat), false},
      {"stopi", PlainCreate("stopi" + mmyy, stopi), true},
  };
}

std::vector<MonthIndex> MonthIndexes(const data::PeriodCode& month) {
  const std::string mmyy = month.Suffix();
  std::vector<MonthIndex> out;
  // One plain index on ID for each of these six tables, named IX_<table><suffix>_ID.
  for (const char* t : {"KART", "KART_U", "COUNTS", "SALDO", "NACH", "PLAT"})
    out.push_back({t, "CREATE INDEX IX_" + std::string(t) + mmyy + "_ID ON " + t + mmyy + " (ID);"});
  // COUNTS and KART_U each get a second index, so deferring either table holds back two
  // statements.
  out.push_back({"COUNTS", "CREATE INDEX IX_COUNTS" + mmyy + "_IND ON COUNTS" + mmyy + " (IND_COU);"});
  out.push_back({"KART_U", "CREATE INDEX IX_KART_U" + mmyy + "_I ON KART_U" + mmyy + " (I);"});
  // New tariffs and norms take the smallest free id; the index keeps two workstations from both taking it.
  for (const char* t : {"TARIF", "UDOB"})
    out.push_back({t, "CREATE UNIQUE INDEX UX_" + std::string(t) + mmyy + "_ID ON " + t + mmyy + " (ID);"});
  // Two workstations posting a line at the same moment would store one id twice, and a feed shows one row
  // of an id.
  out.push_back({"stopi", data::BoardKeyStatement(month), true});
  // Order: the six ID indexes, the two extra indexes, the two unique ID indexes, then the board
  // key.
  return out;
}

sql::Statement PeriodRowStatement(int id, const data::PeriodCode& month) {
  // The id and the period text are bound to the two placeholders in that order.
  return {"insert into period (ID,      per)  VALUES ( ?, ?);", {std::to_string(id), month.Text()}};
}

std::vector<MonthIndex> MakeMonth(const data::PeriodCode& month, DogWidth dog, const MonthStatementRunner& exec_main,
                                  const MonthStatementRunner& exec_message,
                                  const std::function<void(const MonthTableStatement&)>& made,
                                  const std::set<std::string, std::less<>>& filled_first) {
  // Tables come first because each index needs its table to exist.
  for (const MonthTableStatement& s : MonthTableStatements(month, dog)) {
    (s.message_database ? exec_message : exec_main)(sql::Statement{s.create, {}});
    // Called only once the create has returned; a create that throws is never reported.
    if (made) made(s);
  }
  std::vector<MonthIndex> left;
  for (MonthIndex& index : MonthIndexes(month)) {
    // An exact, case-sensitive match on the base name; {"COUNTS"} returns both COUNTS indexes in
    // their list order.
    if (filled_first.contains(index.table)) {
      left.push_back(std::move(index));
      continue;
    }
    (index.message_database ? exec_message : exec_main)(sql::Statement{index.create, {}});
  }
  // Empty when filled_first is empty, since every index has then been run.
  return left;
}

void CreateMonthTables(const data::PeriodCode& month, int period_id, DogWidth dog,
                       const MonthStatementRunner& exec_main, const MonthStatementRunner& exec_message) {
  // The period row goes in first; MakeMonth then runs with no callback and nothing deferred, so
  // every index is made and the empty result is dropped.
  exec_main(PeriodRowStatement(period_id, month));
  MakeMonth(month, dog, exec_main, exec_message);
}

}  // namespace tv::worker

/*
 * Loads the reference tables through the second connection, one after another. Before each load it
 * records the table's name, so a failure message says which table broke. After the fixed books it
 * picks the open period from PERIODMemTable and loads that month's tariff and norm tables.
 */
#include "app/login/reference_loader.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "data/selected_month.h"
#include "app/login/load_failure.h"

namespace tv::login {

namespace {

void Load(program::Program& p, MemTable& table, const std::string& source) {
  auto cursor = p.db.PassTable2.Open({"SELECT * FROM " + source, {}});
  table.LoadFrom(*cursor);
}

}  // namespace

bool sprav2(program::Program& p, StartSummary* summary) {
  data::Tables& t = p.tables;
  const std::vector<std::pair<const char*, MemTable*>> books = {
      {"Korr", &t.korrMemTable},   {"model_pribor", &t.model_priborMemTable}, {"vid_nachis", &t.vid_nachisMemTable},
      {"graf", &t.grafMemTable},   {"sms", &t.smscentr},                      {"Kont", &t.KontMemTable},
      {"mesto", &t.mestoMemTable}, {"pribuch", &t.pribuchMemTable},           {"np", &t.NPMemTable},
      {"ulic", &t.UlMemTable},     {"route", &t.routeMemTable},               {"raion", &t.RaionMemTable},
      {"last", &t.lastMemTable}};
  // Stays empty only if opening the connection fails, and then the message is the bare error.
  std::string source;
  try {
    p.db.DataConnection2.Open();
    for (const auto& [name, table] : books) {
      source = name;
      Load(p, *table, source);
    }
    const data::PeriodCode month = data::SelectOpenPeriod(t.PERIODMemTable);
    // peri takes the number of period rows.
    p.loader.peri = t.PERIODMemTable.RecordCount();
    source = month.Table("tarif");
    Load(p, t.tarifMemTable, source);
    source = month.Table("udob");
    Load(p, t.udobMemTable, source);
    if (summary != nullptr) *summary = ReadStartSummary(p.db.PassTable2, t.vid_nachisMemTable, month);
    p.db.DataConnection2.Close();
  } catch (const std::exception& e) {
    // The connection is closed on the failure path as well as after success.
    p.db.DataConnection2.Close();
    ShowLoadFailure(p, kBooksNotLoaded, source.empty() ? e.what() : source + ": " + e.what());
    return false;
  }
  // Set only after every table has loaded.
  p.g.sprav2off = "off";
  return true;
}

}  // namespace tv::login

/*
 * Loads one per-month table of the selected month into its in-memory table, and into the twin when
 * there is one. bazLo finds the entry for the name and decides whether to load from its flag, the
 * reload request and the period count. Load then reads the month's table over DataConnection3 and
 * copies the result into the twin.
 */
#include "data/month_loader.h"

#include <array>

#include "data/period_code.h"
#include "platform/text/text.h"

namespace tv::data {

void MonthLoader::bazLo(const std::string& nTab, bool n) {
  const std::array<Entry, 6> entries{{
      {"nach", "SELECT * FROM nach", &t_.nachMemTable, &t_.nachtMemTable, &nachi},
      {"Plat", "SELECT * FROM Plat", &t_.PlatMemTable, &t_.plattMemTable, &Plati},
      {"kart_u", "SELECT * FROM kart_u", &t_.kart_uMemTable, &t_.kart_utMemTable, &kart_ui},
      {"saldo", "SELECT * FROM saldo", &t_.saldoMemTable, &t_.saldotMemTable, &saldoi},
      {"counts", "SELECT * FROM counts", &t_.countsMemTable, &t_.countstMemTable, &countsi},
      {"Kart", "SELECT * FROM Kart", &t_.KartMemTable, nullptr, &karti},
  }};
  const Entry* entry = nullptr;
  // Table names do not depend on letter case in the database: "Kart" and "kart" are one table.
  for (const Entry& e : entries)
    if (text::EqualNoCase(nTab, e.name)) entry = &e;
  if (!entry) return;

  if (n) *entry->flag = 0;
  const int periods = t_.PERIODMemTable.RecordCount();
  // The first request after the number of periods changes stores the new count, so later tables
  // requested after it keep their flags.
  if (periods != peri) {
    peri = periods;
    *entry->flag = 0;
  }
  if (*entry->flag == 0) {
    Load(*entry);
    *entry->flag = 1;
  }
}

void MonthLoader::Load(const Entry& e) {
  std::string per;
  {
    // The hold lasts only while per is read; PeriodCode::Require throws invalid_argument when per
    // is not a period code.
    auto hold = t_.PERIODMemTable.Hold();
    per = t_.PERIODMemTable.FieldByName("per").AsString();
  }
  const PeriodCode month = PeriodCode::Require(per);
  db_.DataConnection3.Open();
  try {
    if (e.twin) e.twin->Close();
    e.main->Close();
    // The statement's table name is joined with the month's suffix, so each month reads its own
    // table.
    auto cursor = db_.PassTable3.Open({std::string(e.statement) + month.Suffix(), {}});
    e.main->LoadFrom(*cursor);
    // The cursor is released before the copy and before the connection closes.
    cursor.reset();
    if (e.twin) e.twin->CopyFrom(*e.main);
  } catch (...) {
    // The connection is closed on failure as well, and the error is thrown on.
    db_.DataConnection3.Close();
    throw;
  }
  db_.DataConnection3.Close();
}

}  // namespace tv::data

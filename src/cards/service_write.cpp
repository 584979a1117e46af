/*
 * Wraps a service write in a transaction whose first step compares the account's rows in the
 * selected month's kart_u with the card's snapshot from ServicesOnCard. Any difference throws
 * ServicesChangedElsewhere before the write runs. WriteServices maps that exception and database
 * refusals to a ServicesWritten value.
 */
#include "cards/service_write.h"

#include <algorithm>

#include "billing/charge_run.h"
#include "cards/card_write.h"
#include "cards/nach.h"
#include "platform/sql/db_error.h"

namespace tv::cards {

namespace {

// The order here is the order of ServiceRead and of the select's columns. Index 0, the key i, is
// what rows are matched on.
constexpr const char* kColumns[] = {"i", "kod_ud", "pr_nach", "data_n", "data_k", "koif", "prib"};

// Thrown out of the transaction to take it back when the stored services differ from the card's.
struct ServicesChangedElsewhere {};

// Compared column by column with SameStoredValue rather than plain string equality.
bool SameRow(const ServiceRead& stored, const ServiceRead& read) {
  for (size_t c = 0; c < stored.size(); ++c)
    if (!SameStoredValue(stored[c], read[c])) return false;
  return true;
}

void CheckServicesAsRead(program::Program& p, const std::string& account, const std::vector<ServiceRead>& read) {
  std::string columns;
  for (const char* c : kColumns) columns += std::string(columns.empty() ? "" : ", ") + c;
  const ResultSet rows = p.db.PassTable.Select(
      {"select " + columns + " from " + billing::SelectedMonth(p.tables).Table("kart_u") + " where ID = ?",
       {Value(account)}});
  // A different count means a row was added or deleted elsewhere.
  if (rows.rows.size() != read.size()) throw ServicesChangedElsewhere{};
  for (const std::vector<Value>& row : rows.rows) {
    ServiceRead stored;
    for (size_t c = 0; c < stored.size(); ++c) stored[c] = row[c].AsText();
    // Rows are matched by key, so the database may return them in any order.
    const auto same = std::find_if(read.begin(), read.end(), [&](const ServiceRead& r) { return r[0] == stored[0]; });
    if (same == read.end() || !SameRow(stored, *same)) throw ServicesChangedElsewhere{};
  }
}

}  // namespace

std::vector<ServiceRead> ServicesOnCard(program::Program& p) {
  MemTable& services = p.tables.kart_uMemTable;
  auto hold = services.Hold();
  std::vector<ServiceRead> read;
  const int at = services.RecNo();
  for (services.First(); !services.Eof(); services.Next()) {
    ServiceRead row;
    for (size_t c = 0; c < row.size(); ++c) row[c] = services.FieldByName(kColumns[c]).AsString();
    // Rows without a key, added and never saved, are left out of the snapshot.
    if (!row[0].empty()) read.push_back(std::move(row));
  }
  // The loop moved the cursor, so it is put back. A RecNo of 0 or less is not restored.
  if (at > 0) services.SetRecNo(at);
  return read;
}

ServicesWritten WriteServices(program::Program& p, const std::vector<ServiceRead>& read,
                              const std::function<void()>& write, const char* refusal) {
  std::string account;
  {
    auto hold = p.tables.KartMemTable.Hold();
    account = p.tables.KartMemTable.FieldByName("ID").AsString();
  }
  try {
    // The check and the write both run inside nachStored's callback, so a throw from either leaves
    // both unwritten.
    nachStored(p, [&] {
      CheckServicesAsRead(p, account, read);
      write();
    });
  } catch (const ServicesChangedElsewhere&) {
    return ServicesWritten::Changed;
  } catch (const WriteRefused& e) {
    p.Refuse(e.what());
    return ServicesWritten::Refused;
  } catch (const sql::DbError& e) {
    p.Refuse(RefusalWords(e, refusal));
    return ServicesWritten::Refused;
  }
  return ServicesWritten::Written;
}

}  // namespace tv::cards

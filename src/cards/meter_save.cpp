#include "cards/meter_save.h"

#include "billing/charge_run.h"
#include "cards/card_write.h"
#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "platform/text/text.h"

namespace tv::cards {

std::optional<double> MeterMaximum(program::Program& p) {
  std::string text = RowText(p.tables.countsMemTable, "VM_MAX");
  for (char& c : text)
    if (c == ',') c = '.';
  return ParseDecimal(text::Trim(text));
}

namespace {

// Thrown out of the transaction to take it back when the meter has left the account, or when another
// workstation changed what the panel read of it.
struct MeterGone {};
struct MeterChanged {
  std::vector<std::string> stored;  // the fields' texts as the database holds them
};

bool IsReading(const std::string& column) { return text::EqualNoCase(column, "vm_pokn") || text::EqualNoCase(column, "vm_pokk"); }

void PutTexts(MemTable& meters, const std::vector<MeterField>& fields, const std::vector<std::string>& texts) {
  auto hold = meters.Hold();
  meters.Edit();
  for (size_t i = 0; i < fields.size(); ++i) meters.FieldByName(fields[i].column).Set(texts[i]);
  meters.Post();
}

// Puts the cursor back on the meter once the card's rows were read again; false when it is gone.
bool FindMeter(MemTable& meters, const std::string& key) {
  auto hold = meters.Hold();
  return meters.Locate("IND_COU", {Value(key)});
}

}  // namespace

MeterSaved SaveMeterChange(program::Program& p, const MeterChange& change) {
  MemTable& meters = p.tables.countsMemTable;
  const std::string counts = billing::SelectedMonth(p.tables).Table("counts");
  std::vector<std::string> before, after;
  std::string assignments, columns;
  std::vector<Value> values;
  {
    auto hold = meters.Hold();
    for (const MeterField& f : change.fields) {
      before.push_back(meters.FieldByName(f.column).AsString());
      after.push_back(IsReading(f.column) ? Replaced(f.value, '.', ',') : f.value);
      assignments += (assignments.empty() ? "" : ", ") + f.column + "=?";
      columns += (columns.empty() ? "" : ", ") + f.column;
      values.emplace_back(f.value);
    }
  }
  values.emplace_back(change.key);
  values.emplace_back(change.account);

  // The charges follow the account's rows as stored with the meter's change (another workstation may have
  // changed its services meanwhile); the card's tables are read again, so the meter is found again after.
  try {
    nachStored(p, [&] {
      const ResultSet rows = p.db.PassTable.Select(
          {"select " + columns + " from " + counts + " where IND_COU = ? and ID = ?", {Value(change.key), Value(change.account)}});
      if (rows.rows.empty()) throw MeterGone{};
      // The panel's checks (not below the previous reading) were made on what it read: the row must still hold it.
      for (size_t i = 0; i < before.size(); ++i)
        if (!SameStoredValue(rows.rows[0][i].AsText(), before[i])) {
          MeterChanged changed;
          for (size_t j = 0; j < before.size(); ++j) {
            const std::string stored = rows.rows[0][j].AsText();
            changed.stored.push_back(IsReading(change.fields[j].column) ? Replaced(stored, '.', ',') : stored);
          }
          throw changed;
        }
      p.runner.ExecSQL({"update " + counts + " set " + assignments + " where IND_COU=? and ID=?", values});
      if (!change.chronology.empty()) Chronicle(p, change.account, "", change.chronology);
    });
  } catch (const MeterGone&) {
    FindMeter(meters, change.key);
    return MeterSaved::Gone;
  } catch (const MeterChanged& changed) {
    if (FindMeter(meters, change.key)) PutTexts(meters, change.fields, changed.stored);
    p.Refuse(kMeterChanged);
    return MeterSaved::Changed;
  } catch (const WriteRefused& e) {
    FindMeter(meters, change.key);
    p.Refuse(e.what());
    return MeterSaved::Refused;
  } catch (const sql::DbError& e) {
    FindMeter(meters, change.key);
    p.Refuse(RefusalWords(e, kReadingNotSaved));
    return MeterSaved::Refused;
  } catch (...) {
    FindMeter(meters, change.key);
    throw;
  }
  if (FindMeter(meters, change.key)) PutTexts(meters, change.fields, after);
  return MeterSaved::Saved;
}

}  // namespace tv::cards

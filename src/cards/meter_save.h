#pragma once
// A meter's change saved with the account's new charges as one transaction: the meter's row of the selected
// month, its chronology row and the charge run's statements are kept or lost together. The charges follow
// from the account's rows as the database holds them with the change, read again inside that transaction:
// the card's tables then hold the stored rows, and countsMemTable's cursor is back on the meter. The card's
// meter panel and the bulk readings screen both save a meter through here. Event thread.
//
// The caller has KartMemTable on the account and countsMemTable (filtered to the account) on the meter.

#include <optional>
#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kLowerReading = "Текущие показания прибора учета не могут быть меньше предыдущих";
inline constexpr const char* kAboveMaximum = "Текущие показания прибора учета не могут быть больше его предельного значения";
inline constexpr const char* kMeterGone = "Прибор учета не найден у лицевого счета: показания не сохранены.";
inline constexpr const char* kMeterChanged =
    "Показания прибора учета изменены на другом рабочем месте: карточка показывает сохранённые, повторите ввод.";

struct MeterField {
  std::string column;
  std::string value;  // as the database keeps it: readings with a point (memory keeps them with a comma)
};

struct MeterChange {
  std::string account;  // ID of kart
  std::string key;      // IND_COU of the meter
  std::vector<MeterField> fields;
  std::string chronology;  // the chronology row's action; no row when empty
};

// The largest reading the meter under countsMemTable's cursor can show (its VM_MAX), when it is set.
std::optional<double> MeterMaximum(program::Program& p);

inline constexpr const char* kReadingNotSaved = "Показания прибора учета не сохранены.";

enum class MeterSaved { Saved, Gone, Changed, Refused };

// Gone when the meter is no longer the account's in the database: nothing is written. Changed when another
// workstation changed the fields since the panel read them: nothing is written, the row shows the stored
// texts, and the operator is told (kMeterChanged). Refused when the database refused the write or the user is
// no longer listed: nothing is written and the operator is told in words, the database's text going to the
// log. Other errors reach the caller. After each the card's rows are as stored.
MeterSaved SaveMeterChange(program::Program& p, const MeterChange& change);

}  // namespace tv::cards

#pragma once
// What the account panel's fields share: the move to the panel's command row, the focus handed to a field
// with its text selected, the refusal while a job runs, and the write of the account's own changes: the
// database first (with its chronology row in the same transaction), then the account's row in memory and
// the card's labels. In an older month, while a job runs, or when the database refuses, nothing changes
// and the operator is told. Event thread.

#include <string>
#include <utility>
#include <vector>

#include "platform/sql/query.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kEditWhileJob = "Дождитесь окончания задания: изменение сейчас невозможно.";
inline constexpr const char* kChangeNotSaved = "Изменение не сохранено.";
inline constexpr const char* kChangedElsewhere =
    "Лицевой счёт изменён на другом рабочем месте: карточка показывает сохранённые данные, повторите изменение.";

// The keyboard leaves the fields for the command row: focKart gains "1", Edit2 takes the keyboard and the
// highlight of "ДУБЛИРОВАТЬ" shows.
void AccountPanelToCommands(program::Program& p);
// An Edit takes the keyboard with its text selected, a Memo with the caret at its end.
void FocusField(tv::form::Control& field);
// The text of an Edit or a Memo.
std::string FieldText(const tv::form::Control& field);
void SetFieldText(tv::form::Control& field, const std::string& text);

// The account on the card: KartMemTable's current row.
std::string AccountColumn(program::Program& p, const char* column);

// Whether a save may run now; when not, the operator has been told why (a job runs, an older month).
bool MaySave(program::Program& p);

// Runs the statement and, when dei is not empty, the account's chronology row in one transaction on the
// main connection. The caller has asked MaySave first.
void RunWithChronology(program::Program& p, const sql::Statement& statement, const std::string& dei,
                       const std::string& znach = {});

struct AccountChange {
  // Columns of the month's kart table with their new values (texts; numbers for the numeric copies of
  // the house and flat), in statement order.
  std::vector<std::pair<std::string, Value>> columns;
  // The chronology's action and value; no row when dei is empty.
  std::string dei;
  std::string znach;
};

// Writes the change to the account's row of the card's month and its chronology row in one transaction,
// then stores the columns in the account's in-memory row and redraws the card's header labels. Inside the
// transaction each changed column must still hold what the card read; otherwise nothing is written, the card
// and the panel show the row as stored and the operator is told (kChangedElsewhere). An "adr" column is
// built there from the address parts the row holds with the change's parts over them. False, with nothing
// changed and the operator told, when MaySave refuses, the row changed, the user is no longer listed or the
// database refuses the write.
bool WriteAccountChange(program::Program& p, const AccountChange& change);
// The card read again from the database and the account panel's fields and header refilled from it.
void ShowStoredAccount(program::Program& p);

// Attaches the keys of every field of the account panel, the identity fields included.
void AttachAccountPanel(program::Program& p);

}  // namespace tv::cards

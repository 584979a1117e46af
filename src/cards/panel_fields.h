#pragma once
// What the meter and service panels' fields share: the pick list opened under a field, the date check of
// their date fields, the texts of the current row, and decimal texts with either separator.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

// The list `list` on its frame right under `field` (both inside `panel`), as wide as the field, 20 px per
// item up to `max_height`; shown with the first item selected and the keyboard on it; ListB2 := code.
void OpenPanelList(program::Program& p, tv::form::Image& frame, tv::form::ListBox& list, const tv::form::Edit& field,
                   std::vector<std::string> items, const std::string& code, double max_height);

// The account kind (`UF`) of a legal entity.
inline constexpr const char* kLegalEntity = "Юр. Лицо";

// The column's text in the current row of the table, or empty with no row.
std::string RowText(MemTable& table, const char* column);
// The column's text in the current row of a table that has one.
std::string ColumnText(MemTable& table, const char* column);

// text with every `from` turned into `to`.
std::string Replaced(std::string text, char from, char to);

// A date field's Enter or Down: a date (data::KeptDate: a real day within the program's years) moves on
// (next) with the text in its kept form "dd.mm.yyyy"; an empty text takes the default and the keyboard
// stays; anything else is refused naming the field by its caption, the keyboard staying on it.
void CheckDateField(program::Program& p, tv::form::Edit& field, const tv::form::Label& caption,
                    const std::function<std::string()>& default_text, const std::function<void()>& next);

// Why a date field's text cannot be saved, naming the field: a text the operator changed from the row's
// `column` (in `table`'s current row) that is no real day. Empty and unchanged texts (an older row's odd
// value included) are saved as they are.
std::optional<std::string> ChangedDateRefusal(const tv::form::Edit& field, const tv::form::Label& caption,
                                              MemTable& table, const char* column);
// A date field's text as it is written: a date in its kept form, anything else as it stands.
std::string DateFieldText(const tv::form::Edit& field);

// Backspace and Delete empty the field (after its other keys are attached).
void EraseWholeField(tv::form::Edit& field);

// Every row's text of the column, in table order (none when the table is not loaded).
std::vector<std::string> ColumnTexts(MemTable& table, const char* column);

// Today as dd.mm.yyyy.
std::string TodayText();

}  // namespace tv::cards

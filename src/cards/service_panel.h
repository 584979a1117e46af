#pragma once
// The service panel's five fields: their keys, pick lists and date checks, and the save of the service
// row shown: a stored row is updated and logged, a new one inserted under a key made unique in the
// database, and every save writes the account's service token string with it, in one transaction. A row
// is saved only with a norm from the norms book, and a token string too long for its column is refused
// before anything is written. Event thread.

#include "program/program.h"

namespace tv::cards {

// The fields' key handlers and accepted characters; once, at installation.
void AttachServiceFields(program::Program& p);

// The meter of a service row (its link PRIB among the account's meters) as "number kind"; empty when the
// meter or its kind is not found.
std::string ServiceMeterText(data::Tables& t, const std::string& link);

// Fills the fields from the service row under the cursor of kart_uMemTable.
void ShowService(program::Program& p);

// "РЕДАКТИРОВАТЬ": the fields from "Услуга" on.
void EditService(program::Program& p);

// Enter or Down in "Коэффициент".
void SaveService(program::Program& p);

// "ДОБАВИТЬ": a new row in memory only, written by its first save; "УДАЛИТЬ": the row shown, refused while
// its charge kind has a positive opening balance and no other service.
void AddService(program::Program& p);
void DeleteService(program::Program& p);

}  // namespace tv::cards

#pragma once
// The identity fields of the account panel ("СНИЛС", "ИНН", "Паспорт", "ФИАС", "ЕЛС"): one row of fias
// per account number, shared by every month. A save key of a field whose text differs from the row
// writes all five texts at once, inserting the row or updating it by the account's number in one
// statement, with its chronology row; then the same key moves on. Event thread.

#include "program/program.h"

namespace tv::cards {

void AttachIdentityFields(program::Program& p);

}  // namespace tv::cards

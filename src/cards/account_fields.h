#pragma once
// The account panel's own fields: owner, address parts, phone, residents, birth date, kind of account,
// budget, area, controller and a legal entity's details. Enter or Down saves a field that differs from
// the account's value and moves on; Up, Left and Right only move. A settlement, street or house part
// saved rewrites the account's built address. A list field (settlement, street, kind, budget, area,
// controller) takes its value from its pick list, which Enter or Down opens while the field is empty;
// Backspace or Delete empties it. Event thread.

#include "program/program.h"

namespace tv::cards {

void AttachAccountFields(program::Program& p);

}  // namespace tv::cards

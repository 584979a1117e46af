#pragma once
// The selected month (the current row of PERIODMemTable) as the document panels' period fields show it.

#include <string>

#include "data/tables.h"

namespace tv::dispatch {

// "mm.yyyy" of the selected month's period code ("k0325" gives "03.2025"). Throws when the current row's
// code is no period code.
std::string SelectedMonthText(data::Tables& tables);

}  // namespace tv::dispatch

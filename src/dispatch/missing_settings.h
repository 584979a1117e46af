#pragma once
// What the settings menu lists as still to be filled in when it opens: the organisation requisites and the
// reference books that documents and charges cannot do without.

#include <string>

#include "data/tables.h"

namespace tv::dispatch {

inline constexpr const char* kMissingHeading = "Необходимо заполнить:";
inline constexpr const char* kNothingMissing = "Ошибок не обнаружено.";

// The heading, then a line per gap ("   Реквизиты", "   Тарифы", ...), or kNothingMissing when there is
// none. A table that was never loaded counts as empty.
std::string MissingSettings(data::Tables& tables);

}  // namespace tv::dispatch

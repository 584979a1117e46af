#pragma once
// A selection that writes to the accounts must not widen by a typo: a reference field whose text names
// nothing in its book is left out of the filter (selection_filter.h), which would select every account.
// Jobs that mark accounts ask here first.

#include <optional>
#include <string>

#include "data/tables.h"
#include "panels/selection_fields.h"

namespace tv::panels {

// The operator's words for the first field of the individuals' panel whose text names nothing in its
// book ("Участок \"Сосн\""); none when every filled field names something.
std::optional<std::string> UnknownIndividualName(data::Tables& tables, const IndividualFields& fields);

}  // namespace tv::panels

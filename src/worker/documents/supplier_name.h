#pragma once
// The supplier's short name from the organisation requisites, as the documents print it in their heading.

#include <string>

#include "platform/memtable/memtable.h"

namespace tv::worker {

// `pred` of the requisites' row (the table holds one); empty when the requisites are not loaded.
std::string SupplierName(MemTable& requisites);

}  // namespace tv::worker

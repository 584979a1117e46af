/*
 * Returns the requisites' pred field, or an empty string when the table is inactive, empty or has
 * no fields.
 */
#include "worker/documents/supplier_name.h"

namespace tv::worker {

std::string SupplierName(MemTable& requisites) {
  auto hold = requisites.Hold();
  if (!requisites.Active() || requisites.IsEmpty() || requisites.FieldCount() == 0) return {};
  return requisites.FieldByName("pred").AsString();
}

}  // namespace tv::worker

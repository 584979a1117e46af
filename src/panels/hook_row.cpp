/*
 * HookColumns caches each looked-up Field by name, misses included, and clears the cache when the
 * table's column generation changes. HookRow reads through that cache, or by name on every read
 * without it. Any MemTableError becomes Null, which Text, Number and Date then read as empty text,
 * 0 or nullopt.
 */
#include "panels/hook_row.h"

#include "platform/os/workstation_format.h"

namespace tv::panels {

void HookColumns::Check(const MemTable& table) {
  const std::uint64_t generation = table.ColumnsGeneration();
  if (generation == generation_) return;
  generation_ = generation;
  entries_.clear();
}

const Field* HookColumns::Find(MemTable& table, std::string_view field) {
  // A cached miss returns nullptr without another lookup.
  for (const Entry& e : entries_)
    if (e.field == field) return e.found ? &*e.found : nullptr;
  Entry& e = entries_.emplace_back(Entry{std::string(field), std::nullopt});
  try {
    e.found.emplace(table.FieldByName(field));
  } catch (const MemTableError&) {
    // The table has no such column: the field reads as empty.
  }
  return e.found ? &*e.found : nullptr;
}

Value HookRow::Read(std::string_view field) const {
  try {
    if (!columns_) return table_.FieldByName(field).AsValue();
    const Field* found = columns_->Find(table_, field);
    return found ? found->AsValue() : Value::Null();
  } catch (const MemTableError&) {
    return Value::Null();
  }
}

std::string HookRow::Text(std::string_view field) const { return Read(field).AsText(); }

// A Null value, or one that is not a number, reads as 0.
double HookRow::Number(std::string_view field) const { return Read(field).AsNumber().value_or(0); }

std::optional<std::chrono::year_month_day> HookRow::Date(std::string_view field) const {
  return os::ParseShortDate(Read(field).AsText());
}

}  // namespace tv::panels

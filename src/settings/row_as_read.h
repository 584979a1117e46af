#pragma once
// A row as this workstation read it into memory, to be written over only while the database still holds it
// so: the write's transaction reads the stored row, compares it column by column, and on a difference the
// in-memory row takes the stored one for the operator to see.
//
//   const ReadRow read = RowAsRead(table);                   // before the write, the table on its row
//   ...in the write's transaction: if (!StillAsRead(stored, read)) throw ChangedElsewhere{stored};

#include <string>
#include <utility>
#include <vector>

#include "platform/memtable/memtable.h"
#include "platform/value/row_source.h"
#include "platform/value/value.h"

namespace tv::settings {

// Every column of the in-memory row, by name.
using ReadRow = std::vector<std::pair<std::string, Value>>;

// The current row of t, every column.
ReadRow RowAsRead(MemTable& t);

// Whether the first stored row still holds every column as read: equal texts, or equal numbers however they
// are written. A column the database no longer has is passed over; no stored row is never as read.
bool StillAsRead(const ResultSet& stored, const ReadRow& read);

// The current row of t, in Edit or Insert, takes the first stored row's columns (nothing when none is stored).
void WriteStored(MemTable& t, const ResultSet& stored);

// Thrown inside a write's transaction when the row is no longer what the workstation read: the stored row
// (none when it was deleted) is shown instead.
struct ChangedElsewhere {
  ResultSet stored;
};

}  // namespace tv::settings

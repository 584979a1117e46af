/*
 * Reads a table's columns from Firebird's system tables RDB$RELATION_FIELDS and RDB$FIELDS, in
 * field-position order. Each stored type code is mapped to an SQL type name and a FieldType.
 * Columns other than integer or floating-point ones keep the default FieldType::Text.
 */
#include "setup/schema_info.h"

#include "platform/sql/query.h"

namespace tv::dbsetup {

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE codes.
std::string TypeName(long long code, long long char_length, FieldType& kind) {
  // kind is set only for the numeric codes. Unknown codes come back as "TYPE n" instead of
  // failing, so an unexpected column is still listed.
  switch (code) {
    case 7:
      kind = FieldType::Integer;
      return "SMALLINT";
    case 8:
      kind = FieldType::Integer;
      return "INTEGER";
    case 16:
      kind = FieldType::Integer;
      return "BIGINT";
    case 10:
      kind = FieldType::Float;
      return "FLOAT";
    case 27:
      kind = FieldType::Float;
      return "DOUBLE PRECISION";
    case 37:
      return "VARCHAR(" + std::to_string(char_length) + ")";
    case 14:
      return "CHAR(" + std::to_string(char_length) + ")";
    case 12:
      return "DATE";
    case 13:
      return "TIME";
    case 35:
      return "TIMESTAMP";
    case 261:
      return "BLOB";
    default:
      return "TYPE " + std::to_string(code);
  }
}

}  // namespace

std::vector<TableColumn> TableColumns(sql::Connection& connection, const std::string& table) {
  sql::Query q("PassTable", connection);
  // TRIM strips the blank padding of the stored name, so column names come back without trailing
  // spaces.
  ResultSet rs =
      q.Select({"SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, 0), "
                "COALESCE(rf.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? "
                "ORDER BY rf.RDB$FIELD_POSITION",
                {table}});
  std::vector<TableColumn> out;
  for (const auto& row : rs.rows) {
    TableColumn c;
    c.name = row[0].AsText();
    // A missing number reads as 0, which TypeName reports as "TYPE 0".
    c.type = TypeName(static_cast<long long>(row[1].AsNumber().value_or(0)),
                      static_cast<long long>(row[2].AsNumber().value_or(0)), c.kind);
    c.not_null = row[3].AsNumber().value_or(0) != 0;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace tv::dbsetup

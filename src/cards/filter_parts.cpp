/*
 * Builds the pieces of a table filter. Each piece is " AND ..." or empty when its field is empty,
 * so callers can simply concatenate them, and Joined drops the leading " AND ". Reference lookups
 * turn a typed name into conditions on the matching keys.
 */
#include "cards/filter_parts.h"

#include "cards/reference_rows.h"
#include "platform/text/text.h"

namespace tv::cards {

std::string QuoteFilterText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A quote inside the text is doubled: it's becomes 'it''s'.
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string LikeLiteral(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Alternatives(const MemTable& book, std::string_view key_field, const std::string& field,
                         std::string_view column, bool quoted) {
  if (field.empty()) return {};
  std::string alternatives;
  for (const ReferenceRow& row : NamesBeginningWith(ReferenceRows(book, key_field), field)) {
    const std::string key = KeyNumber(row.key);
    const bool number = ParseDecimal(key).has_value();
    alternatives += alternatives.empty() ? "" : " or ";
    // Numeric keys are compared bare and others are quoted: keys 3 and 7 give " AND (col=3 or
    // col=7)", and a name that matches nothing gives nothing.
    alternatives += std::string(column) + (quoted ? " LIKE " + QuoteFilterText(key)
                                                  : "=" + (number ? key : QuoteFilterText(key)));
  }
  return alternatives.empty() ? std::string() : " AND (" + alternatives + ")";
}

std::string NormCondition(const MemTable& norms, const std::string& field) {
  if (field.empty()) return {};
  std::string name = field;
  const size_t blank = field.find(' ');
  // A leading number and blank are dropped, so "12 name" looks up "name"; the first match's key
  // goes into the udob pattern between u and d.
  if (blank != std::string::npos && ParseDecimal(field.substr(0, blank))) name = field.substr(blank + 1);
  const std::vector<ReferenceRow> found = NamesBeginningWith(ReferenceRows(norms, "kod"), name);
  if (found.empty()) return {};
  return " AND udob LIKE " + QuoteFilterText("%u" + KeyNumber(found.front().key) + "d%");
}

std::string ChargeKindCondition(const MemTable& kinds, const std::string& field) {
  if (field.empty()) return {};
  for (const ReferenceRow& row : ReferenceRows(kinds))
    if (text::EqualNoCase(row.name, field)) return " AND udob LIKE " + QuoteFilterText("%t" + KeyNumber(row.key) + "r%");
  return {};
}

std::string Beginning(std::string_view column, const std::string& field) {
  // The typed text is uppercased and escaped, then % lets it match any ending.
  return field.empty() ? std::string() : " AND " + std::string(column) + " LIKE " + QuoteFilterText(LikeLiteral(text::ToUpper(field)) + "%");
}

std::string Pattern(std::string_view column, const std::string& field) {
  return field.empty() ? std::string() : " AND " + std::string(column) + " LIKE " + QuoteFilterText(field);
}

std::string MeterCondition(bool with_meter, bool without_meter) {
  // `vm_pri` of an account with a valid meter.
  constexpr std::string_view kHasMeter = "д";
  // Without a meter wins when both are set.
  if (without_meter) return " AND vm_pri<>" + QuoteFilterText(kHasMeter);
  if (with_meter) return " AND vm_pri=" + QuoteFilterText(kHasMeter);
  return {};
}

// Five is the length of " AND ": " AND a AND b" gives "a AND b", and anything shorter gives empty.
std::string Joined(const std::string& parts) { return parts.size() < 5 ? std::string() : parts.substr(5); }

}  // namespace tv::cards

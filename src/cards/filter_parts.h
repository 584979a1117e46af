#pragma once
// The pieces from which the account selections and the account search build their filter over the
// account table, each " AND " + a condition, or empty when its field is empty. Texts from the fields
// enter quoted (inner quotes doubled), so no typed text changes the expression's shape; a reference name
// that matches no row leaves its field out, so the filter widens instead of coming out empty.

#include <string>
#include <string_view>

#include "platform/memtable/memtable.h"

namespace tv::cards {

// A text as a quoted constant of the filter language.
std::string QuoteFilterText(std::string_view text);

// A text for a LIKE pattern that matches it as written: its "%", "_" and "\" signs taken literally.
std::string LikeLiteral(std::string_view text);

// " AND (raion=3 or raion=12)": one alternative per row of the book whose name begins with the field
// text, every one of them. quoted: the column holds the id as text and is compared by LIKE; otherwise
// the id is compared as a number.
std::string Alternatives(const MemTable& book, std::string_view key_field, const std::string& field,
                         std::string_view column, bool quoted);

// The norm picked with its value in front ("5,10 Водопровод...") is looked up by the name after the
// value; a name typed or picked alone is looked up whole. The first norm whose name begins with it counts.
std::string NormCondition(const MemTable& norms, const std::string& field);

// A charge kind is found by its whole name only.
std::string ChargeKindCondition(const MemTable& kinds, const std::string& field);

// The column's text begins with the field text, in any case; "%" and "_" in it are the signs themselves.
std::string Beginning(std::string_view column, const std::string& field);

// A pattern as typed: "1" is house 1 only, "1%" every house from 1.
std::string Pattern(std::string_view column, const std::string& field);

// Accounts with a valid meter, or those without one; nothing when neither is asked.
std::string MeterCondition(bool with_meter, bool without_meter);

// The parts joined: the leading " AND " of the first one dropped.
std::string Joined(const std::string& parts);

}  // namespace tv::cards

/*
 * Builds the items that the reference fields' pick lists offer and opens them. NameItems reads a
 * book's rows, keyed by kod for norms and by id otherwise, and lets MatchingNames choose among
 * them by the field text. StreetListItems narrows the streets by their own text or by a
 * settlement, then pairs each street with its settlement's name through a numeric code. The Open
 * functions take the field's current text and hand the items to PickLists::Open.
 */
#include "cards/name_lists.h"

#include <charconv>

#include "cards/reference_rows.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::cards {
namespace {

// The norm's value as the legal panel shows it: the shortest form, with the workstation's separator.
std::string ShortestValue(double value) {
  // Without a format, to_chars writes the shortest text that reads back as the same double, so 3.0
  // gives "3" and 2.5 gives "2.5". On an error it falls back to to_string, which writes six
  // decimals.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::to_string(value);
  // The point that to_chars writes becomes the workstation's separator, so "2.5" shows as "2,5"
  // where the separator is a comma.
  for (char& c : s)
    if (c == os::kDecimalPoint) c = os::kDecimalSeparator;
  return s;
}

std::optional<long long> WholeNumber(std::string_view text) {
  const std::optional<double> x = ParseDecimal(text);
  // A value with a fraction is refused, so "12" and "12.0" both give 12 and "12.5" gives nullopt.
  // Codes then compare as numbers, whatever their text.
  if (!x || *x != static_cast<double>(static_cast<long long>(*x))) return std::nullopt;
  return static_cast<long long>(*x);
}

}  // namespace

std::vector<std::string> NameItems(const MemTable& book, const std::string& field, NormItems norms) {
  const std::vector<ReferenceRow> rows = ReferenceRows(book, norms.norms ? "kod" : "id");
  std::vector<std::string> names, all;
  for (const ReferenceRow& r : rows) {
    names.push_back(r.name);
    if (!norms.norms) {
      all.push_back(r.name);
    } else {
      const std::string value =
          norms.value_format.empty() ? ShortestValue(r.norm) : os::FormatFloat(norms.value_format, r.norm);
      all.push_back(value + " " + r.name);
    }
  }
  // names and all hold one entry per row, in the same order.
  return MatchingNames(names, all, field);
}

StreetItems StreetListItems(data::Tables& t, const std::string& street, const std::string& settlement) {
  const std::vector<ReferenceRow> settlements = ReferenceRows(t.NPMemTable);
  std::vector<ReferenceRow> streets = ReferenceRows(t.UlMemTable, "kod");
  StreetItems out;
  if (!street.empty()) {
    streets = NamesBeginningWith(streets, street);
    out.street_known = !streets.empty();
  } else if (!settlement.empty()) {
    const std::vector<ReferenceRow> chosen = NamesBeginningWith(settlements, settlement);
    if (!chosen.empty()) {
      // When the first settlement's key is no whole number, id stays empty and the erase below
      // removes every street.
      const std::optional<long long> id = WholeNumber(chosen.front().key);
      std::erase_if(streets, [&id](const ReferenceRow& s) { return !id || WholeNumber(s.punkt) != id; });
    }
  }
  for (const ReferenceRow& s : streets) {
    const std::optional<long long> punkt = WholeNumber(s.punkt);
    if (!punkt) continue;  // a settlement code that is no number names no settlement
    for (const ReferenceRow& n : settlements) {
      // The first settlement with an equal code names the street; the break keeps it to one item
      // per street.
      if (WholeNumber(n.key) != punkt) continue;
      out.items.push_back(StreetItem(n.name, s.name));
      break;
    }
  }
  return out;
}

void OpenNameList(PickLists& lists, tv::form::ListBox& list, tv::form::Edit& field, const MemTable& book,
                  const std::string& code, ListCap cap, NormItems norms) {
  lists.Open(list, field, NameItems(book, field.Text(), norms), code, cap);
}

void OpenStreetList(program::Program& p, PickLists& lists, tv::form::ListBox& list, tv::form::Edit& street,
                    const tv::form::Edit& settlement, const std::string& code, bool unknown_message) {
  StreetItems found = StreetListItems(p.tables, street.Text(), settlement.Text());
  // The code sets the message and returns without opening a list.
  if (!found.street_known && unknown_message) {
    p.g.mes = kWrongValue;
    return;
  }
  lists.Open(list, street, std::move(found.items), code, kStreetCap);
}

}  // namespace tv::cards

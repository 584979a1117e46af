#include "panels/selection_filter.h"

#include "panels/reference_rows.h"
#include "platform/text/text.h"

namespace tv::panels {
namespace {

// The account kinds by the first letter of `UF` ("Юр. Лицо", "Физ. Лицо"), in either case.
constexpr std::string_view kLegalEntity = "ю";
constexpr std::string_view kIndividual = "ф";
// `vm_pri` of an account with a valid meter.
constexpr std::string_view kHasMeter = "д";

// " AND (np LIKE '3' or np LIKE '12')": one alternative per row of the book whose name begins with the
// field text; nothing when the field is empty or no row matches. quoted: the column holds the id as text
// and is compared by LIKE; otherwise the id is compared as a number.
std::string Alternatives(const MemTable& book, std::string_view key_field, const std::string& field,
                   std::string_view column, bool quoted) {
  if (field.empty()) return {};
  std::string alternatives;
  for (const ReferenceRow& row : NamesBeginningWith(ReferenceRows(book, key_field), field)) {
    const std::string key = KeyNumber(row.key);
    const bool number = ParseDecimal(key).has_value();
    alternatives += alternatives.empty() ? "" : " or ";
    alternatives += std::string(column) + (quoted ? " LIKE " + QuoteFilterText(key)
                                                  : "=" + (number ? key : QuoteFilterText(key)));
  }
  return alternatives.empty() ? std::string() : " AND (" + alternatives + ")";
}

// The norm picked with its value in front ("5,10 Водопровод...") is looked up by the name after the
// value; a name typed or picked alone is looked up whole.
std::string NormCondition(const MemTable& norms, const std::string& field) {
  if (field.empty()) return {};
  std::string name = field;
  const size_t blank = field.find(' ');
  if (blank != std::string::npos && ParseDecimal(field.substr(0, blank))) name = field.substr(blank + 1);
  const std::vector<ReferenceRow> found = NamesBeginningWith(ReferenceRows(norms, "kod"), name);
  if (found.empty()) return {};
  return " AND udob LIKE " + QuoteFilterText("%u" + KeyNumber(found.front().key) + "d%");
}

// A charge kind is found by its whole name only.
std::string ChargeKindCondition(const MemTable& kinds, const std::string& field) {
  if (field.empty()) return {};
  for (const ReferenceRow& row : ReferenceRows(kinds))
    if (text::EqualNoCase(row.name, field)) return " AND udob LIKE " + QuoteFilterText("%t" + KeyNumber(row.key) + "r%");
  return {};
}

std::string Beginning(std::string_view column, const std::string& field) {
  return field.empty() ? std::string() : " AND " + std::string(column) + " LIKE " + QuoteFilterText(text::ToUpper(field) + "%");
}

// House numbers and resident counts are patterns as typed: "1" is house 1 only, "1%" every house from 1.
std::string Pattern(std::string_view column, const std::string& field) {
  return field.empty() ? std::string() : " AND " + std::string(column) + " LIKE " + QuoteFilterText(field);
}

std::string Kind(std::string_view letter) { return " AND UF LIKE " + QuoteFilterText(text::ToUpper(letter) + "%"); }

// The parts each begin with " AND "; the account kind is always one of them.
std::string Joined(const std::string& parts) { return parts.substr(5); }

void Select(Report& report, ScopedFilter& accounts, std::string filter) {
  report.kartfilter.Clear();
  ReportScope bound(report);
  accounts.Apply(std::move(filter));
}

}  // namespace

std::string QuoteFilterText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string LegalFilter(data::Tables& t, const LegalFields& f) {
  return Joined(Alternatives(t.NPMemTable, "id", f.settlement, "np", true) +
                Alternatives(t.RaionMemTable, "id", f.budget, "raion", false) + NormCondition(t.udobMemTable, f.amenity) +
                ChargeKindCondition(t.vid_nachisMemTable, f.service) + Kind(kLegalEntity) +
                Alternatives(t.UlMemTable, "kod", f.street, "kod_ul", true));
}

std::string IndividualFilter(data::Tables& t, const IndividualFields& f) {
  std::string meter;
  if (f.without_meter) {
    meter = " AND vm_pri<>" + QuoteFilterText(kHasMeter);
  } else if (f.with_meter) {
    meter = " AND vm_pri=" + QuoteFilterText(kHasMeter);
  }
  return Joined(Beginning("npi", f.settlement) + Beginning("uli", f.street) +
                Alternatives(t.routeMemTable, "id", f.area, "raute", true) +
                Alternatives(t.KontMemTable, "id", f.controller, "kont", false) + NormCondition(t.udobMemTable, f.amenity) +
                ChargeKindCondition(t.vid_nachisMemTable, f.service) + Pattern("dom", f.house) +
                Pattern("k_chel", f.residents) + Kind(kIndividual) + meter);
}

void FilterUr(data::Tables& t, const LegalFields& f, Report& report, ScopedFilter& accounts) {
  Select(report, accounts, LegalFilter(t, f));
}

void FilterFiz(data::Tables& t, const IndividualFields& f, Report& report, ScopedFilter& accounts) {
  Select(report, accounts, IndividualFilter(t, f));
}

}  // namespace tv::panels

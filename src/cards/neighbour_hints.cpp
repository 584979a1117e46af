/*
 * Finds what the account's street neighbours of the same class (house or flat) have in their UDOB
 * texts and this account lacks. Service tokens take the form "t"+id+"r" and amenity tokens
 * "u"+kod+"d". NeighbourTokens gathers the neighbours' texts through the table's street index when
 * it can, and otherwise under a scoped filter. It keeps the service tokens found and the best
 * amenity norms. MissingAmongNeighbours turns the tokens absent from the account's own udob into
 * named suggestions. Two further checks flag a metered account's consumption and a small number of
 * residents.
 */
#include "cards/neighbour_hints.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "cards/card_trend.h"
#include "cards/filter_parts.h"
#include "platform/memtable/case_fold.h"
#include "platform/memtable/scoped_filter.h"
#include "platform/text/text.h"

namespace tv::cards {

namespace {

constexpr std::string_view kMeteredHint = "д";
constexpr std::string_view kSixEmptyMonths = "0,0,0,0,0,0,";
constexpr std::string_view kPerResident = "1";
constexpr std::string_view kNotPerResident = "0";
constexpr double kLeastSuggestedNorm = 1;  // norms up to it are never suggested
// ResidentsWorthChecking holds below this, so an account with 2 residents is flagged and one with
// 3 is not.
constexpr double kFewResidents = 3;

// The street's accounts of the class, within the selection.
std::string StreetFilter(std::string_view selection, std::string_view street, AccountClass cls) {
  // The selection is put in parentheses so that an OR inside it stays under the AND: "a OR b"
  // becomes "(a OR b) AND kod_ul=...".
  std::string filter = selection.empty() ? std::string() : "(" + std::string(selection) + ") AND ";
  filter += "kod_ul=" + QuoteFilterText(street);
  // kvi=0 marks a house, matching ClassOf.
  filter += cls == AccountClass::House ? " AND kvi=0" : " AND kvi<>0";
  return filter;
}

// The UDOB texts of the visible rows, in upper case: the neighbours' tokens are found in any case.
std::vector<std::string> TokenTexts(MemTable& table) {
  std::vector<std::string> texts;
  if (table.IsEmpty()) return texts;
  int udob = -1;
  for (int c = 0; c < table.FieldCount(); ++c)
    if (text::EqualNoCase(table.Fields(c).FieldName(), "udob")) udob = c;
  if (udob < 0) return texts;
  texts.reserve(static_cast<size_t>(table.RecordCount()));
  // Records are numbered from 1.
  for (int rec = 1; rec <= table.RecordCount(); ++rec) texts.push_back(text::ToUpper(table.At(rec, udob).AsText()));
  return texts;
}

// The same texts through the table's index of streets, where that index finds exactly the rows the street
// filter would: a text street column, compared whole (no trailing "*" asking for a beginning) and folded as
// the filter folds it; a row whose kvi is no number is no house, as "kvi=0" never holds for it. nullopt
// where the filter has to decide.
std::optional<std::vector<std::string>> IndexedTokenTexts(MemTable& table, std::string_view street, AccountClass cls) {
  auto hold = table.Hold();
  if (!table.Active()) return std::nullopt;
  bool text_street = false, has_kvi = false, has_udob = false;
  for (const Column& c : table.Columns()) {
    if (text::EqualNoCase(c.name, "kod_ul")) text_street = c.type == FieldType::Text;
    has_kvi = has_kvi || text::EqualNoCase(c.name, "kvi");
    has_udob = has_udob || text::EqualNoCase(c.name, "udob");
  }
  const FilterOptions options = table.GetFilterOptions();
  // The filter decides when a needed column is missing, or when a trailing "*" would make the
  // filter compare only the beginning.
  if (!text_street || !has_kvi || !has_udob || (street.ends_with('*') && !options.noPartialCompare))
    return std::nullopt;
  const bool fold = options.caseInsensitive && !memtable::HasNoLetters(street);
  std::vector<std::string> texts;
  for (const std::vector<Value>& row : table.RowsWhere("kod_ul", {Value(std::string(street))}, "kvi;udob", fold)) {
    const std::optional<double> kvi = row[0].AsNumber();
    // The two truth values must agree: a kvi of 0 is kept only for House, and a kvi of 5 or a
    // non-number only for Flat.
    if ((kvi && *kvi == 0) != (cls == AccountClass::House)) continue;
    texts.push_back(text::ToUpper(row[1].AsText()));
  }
  return texts;
}

bool AnyHolds(const std::vector<std::string>& texts, const std::string& token) {
  // The texts are already in upper case, so this is a case-insensitive search for the token
  // anywhere in a text.
  const std::string wanted = text::ToUpper(token);
  return std::any_of(texts.begin(), texts.end(),
                     [&wanted](const std::string& t) { return t.find(wanted) != std::string::npos; });
}

const ReferenceRow* Row(const std::vector<ReferenceRow>& rows, std::string_view key) {
  for (const ReferenceRow& r : rows)
    if (text::EqualNoCase(r.key, key)) return &r;
  return nullptr;
}

// The text between a token's first and last letter when it is a token of that kind.
std::optional<std::string_view> Inner(std::string_view token, char first, char last) {
  // "t12r" with 't' and 'r' gives "12", and "tr" gives an empty text. A token of one character
  // gives nullopt.
  if (token.size() < 2 || token.front() != first || token.back() != last) return std::nullopt;
  return token.substr(1, token.size() - 2);
}

double Number(std::string_view what, std::string_view value) {
  const std::optional<double> x = ParseDecimal(value);
  // The exception's text names the field and the value that was refused.
  if (!x) throw std::runtime_error(std::string(what) + ": \"" + std::string(value) + "\" не является числом");
  return *x;
}

}  // namespace

AccountClass ClassOf(double kvi) { return kvi == 0 ? AccountClass::House : AccountClass::Flat; }

std::string ServiceToken(std::string_view charge_kind_id) { return "t" + std::string(charge_kind_id) + "r"; }
std::string AmenityToken(std::string_view norm_kod) { return "u" + std::string(norm_kod) + "d"; }

NeighbourBooks NeighbourBooks::Read(const MemTable& vid_nachis, const MemTable& udob) {
  return {ReferenceRows(vid_nachis, "id"), ReferenceRows(udob, "kod")};
}

std::vector<std::string> NeighbourTokens(MemTable& neighbours, std::string_view selection, std::string_view street,
                                         AccountClass cls, const NeighbourBooks& books) {
  std::vector<std::string> tokens;
  // A blank street gives no tokens, and the table is never touched.
  if (text::Trim(street).empty()) return tokens;
  std::vector<std::string> texts;
  // The index is used only without a selection, because the index cannot apply a selection.
  if (auto indexed = selection.empty() ? IndexedTokenTexts(neighbours, street, cls) : std::nullopt) {
    texts = std::move(*indexed);
  } else {
    auto hold = neighbours.Hold();
    ScopedFilter filter(neighbours);
    filter.Apply(StreetFilter(selection, street, cls));
    texts = TokenTexts(neighbours);
  }
  if (texts.empty()) return tokens;

  for (const ReferenceRow& kind : books.kinds) {
    std::string token = ServiceToken(kind.key);
    if (AnyHolds(texts, token)) tokens.push_back(std::move(token));
  }
  double best_per_resident = 0, best_other = 0;
  std::string per_resident, other;
  // Norms up to 1 are skipped. A per-resident norm (tip "1") keeps the highest found, and for
  // houses only, a tip "0" norm keeps its own highest. With per-resident norms 1.5 and 3 both
  // present, only the token of 3 remains. On equal norms the earlier row wins, because the
  // comparison is strict.
  for (const ReferenceRow& norm : books.norms) {
    if (!(norm.norm > kLeastSuggestedNorm)) continue;
    const bool counts_residents = norm.tip == kPerResident;
    const bool counts_house = cls == AccountClass::House && norm.tip == kNotPerResident;
    // Norms that cannot beat their best yet are skipped before the texts are searched.
    if (!(counts_residents && norm.norm > best_per_resident) && !(counts_house && norm.norm > best_other)) continue;
    const std::string token = AmenityToken(norm.key);
    if (!AnyHolds(texts, token)) continue;
    if (counts_residents && norm.norm > best_per_resident) best_per_resident = norm.norm, per_resident = token;
    if (counts_house && norm.norm > best_other) best_other = norm.norm, other = token;
  }
  // At most two amenity tokens result: the house one first, then the per-resident one.
  if (!other.empty()) tokens.push_back(other);
  if (!per_resident.empty()) tokens.push_back(per_resident);
  return tokens;
}

std::string Suggestion::Hint() const {
  return std::string(kind == Kind::Service ? kServiceHint : kAmenityHint) + name;
}

std::vector<Suggestion> MissingAmongNeighbours(const std::vector<std::string>& tokens, AccountClass cls,
                                               std::string_view udob, const NeighbourBooks& books) {
  std::vector<Suggestion> found;
  for (const std::string& token : tokens) {
    // This search for the token in the account's own udob is case-sensitive, unlike the
    // neighbours' texts.
    if (udob.find(token) != std::string_view::npos) continue;
    if (const auto id = Inner(token, 't', 'r')) {
      if (const ReferenceRow* kind = Row(books.kinds, *id)) found.push_back({Suggestion::Kind::Service, kind->name});
    } else if (const auto kod = Inner(token, 'u', 'd')) {
      const ReferenceRow* norm = Row(books.norms, *kod);
      // A flat is never offered a tip "0" norm. Tokens whose id or kod is not in the books give no
      // suggestion.
      if (norm != nullptr && !(cls == AccountClass::Flat && norm->tip == kNotPerResident))
        found.push_back({Suggestion::Kind::Amenity, norm->name});
    }
  }
  return found;
}

bool SuspectedConsumption(std::string_view vm_pri, std::string_view graf) {
  // The check applies only when vm_pri equals kMeteredHint. A history ending in six zero months is
  // suspect at once; otherwise a falling trend is. An empty history is given kEmptyHistory.
  if (vm_pri != kMeteredHint) return false;
  if (graf.ends_with(kSixEmptyMonths)) return true;
  return ConsumptionTrend(graf.empty() ? kEmptyHistory : graf) < 0;
}

// Number throws when k_chel is not a number.
bool ResidentsWorthChecking(std::string_view k_chel) { return Number("Число проживающих", k_chel) < kFewResidents; }

}  // namespace tv::cards

#pragma once
// Advice about an account drawn from its street and from its own row: the services and amenities that
// accounts of its class on its street have and it lacks, a suspicion of unmetered consumption, and a
// number of residents worth checking. The card speaks this advice as it opens; the violation-analysis and
// inspection lists give the same advice over their own selection of accounts, so nothing here touches
// the screen.
//
// An account's UDOB text holds a token per service, "t" + charge kind id + "r", and per amenity,
// "u" + norm code + "d"; every token ends in its own letter, so finding it in the text is exact.

#include <string>
#include <string_view>
#include <vector>

#include "cards/reference_rows.h"
#include "platform/memtable/memtable.h"

namespace tv::cards {

inline constexpr std::string_view kServiceHint = "Предполагается наличие услуги: ";
inline constexpr std::string_view kAmenityHint = "Предполагается наличие удобства: ";
inline constexpr std::string_view kConsumptionHint =
    "Подозрение на несанкционированное потребление, рекомендуется произвести проверку";
inline constexpr std::string_view kResidentsHint = "Рекомендуется сверить соответствие числа проживающих";

// Houses (flat number 0) are compared with houses only, flats with flats.
enum class AccountClass { House, Flat };
AccountClass ClassOf(double kvi);

std::string ServiceToken(std::string_view charge_kind_id);
std::string AmenityToken(std::string_view norm_kod);

// The charge kinds and the month's norms, every row in table order, read once for any number of accounts.
struct NeighbourBooks {
  std::vector<ReferenceRow> kinds;  // key: the charge kind's id
  std::vector<ReferenceRow> norms;  // key: the norm's code; a norm that is no number reads 0
  static NeighbourBooks Read(const MemTable& vid_nachis, const MemTable& udob);
};

// The tokens that some account of the class on the street holds in its UDOB: every charge kind's, in table
// order, then the best amenity, a house's not-per-resident one first: the highest norm above 1 (the
// earlier row on a tie). Flats get no not-per-resident amenity.
//
// The neighbours are the rows of the table that the filter text `selection` accepts (every row when it is
// empty), whatever filter the table has. Without a selection they come from the table's index of streets,
// made on the first call after a load and kept as rows change, so a card pays for its street's accounts
// only; with one the table is filtered for the street meanwhile (its hook runs) and given its own filter
// back on every way out. An empty street has no neighbours. The result depends on the street and class
// alone, so a caller walking many accounts keeps it while those stay the same.
std::vector<std::string> NeighbourTokens(MemTable& neighbours, std::string_view selection, std::string_view street,
                                         AccountClass cls, const NeighbourBooks& books);

struct Suggestion {
  enum class Kind { Service, Amenity };
  Kind kind;
  std::string name;
  std::string Hint() const;  // the sentence spoken on the card
};

// What the neighbours' tokens suggest that the account's UDOB text lacks, in the tokens' order. A token
// whose charge kind or norm has left its book suggests nothing.
std::vector<Suggestion> MissingAmongNeighbours(const std::vector<std::string>& tokens, AccountClass cls,
                                               std::string_view udob, const NeighbourBooks& books);

// A metered account (VM_PRI "д") whose history falls, or whose history text ends in six zero months. A null
// history is an empty text here and twelve zeros for the trend. Throws std::runtime_error on a month of
// the history that is no number.
bool SuspectedConsumption(std::string_view vm_pri, std::string_view graf);

// Fewer than three residents. Throws std::runtime_error when K_CHEL is no number.
bool ResidentsWorthChecking(std::string_view k_chel);

}  // namespace tv::cards

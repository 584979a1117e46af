/*
 * Builds each document panel's filter over the account table from condition parts: concatenated
 * parts from the reference books, text patterns and the account kind, made into one filter text by
 * Joined. FilterUr and FilterFiz then clear the report's account list and switch that filter on
 * with the report bound to the thread, so the filter pass fills report.kartfilter.
 */
#include "panels/selection_filter.h"

#include "cards/filter_parts.h"
#include "platform/text/text.h"

namespace tv::panels {
using cards::Alternatives;
using cards::Beginning;
using cards::ChargeKindCondition;
using cards::Joined;
using cards::MeterCondition;
using cards::NormCondition;
using cards::Pattern;
using cards::QuoteFilterText;
namespace {

// The account kinds by the first letter of `UF` ("Юр. Лицо", "Физ. Лицо"), in either case.
constexpr std::string_view kLegalEntity = "ю";
constexpr std::string_view kIndividual = "ф";

// The letter is upper-cased and followed by the wildcard %, so the part matches every UF beginning
// with that capital letter.
std::string Kind(std::string_view letter) { return " AND UF LIKE " + QuoteFilterText(text::ToUpper(letter) + "%"); }

// The list is cleared first, since the hook only adds to it; the scope binds the report just while
// Apply runs, and the previous binding comes back afterwards.
void Select(Report& report, ScopedFilter& accounts, std::string filter) {
  report.kartfilter.Clear();
  ReportScope bound(report);
  accounts.Apply(std::move(filter));
}

}  // namespace

std::string LegalFilter(data::Tables& t, const LegalFields& f) {
  // Settlement, budget and street compare ids found in their books, and amenity and service go
  // through their own book conditions; the kind limits the selection to legal entities.
  return Joined(Alternatives(t.NPMemTable, "id", f.settlement, "np", true) +
                Alternatives(t.RaionMemTable, "id", f.budget, "raion", false) + NormCondition(t.udobMemTable, f.amenity) +
                ChargeKindCondition(t.vid_nachisMemTable, f.service) + Kind(kLegalEntity) +
                Alternatives(t.UlMemTable, "kod", f.street, "kod_ul", true));
}

std::string IndividualFilter(data::Tables& t, const IndividualFields& f) {
  // For individuals, settlement and street match by the beginning of the npi and uli texts rather
  // than through a book; house and residents go through Pattern.
  return Joined(Beginning("npi", f.settlement) + Beginning("uli", f.street) +
                Alternatives(t.routeMemTable, "id", f.area, "raute", true) +
                Alternatives(t.KontMemTable, "id", f.controller, "kont", false) + NormCondition(t.udobMemTable, f.amenity) +
                ChargeKindCondition(t.vid_nachisMemTable, f.service) + Pattern("dom", f.house) +
                Pattern("k_chel", f.residents) + Kind(kIndividual) +
                MeterCondition(f.with_meter, f.without_meter));
}

void FilterUr(data::Tables& t, const LegalFields& f, Report& report, ScopedFilter& accounts) {
  Select(report, accounts, LegalFilter(t, f));
}

void FilterFiz(data::Tables& t, const IndividualFields& f, Report& report, ScopedFilter& accounts) {
  Select(report, accounts, IndividualFilter(t, f));
}

}  // namespace tv::panels

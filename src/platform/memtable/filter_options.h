#pragma once
// How a table's filter compares texts. The tables of accounts, charges, payments, balances and reference
// books ignore letter case; of these, the reference tables also let a text that ends in "*" match every
// text that begins with the rest. The default compares exactly.

namespace tv {

struct FilterOptions {
  bool caseInsensitive = false;
  bool noPartialCompare = true;  // false: a trailing "*" in a compared text matches any ending
  bool operator==(const FilterOptions&) const = default;
};

}  // namespace tv

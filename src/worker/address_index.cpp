/*
 * Indexes rows of an address list by house and, within a house, by flat, comparing each part after
 * folding case, one letter variant, spaces, dots and tabs. Add files a row under its house key and
 * records its folded flat; House returns that house's rows in the order added, and Flat narrows
 * them to the matching flat.
 */
#include "worker/address_index.h"

#include "platform/text/text.h"

namespace tv::worker {
namespace {

// Returned by reference for an unknown house, so House never hands out a reference to a temporary.
const std::vector<size_t> kNone;

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

std::string FoldAddressPart(std::string_view part) {
  std::string folded = text::ToLower(part);
  ReplaceAll(folded, "ё", "е");
  std::string out;
  for (char c : folded)
    if (c != ' ' && c != '.' && c != '\t') out += c;
  return out;
}

std::string FoldHouse(std::string_view house, std::string_view building) {
  std::string folded = FoldAddressPart(house);
  // The longer word is replaced first; otherwise the short one would match inside it and leave its
  // tail behind.
  for (std::string_view word : {"корпус", "корп"}) ReplaceAll(folded, word, "к");
  const std::string b = FoldAddressPart(building);
  // House "12" with building "2" folds to "12к2", the same key as a house written "12 корп 2".
  return b.empty() ? folded : folded + "к" + b;
}

std::string AddressIndex::HouseKey(const Address& a) {
  return FoldAddressPart(a.settlement) + '\x1f' + FoldAddressPart(a.street) + '\x1f' + FoldHouse(a.house, a.building);
}

void AddressIndex::Add(const Address& address, size_t row) {
  std::vector<size_t>& rows = houses_[HouseKey(address)];
  if (rows.empty()) first_of_house_.push_back(row);
  rows.push_back(row);
  flats_[row] = FoldAddressPart(address.flat);
}

const std::vector<size_t>& AddressIndex::House(const Address& address) const {
  auto it = houses_.find(HouseKey(address));
  return it == houses_.end() ? kNone : it->second;
}

std::vector<size_t> AddressIndex::Flat(const Address& address) const {
  std::vector<size_t> out;
  const std::string flat = FoldAddressPart(address.flat);
  for (size_t row : House(address))
    if (flats_.at(row) == flat) out.push_back(row);
  return out;
}

}  // namespace tv::worker

#pragma once
// Accounts found by their address: settlement, street, house with its letter, building and flat, each
// compared folded (letter case, blanks and points do not count, "ё" is "е", "корпус" and "корп." are
// "к"), so that "12 а" meets "12А" while "12А" never meets house 12. Used wherever an outside list names
// addresses that must be matched to the accounts (the address register's answers, the state system's
// files).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv::worker {

struct Address {
  std::string settlement, street, house, building, flat;
};

// One part of an address as it is compared.
std::string FoldAddressPart(std::string_view part);

// A house number read as its parts, folded: "12А" is 12 and "а"; "12/1", "12 к1" and "12 корп. 1" are 12
// with building "1", never house 121. A text that does not start with a digit ("б/н") is its number whole.
struct HouseParts {
  std::string number, letter, building;
};
HouseParts ParseHouse(std::string_view house);

// A house and its building as one compared text: "12А" with building "2" is "12ак2". A single letter
// kept as the building of a house that has none ("12" and "А") is the house's letter, as "12А" is.
std::string FoldHouse(std::string_view house, std::string_view building);

class AddressIndex {
 public:
  // Rows are the caller's numbers (a row of its table).
  void Add(const Address& address, size_t row);

  // The rows of one house (any flat), in the order they were added; empty when none.
  const std::vector<size_t>& House(const Address& address) const;
  // The rows of one flat of one house.
  std::vector<size_t> Flat(const Address& address) const;
  // Each house once, as its first row was added, in that order.
  const std::vector<size_t>& FirstOfEachHouse() const { return first_of_house_; }

 private:
  static std::string HouseKey(const Address& address);
  std::unordered_map<std::string, std::vector<size_t>> houses_;
  std::unordered_map<size_t, std::string> flats_;
  std::vector<size_t> first_of_house_;
};

}  // namespace tv::worker

#pragma once
// The address texts of the state housing system's export files matched to the accounts. A text is
// comma-separated parts from the largest to the smallest ("обл. Н-ская, г. Сосновка, ул. Лесная, д. 12А,
// кв. 5"), each a type word, a blank and the name or number. The settlement is the first part, from the
// left, that begins a settlement's name of the book and is followed by at least a street and a house; the
// street is the next part, found among that settlement's streets; then the house (number, letter and
// building, also from a part of its own: "корп. 1") and the flat.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "worker/month/address_index.h"

namespace tv::worker {

struct BookSettlement {
  std::string id, name;
  std::string folded = {};  // filled by the matcher
};
struct BookStreet {
  std::string name, settlement_id;  // punkt of ulic
  std::string folded = {};          // filled by the matcher
};

// The part without its type word: what follows the first blank ("г. Сосновка" is "Сосновка"), or what
// follows the type's point when there is no blank ("кв.5" is "5").
std::string WithoutTypeWord(std::string_view part);

struct ExportAddressMatch {
  std::vector<size_t> accounts;  // rows given to the index; empty when none
  std::string problem;           // why nothing was looked up ("улица ... не найдена"); empty when looked up
  Address address;               // as looked up: the book's settlement and street, the house and flat read
};

class ExportAddressMatcher {
 public:
  ExportAddressMatcher(std::vector<BookSettlement> settlements, std::vector<BookStreet> streets);
  // An account's address, rows numbered by the caller.
  void AddAccount(const Address& address, size_t row) { index_.Add(address, row); }

  // The accounts of the address: of its flat when it names one, else of the whole house.
  ExportAddressMatch Find(std::string_view text) const;
  // The accounts of the house whose flat is the address's exactly: with no flat named, those without one.
  std::vector<size_t> SameFlat(const Address& address) const { return index_.Flat(address); }

 private:
  const BookSettlement* Settlement(std::string_view name) const;
  const BookStreet* Street(const BookSettlement& settlement, std::string_view name) const;

  std::vector<BookSettlement> settlements_;
  std::unordered_map<std::string, std::vector<BookStreet>> streets_;  // by settlement id
  AddressIndex index_;
};

}  // namespace tv::worker

#include "worker/month/address_index.h"

#include <optional>

#include "platform/text/text.h"

namespace tv::worker {
namespace {

const std::vector<size_t> kNone;

// The fold of a text of ASCII and the Russian alphabet, byte by byte: every address of a long export
// file is folded several times, and the general lower-casing costs a locale's rules each time. Nothing
// when the text holds any other character.
std::optional<std::string> FoldRussian(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size(); ++i) {
    const auto c = static_cast<unsigned char>(part[i]);
    if (c < 0x80) {
      if (c != ' ' && c != '.' && c != '\t') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      continue;
    }
    if (i + 1 >= part.size()) return std::nullopt;
    const auto d = static_cast<unsigned char>(part[i + 1]);
    ++i;
    if (c == 0xD0 && d >= 0x90 && d <= 0x9F) {  // А-П
      out += '\xD0';
      out += static_cast<char>(d + 0x20);
    } else if (c == 0xD0 && d >= 0xA0 && d <= 0xAF) {  // Р-Я
      out += '\xD1';
      out += static_cast<char>(d - 0x20);
    } else if ((c == 0xD0 && d == 0x81) || (c == 0xD1 && d == 0x91)) {  // Ё, ё
      out += "е";
    } else if ((c == 0xD0 && d >= 0xB0 && d <= 0xBF) || (c == 0xD1 && d >= 0x80 && d <= 0x8F)) {  // а-я
      out += static_cast<char>(c);
      out += static_cast<char>(d);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string FoldAddressPart(std::string_view part) {
  if (std::optional<std::string> quick = FoldRussian(part)) return std::move(*quick);
  const std::string folded = text::FoldForMatch(part);
  std::string out;
  for (char c : folded)
    if (c != ' ' && c != '.' && c != '\t') out += c;
  return out;
}

HouseParts ParseHouse(std::string_view house) {
  const std::string folded = FoldAddressPart(house);
  HouseParts out;
  size_t at = 0;
  while (at < folded.size() && folded[at] >= '0' && folded[at] <= '9') ++at;
  if (at == 0) {
    out.number = folded;
    return out;
  }
  out.number = folded.substr(0, at);
  std::string_view rest = std::string_view(folded).substr(at);
  auto take_building = [&](std::string_view r) {
    while (!r.empty() && (r.front() == '-' || r.front() == '/')) r.remove_prefix(1);
    out.building = std::string(r);
  };
  if (!rest.empty() && rest.front() == '/') return take_building(rest), out;
  // The words that open a building; the longest first, so that "корпус" is not read as "к" + "орпус".
  for (std::string_view word : {"корпус", "корп", "кор", "к"})
    if (rest.starts_with(word) && rest.size() > word.size()) return take_building(rest.substr(word.size())), out;
  // One letter after the number, then perhaps a building ("12а/1", "12ак1"); "12-1" is building 1.
  if (rest.starts_with("-")) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') return take_building(rest), out;
  const std::u32string letters = text::Decode(rest);
  if (letters.empty()) return out;
  out.letter = text::Encode(letters.front());
  rest.remove_prefix(out.letter.size());
  if (rest.empty()) return out;
  if (rest.front() == '/') return take_building(rest), out;
  for (std::string_view word : {"корпус", "корп", "кор", "к"})
    if (rest.starts_with(word) && rest.size() > word.size()) return take_building(rest.substr(word.size())), out;
  out.letter += std::string(rest);  // not a building: kept with the letter, so it is never dropped
  return out;
}

std::string FoldHouse(std::string_view house, std::string_view building) {
  HouseParts parts = ParseHouse(house);
  const std::string b = FoldAddressPart(building);
  if (!b.empty()) {
    const bool one_letter = text::Length(b) == 1 && !(b.front() >= '0' && b.front() <= '9');
    if (one_letter && parts.letter.empty() && parts.building.empty() && !parts.number.empty() &&
        parts.number.front() >= '0' && parts.number.front() <= '9')
      parts.letter = b;
    else
      parts.building = parts.building.empty() ? b : parts.building + "/" + b;
  }
  std::string out = parts.number + parts.letter;
  if (!parts.building.empty()) out += "к" + parts.building;
  return out;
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

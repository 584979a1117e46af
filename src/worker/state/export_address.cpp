/*
 * Splits an export address text into comma parts and matches them against the book. The settlement
 * is searched for from the left, only among parts that still leave a street and a house after
 * them. The street is then searched for among that settlement's streets. The remaining parts
 * become the house, building and flat, which are looked up in the account index. Book names are
 * folded once in the constructor, so each lookup folds only the part it is given.
 */
#include "worker/state/export_address.h"

#include "platform/text/text.h"

namespace tv::worker {
namespace {

// Each comma starts a new trimmed part, and trailing empty parts are dropped: "ул. Лесная, д. 12,"
// gives two parts. An empty text gives none.
std::vector<std::string> AddressPartsOf(std::string_view text) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    parts.emplace_back(text::Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                      : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// Of names folded once: the one that is the part itself, else the first that begins with it ("Ивановка"
// before "Ивановка-2").
template <typename Named>
const Named* BestBeginning(const std::vector<Named>& named, const std::string& folded_part) {
  // An empty part would begin every name, so it matches none.
  if (folded_part.empty()) return nullptr;
  const Named* first = nullptr;
  for (const Named& n : named) {
    if (!n.folded.starts_with(folded_part)) continue;
    if (n.folded == folded_part) return &n;
    if (!first) first = &n;
  }
  return first;
}

// The type word of a part after the street, folded without its point.
std::string TypeWord(std::string_view part) {
  const std::string folded = text::ToLower(text::Trim(part));
  size_t end = 0;
  // Stops at a blank, point or digit, so "корп.1" gives "корп" and "к1" gives "к".
  while (end < folded.size() && folded[end] != ' ' && folded[end] != '.' && !(folded[end] >= '0' && folded[end] <= '9'))
    ++end;
  return folded.substr(0, end);
}

bool IsBuildingWord(const std::string& word) {
  return word == "корп" || word == "корпус" || word == "кор" || word == "к";
}

}  // namespace

std::string WithoutTypeWord(std::string_view part) {
  std::string_view p = text::Trim(part);
  // A part with neither a blank nor a point is returned whole, so a bare "12А" stays a house
  // number.
  if (const size_t blank = p.find(' '); blank != std::string_view::npos) return std::string(text::Trim(p.substr(blank + 1)));
  if (const size_t point = p.find('.'); point != std::string_view::npos) return std::string(p.substr(point + 1));
  return std::string(p);
}

ExportAddressMatcher::ExportAddressMatcher(std::vector<BookSettlement> settlements, std::vector<BookStreet> streets)
    : settlements_(std::move(settlements)) {
  for (BookSettlement& s : settlements_) s.folded = FoldAddressPart(s.name);
  for (BookStreet& s : streets) {
    s.folded = FoldAddressPart(s.name);
    streets_[s.settlement_id].push_back(std::move(s));
  }
}

const BookSettlement* ExportAddressMatcher::Settlement(std::string_view name) const {
  return BestBeginning(settlements_, FoldAddressPart(name));
}

const BookStreet* ExportAddressMatcher::Street(const BookSettlement& settlement, std::string_view name) const {
  auto it = streets_.find(settlement.id);
  return it == streets_.end() ? nullptr : BestBeginning(it->second, FoldAddressPart(name));
}

ExportAddressMatch ExportAddressMatcher::Find(std::string_view text) const {
  ExportAddressMatch out;
  const std::vector<std::string> parts = AddressPartsOf(text);
  const BookSettlement* settlement = nullptr;
  size_t at = 0;
  // The bound at + 2 < size keeps a street and a house after the settlement: with five parts, only
  // parts 0 to 2 are tried.
  for (; at + 2 < parts.size(); ++at)
    if ((settlement = Settlement(WithoutTypeWord(parts[at])))) break;
  if (!settlement) {
    out.problem = parts.size() < 3 ? "в адресе нет улицы или дома" : "населенный пункт не найден";
    return out;
  }
  const std::string street_name = WithoutTypeWord(parts[at + 1]);
  const BookStreet* street = Street(*settlement, street_name);
  if (!street) {
    out.problem = "улица " + street_name + " не найдена в населенном пункте " + settlement->name;
    return out;
  }
  out.address.settlement = settlement->name;
  out.address.street = street->name;
  out.address.house = WithoutTypeWord(parts[at + 2]);
  for (size_t i = at + 3; i < parts.size(); ++i) {
    // A building part counts only while no flat has been read. Every other part after the house
    // overwrites the flat, so the last one wins.
    if (IsBuildingWord(TypeWord(parts[i])) && out.address.flat.empty())
      out.address.building = WithoutTypeWord(parts[i]);
    else
      out.address.flat = WithoutTypeWord(parts[i]);
  }
  out.accounts = out.address.flat.empty() ? index_.House(out.address) : index_.Flat(out.address);
  return out;
}

}  // namespace tv::worker

#pragma once
// What the pick lists of the reference fields offer: the names of a reference book that contain the
// field text, or the streets with their settlement; and opening such a list under its field.

#include <string>
#include <string_view>
#include <vector>

#include "cards/pick_list.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kWrongValue = "1Указано неверное значение";

// How an empty norm field lists the norms: value, a blank, name. Empty format: the value's shortest form.
struct NormItems {
  bool norms = false;
  std::string_view value_format;
};

// Items of a name list over a reference book: with an empty field every row, otherwise the names that
// contain the field text anywhere, without regard to letter case.
std::vector<std::string> NameItems(const MemTable& book, const std::string& field, NormItems norms = {});

// Items of a street list, each settlement name + " ул." + street name: the streets whose name begins
// with the street text; with an empty street text the streets of the first settlement whose name begins
// with the settlement text (every street when the settlement text is empty or names none). Streets whose
// settlement is not found give no item.
struct StreetItems {
  std::vector<std::string> items;
  bool street_known = true;  // false: a street text that no street name begins with
};
StreetItems StreetListItems(data::Tables& tables, const std::string& street, const std::string& settlement);

// Enter on a reference field: opens its list, or leaves the keyboard in the field when nothing matches.
void OpenNameList(PickLists& lists, tv::form::ListBox& list, tv::form::Edit& field, const MemTable& book,
                  const std::string& code, ListCap cap, NormItems norms = {});
// Enter on a street field; `unknown_message`: an unknown street text is told ("1Указано неверное
// значение") instead of passing silently.
void OpenStreetList(program::Program& p, PickLists& lists, tv::form::ListBox& list, tv::form::Edit& street,
                    const tv::form::Edit& settlement, const std::string& code, bool unknown_message);

}  // namespace tv::cards

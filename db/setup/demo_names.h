#pragma once
// Russian names for the demo data: people, streets, organisations.

#include <string>
#include <vector>

#include "setup/demo_random.h"

namespace tv::dbsetup {

struct PersonName {
  std::string surname;
  std::string first;
  std::string patronymic;

  std::string Full() const { return surname + " " + first + " " + patronymic; }
  // "Иванов И.И.": how some holders were entered years ago.
  std::string WithInitials() const;
};

PersonName RandomPerson(DemoRandom& random);

// Street names of the demo settlements; names ending in "ый", "ий" or "ой" are lanes.
const std::vector<std::string>& StreetNames();
const std::vector<std::string>& LaneNames();

struct Organisation {
  std::string short_name;
  std::string full_name;
  int budget = 5;  // budget id: 2 municipal, 3 regional, 4 federal, 5 other
};

// An organisation of the given settlement (its name is used in the names of public bodies).
Organisation RandomOrganisation(DemoRandom& random, const std::string& settlement);

}  // namespace tv::dbsetup

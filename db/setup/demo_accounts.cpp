/*
 * Makes the demo accounts in memory from a seeded random source. For each account,
 * GenerateAccounts picks a settlement by weight, takes an address from the planner and chooses an
 * opening day. It then fills holder data for an individual or a legal entity, and finishes with
 * the services. The planner keeps cursors across all accounts, so the order of generation decides
 * which flats share a house.
 */
#include "setup/demo_accounts.h"

#include <cstdio>
#include <map>

#include "setup/demo_names.h"

namespace tv::dbsetup {

namespace {

// Where the next account of a street goes: houses are numbered along the street; an apartment block is
// filled flat by flat before the next house is started.
struct StreetCursor {
  int next_house = 1;
  // block_house is the number of the block being filled, flats is its flat count and flat is the
  // last flat handed out.
  int block_house = 0;
  int flats = 0;
  int flat = 0;
};

struct Address {
  int street = -1;
  std::string house;
  std::string building;
  std::string flat;
  bool block = false;
};

class AddressPlanner {
 public:
  explicit AddressPlanner(const ReferenceBooks& books) : books_(books) {}

  Address Next(int settlement, bool legal, DemoRandom& random) {
    const Settlement& s = books_.settlements[static_cast<size_t>(settlement)];
    Address a;
    if (!s.streets.empty()) a.street = random.Pick(s.streets);
    // Cursors are keyed by settlement and street. A settlement without streets uses street -1 as
    // its key.
    StreetCursor& c = cursors_[{settlement, a.street}];
    // Only individuals take flats. For example, a 12-flat block is filled by its first account and
    // the next 11 individuals drawn for the same street.
    if (!legal && c.flat < c.flats) {
      a.house = std::to_string(c.block_house);
      a.flat = std::to_string(++c.flat);
      a.block = true;
      return a;
    }
    const int house = c.next_house;
    c.next_house += random.Chance(0.15) ? 2 : 1;  // some numbers belong to sheds, shops and empty plots
    a.house = std::to_string(house);
    if (legal) {
      if (random.Chance(0.1)) a.building = "1";
      return a;
    }
    // Town: mostly apartment blocks; villages: private houses, a few of them for two families.
    int flats = 0;
    if (s.town && random.Chance(0.7))
      flats = random.Pick(std::vector<int>{12, 16, 18, 24, 27, 30, 36, 45, 60, 80});
    else if (!s.town && random.Chance(0.1))
      flats = 2;
    if (flats > 0) {
      c.block_house = house;
      c.flats = flats;
      c.flat = 1;
      a.flat = "1";
      // A two-flat house gets flat numbers but is not a block, so its accounts still get
      // private-house services.
      a.block = flats > 2;
    }
    return a;
  }

 private:
  const ReferenceBooks& books_;
  std::map<std::pair<int, int>, StreetCursor> cursors_;
};

// Weighted returns an index into the settlement list, so the result indexes books.settlements.
int SettlementOf(const ReferenceBooks& books, DemoRandom& random) {
  std::vector<double> weights;
  for (const Settlement& s : books.settlements) weights.push_back(s.weight);
  return static_cast<int>(random.Weighted(weights));
}

Day RandomDay(DemoRandom& random, Day from, Day to) {
  return from + std::chrono::days{random.Int(0, DaysBetween(from, to))};
}

// Takes a weighted sum of the first weights.size() digits (the text must be at least that long),
// reduced mod 11 and then mod 10. A remainder of 10 therefore becomes the digit 0.
std::string CheckDigit(const std::string& digits, const std::vector<int>& weights) {
  int sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
  return std::to_string(sum % 11 % 10);
}

// A house's code in the address register: the same for every flat of the house.
std::string HouseCode(int street, const std::string& house, int settlement) {
  // A 64-bit hash built by xor and multiply over each character of street, house and settlement,
  // so every flat of a house gets the same code.
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : std::to_string(street) + "/" + house + "/" + std::to_string(settlement)) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char buf[40];
  // Splits the hash into hex groups of 8, 4, 4, 4 and 12 digits, with the third and fourth groups
  // led by fixed characters.
  std::snprintf(buf, sizeof buf, "%08llx-%04llx-4%03llx-a%03llx-%012llx", static_cast<unsigned long long>(h >> 32),
                static_cast<unsigned long long>((h >> 16) & 0xffff), static_cast<unsigned long long>(h & 0xfff),
                static_cast<unsigned long long>((h >> 20) & 0xfff),
                static_cast<unsigned long long>((h * 0x9E3779B97F4A7C15ULL) >> 16));
  return buf;
}

// Key of a service row: the moment it was made, "hhmmsszzzddmmyy". Each row gets its own time of day
// (7919 is prime to the milliseconds of a day), so keys never repeat.
std::string ServiceKey(Day day, long long serial) {
  // For serial 1 the time part is 7919 ms, written "000007919" before the day, month and two-digit
  // year.
  const long long ms = (serial * 7919) % 86400000LL;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld%02lld%02lld%03lld%02d%02d%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                ms % 1000, DayOfMonth(day), Month(day), Year(day) % 100);
  return buf;
}

// Every path below adds at least one service, starting with one of kind 1, and each service starts
// on the opening day.
void AddServices(Account& a, bool house, bool town, DemoRandom& random, long long& service_serial) {
  auto add = [&](const char* norm, int kind) {
    a.services.push_back(Service{norm, kind, "", a.opened, std::nullopt, "1", ServiceKey(a.opened, service_serial++)});
  };
  if (a.legal) {
    add("8", 1);
    if (random.Chance(0.9)) add("9", 2);
    return;
  }
  // Flats and about half of the town houses get one of two fixed norm pairs. Only the other houses
  // reach the weighted choice.
  if (!house || (town && random.Chance(0.5))) {
    if (random.Chance(0.8)) {
      add("1", 1);
      add("6", 2);
    } else {
      add("2", 1);
      add("7", 2);
    }
    return;
  }
  switch (random.Weighted({35, 25, 25, 15})) {
    case 0:
      add("1", 1);
      add("6", 2);
      break;
    case 1:
      add("2", 1);
      add("7", 2);
      break;
    case 2:
      add("3", 1);
      break;
    default:
      add("4", 1);
      return;  // a street standpipe: no garden watering from it
  }
  // Only the first three cases reach this line, each with a 40% chance of garden watering.
  if (random.Chance(0.4)) add("5", 1);
}

}  // namespace

std::string LegalInn(DemoRandom& random) {
  // "24" plus seven random digits makes nine digits, and the check digit makes ten.
  std::string d = "24" + random.Digits(7);
  return d + CheckDigit(d, {2, 4, 10, 3, 5, 9, 4, 6, 8});
}

std::string PersonalInn(long long serial) {
  std::string d = "24" + SerialDigits(serial, 8);
  // The second check digit is taken over eleven digits, including the first check digit.
  d += CheckDigit(d, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
  return d + CheckDigit(d, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
}

std::string Snils(long long serial) {
  const std::string number = SerialDigits(serial, 9);
  const char* digits = number.c_str();
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (digits[i] - '0') * (9 - i);
  // For example, a sum of 150 gives 150 mod 101 = 49, while sums of 100 and 101 give 0.
  int check = sum < 100 ? sum : (sum == 100 || sum == 101) ? 0 : sum % 101 % 100;
  char out[32];
  std::snprintf(out, sizeof out, "%.3s-%.3s-%.3s %02d", digits, digits + 3, digits + 6, check % 100);
  return out;
}

std::vector<Account> GenerateAccounts(const ReferenceBooks& books, const DemoMonth& month, int count,
                                      DemoRandom& random) {
  AddressPlanner planner(books);
  std::vector<Account> out;
  out.reserve(static_cast<size_t>(count));
  long long service_serial = 1;
  const std::vector<std::string> banks = {"АО \"Таёжный банк\"", "ПАО \"Енисейский кредит\"",
                                          "АО \"Сибирский расчётный банк\""};
  for (int i = 0; i < count; ++i) {
    Account a;
    a.id = std::to_string(200001 + i);
    a.number = std::to_string(10001 + i);
    a.legal = random.Chance(0.08);
    a.settlement = SettlementOf(books, random);
    const Settlement& s = books.settlements[static_cast<size_t>(a.settlement)];
    const Address where = planner.Next(a.settlement, a.legal, random);
    a.street = where.street;
    a.house = where.house;
    a.building = where.building;
    a.flat = where.flat;
    // About 1.5% of accounts open within the open month, up to today. The rest open before the
    // month begins.
    a.opened = random.Chance(0.015) ? RandomDay(random, month.first, month.today)
                                    : RandomDay(random, MakeDay(2008, 1, 1), month.first - std::chrono::days{1});
    a.area = s.area;
    if (s.town && a.street >= 0) {
      // The town is split between two controllers: the odd streets of its list form the second area.
      size_t position = 0;
      while (s.streets[position] != a.street) ++position;
      // The street came from this list, so the search above stops at it.
      if (position % 2 == 1) a.area = s.area + 1;
    }
    a.controller = a.area;
    if (a.legal) {
      const Organisation org = RandomOrganisation(random, s.name);
      a.name = org.short_name;
      a.budget = org.budget;
      a.phone = random.Chance(0.9) ? "839157" + random.Digits(5) : "";
      LegalDetails d;
      d.short_name = org.short_name;
      d.full_name = org.full_name;
      d.address = "662510, Сосновский район, " + a.Address(books);
      d.inn = LegalInn(random);
      d.kpp = "245001001";
      d.account = (org.budget == 5 ? "40702810" : "40204810") + random.Digits(12);
      d.bank = random.Pick(banks);
      d.contract = "Д-" + std::to_string(random.Int(1, 999)) + "/" + std::to_string(Year(a.opened));
      a.details = d;
    } else {
      const PersonName p = RandomPerson(random);
      a.name = random.Chance(0.03) ? p.WithInitials() : p.Full();
      a.residents = static_cast<int>(random.Weighted({20, 30, 25, 15, 7, 3})) + 1;
      a.phone = random.Chance(0.85) ? "89" + random.Digits(9) : "";
      if (random.Chance(0.92)) a.birth_date = DayText(RandomDay(random, MakeDay(1940, 1, 1), MakeDay(2004, 12, 31)));
      if (random.Chance(0.75)) {
        Identity id;
        if (random.Chance(0.7)) id.passport = random.Digits(4) + " " + random.Digits(6);
        // Snils and PersonalInn take the account's position, so these numbers differ between
        // accounts up to the limits the header states.
        if (random.Chance(0.8)) id.snils = Snils(i + 1);
        if (random.Chance(0.35)) id.inn = PersonalInn(i + 1);
        if (random.Chance(0.4)) id.els = random.Digits(2) + "АБ" + random.Digits(6);
        if (random.Chance(0.4)) id.house_code = HouseCode(a.street, a.house, a.settlement);
        a.identity = id;
      }
    }
    // A flat in a block counts as not a house, which steers AddServices to the flat norms.
    AddServices(a, !where.block, s.town, random, service_serial);
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace tv::dbsetup

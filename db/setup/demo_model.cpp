/*
 * Lookups and derived text for the in-memory demo model. DemoMonth::Of fills a month's bounds from
 * one day. ReferenceBooks finds entries by code with a linear scan. Account turns its reference
 * indexes, services and history into the text columns the writer stores.
 */
#include "setup/demo_model.h"

#include "cards/built_address.h"

namespace tv::dbsetup {

DemoMonth DemoMonth::Of(Day today) {
  DemoMonth m{data::PeriodCode::FromMonth(Year(today), Month(today)), FirstOfMonth(today), LastOfMonth(today), today,
              0};
  // The +1 counts the last day as well as the first, so a 31-day month gets days = 31.
  m.days = DaysBetween(m.first, m.last) + 1;
  return m;
}

const Norm* ReferenceBooks::FindNorm(const std::string& code) const {
  // The first entry with the code wins, and a missing code gives nullptr. The pointer points into
  // the vector, so it stays valid only while norms is not resized.
  for (const Norm& n : norms)
    if (n.code == code) return &n;
  return nullptr;
}

const Tariff* ReferenceBooks::FindTariff(const std::string& code) const {
  for (const Tariff& t : tariffs)
    if (t.code == code) return &t;
  return nullptr;
}

const PaymentKind* ReferenceBooks::FindPaymentKind(const std::string& code) const {
  for (const PaymentKind& k : payment_kinds)
    if (k.code == code) return &k;
  return nullptr;
}

std::string Account::Address(const ReferenceBooks& books) const {
  // A street index of -1 means the address has no street, and an empty name is passed on.
  const std::string_view street_name =
      street >= 0 ? std::string_view(books.streets[static_cast<size_t>(street)].name) : std::string_view();
  return cards::BuiltAddress(
      {books.settlements[static_cast<size_t>(settlement)].name, street_name, house, building, flat});
}

std::string Account::Tokens() const {
  std::string t;
  for (const Service& s : services) {
    // Each charge kind is wrapped as "t…r" and each norm code as "u…d", and each is added once.
    // Two services of kind 3 with norms "12" and "14" give "t3ru12du14d". The closing letter keeps
    // "t1r" from matching inside "t11r".
    const std::string kind = "t" + std::to_string(s.kind) + "r";
    if (t.find(kind) == std::string::npos) t += kind;
    const std::string norm = "u" + s.norm + "d";
    if (t.find(norm) == std::string::npos) t += norm;
  }
  return t;
}

std::string Account::History() const {
  std::string g;
  // Every entry gets a trailing comma, so {5, 7} becomes "5,7,".
  for (int q : history) g += std::to_string(q) + ",";
  return g;
}

}  // namespace tv::dbsetup

/*
 * Gives each in-memory table its filter options and index fields once, at construction, and lists
 * all tables so that one can be found by name. Three groups set case-insensitive, case-insensitive
 * with a trailing wildcard, and exact filtering. Tables named in none of the groups keep whatever
 * options MemTable gives them, and the same holds for index fields.
 */
#include "data/tables.h"

namespace tv::data {

namespace {

// Both kExact and kNoCase set the second flag, and only kNoCaseWildcard clears it, so a cleared
// second flag is what lets a trailing "*" match.
constexpr FilterOptions kExact{false, true};
constexpr FilterOptions kNoCase{true, true};
constexpr FilterOptions kNoCaseWildcard{true, false};  // reference tables: a trailing "*" matches any ending

// Semicolon-separated index fields, sorted on npi first and kvi last.
constexpr const char* kAddressOrder = "npi;uli;domi;korp;kvi";

}  // namespace

Tables::Tables() {
  for (MemTable* t : {&KartMemTable, &kartdMemTable, &kartsMemTable, &karttMemTable, &NPMemTable, &UlMemTable,
                      &FiasMemTable, &smsMemTable})
    t->SetFilterOptions(kNoCase);
  for (MemTable* t : {&kart_uMemTable, &kart_utMemTable, &nachMemTable, &nachtMemTable, &PlatMemTable,
                      &plattMemTable, &saldoMemTable, &saldotMemTable, &tarifMemTable, &udobMemTable,
                      &vid_nachisMemTable, &pribuchMemTable, &routeMemTable, &KontMemTable, &RaionMemTable})
    t->SetFilterOptions(kNoCaseWildcard);
  for (MemTable* t : {&countsMemTable, &countstMemTable, &countsdMemTable, &korrMemTable, &PERIODMemTable})
    t->SetFilterOptions(kExact);

  for (MemTable* t : {&KartMemTable, &kartdMemTable, &kartsMemTable}) t->SetIndexFieldNames(kAddressOrder);
  for (MemTable* t : {&saldoMemTable, &saldotMemTable, &nachMemTable, &nachtMemTable})
    t->SetIndexFieldNames("pr_nach");
  for (MemTable* t : {&countsMemTable, &countstMemTable, &countsdMemTable, &PERIODMemTable, &NPMemTable,
                      &RaionMemTable, &korrMemTable, &smsMemTable})
    t->SetIndexFieldNames("id");
}

std::vector<MemTable*> Tables::All() {
  return {&KartMemTable,    &kartdMemTable,   &kartsMemTable,   &karttMemTable,        &kart_uMemTable,
          &kart_utMemTable, &nachMemTable,    &nachtMemTable,   &PlatMemTable,         &plattMemTable,
          &saldoMemTable,   &saldotMemTable,  &countsMemTable,  &countstMemTable,      &countsdMemTable,
          &tarifMemTable,   &udobMemTable,    &PERIODMemTable,  &korrMemTable,         &model_priborMemTable,
          &vid_nachisMemTable, &grafMemTable, &smscentr,        &KontMemTable,         &mestoMemTable,
          &pribuchMemTable, &NPMemTable,      &UlMemTable,      &routeMemTable,        &RaionMemTable,
          &lastMemTable,    &FiasMemTable,    &smsMemTable,          &hronMemTable};
}

// Compares Name() exactly, so a name that differs only in letter case gives nullptr; each call
// builds All() afresh and scans it in order.
MemTable* Tables::Find(std::string_view name) {
  for (MemTable* t : All())
    if (t->Name() == name) return t;
  return nullptr;
}

}  // namespace tv::data

#pragma once
// The account panel's commands. "ДУБЛИРОВАТЬ" makes a new account at the same place (settlement, street,
// budget, area, controller, kind, legal address) under a number and id that no account of any month, no
// identity row and no chronology has used, and shows its card on the owner field. "УДАЛИТЬ" deletes the
// account's rows of the open month (its identity row stays, as the older months' cards show it), refused while the card's opening balance is not
// zero or the account has payments this month. Each is one transaction. Event thread.

#include <string>

#include "program/program.h"

namespace tv::cards {

void DuplicateAccount(program::Program& p);
void DeleteAccount(program::Program& p);

struct NewAccountKeys {
  std::string kod;
  std::string id;
};
// The Part's counter walk over the accounts of the month (N of them): numbers N+1, N+2, ... until one is
// free, then ids N+100001+i going on from the same counter until one is free.
template <class KodTaken, class IdTaken>
NewAccountKeys NextAccountKeys(int accounts, const KodTaken& kod_taken, const IdTaken& id_taken) {
  int i = 1;
  std::string kod = std::to_string(accounts + i++);
  while (kod_taken(kod)) kod = std::to_string(accounts + i++);
  std::string id = std::to_string(accounts + 100001 + i++);
  while (id_taken(id)) id = std::to_string(accounts + 100001 + i++);
  return {kod, id};
}

}  // namespace tv::cards

/*
 * Collects the sentences spoken as the card opens, and speaks them unless rejimex is set. The
 * account's fields are read first from the list's current row. They are then replaced by the
 * account's row in kartdMemTable when that copy is active and holds the ID. Only in that case are
 * neighbour suggestions added, built from kartdMemTable's rows for the account's street and class
 * and from the two books. The consumption and residents checks always run, on whichever row was
 * read last.
 */
#include "cards/card_hints.h"

#include <optional>

#include "cards/neighbour_hints.h"
#include "platform/memtable/scoped_filter.h"

namespace tv::cards {

namespace {

struct AccountRow {
  std::string kod_ul, udob, vm_pri, graf, k_chel;
  double kvi = 0;
};

AccountRow Read(MemTable& t) {
  return {t.FieldByName("kod_ul").AsString(), t.FieldByName("udob").AsString(), t.FieldByName("vm_pri").AsString(),
          t.FieldByName("graf").AsString(),   t.FieldByName("k_chel").AsString(), t.FieldByName("kvi").AsFloat()};
}

// The account's row in the copy, looked for past any filter left on it.
std::optional<AccountRow> CopiedRow(MemTable& copy, const Value& id) {
  auto hold = copy.Hold();
  if (!copy.Active()) return std::nullopt;
  ScopedFilter every_row(copy);
  every_row.Off();
  // ID is matched case-insensitively; no match leaves the list's row in force.
  if (!copy.Locate("ID", {id}, {.caseInsensitive = true})) return std::nullopt;
  return Read(copy);
}

}  // namespace

std::vector<std::string> CardHints(program::Program& p) {
  data::Tables& t = p.tables;
  MemTable& list = t.KartMemTable;
  AccountRow account;
  Value id;
  {
    // Scoped, so the list's hold ends before the copy is searched.
    auto hold = list.Hold();
    id = list.FieldByName("ID").AsValue();
    account = Read(list);
  }
  std::vector<std::string> hints;
  if (const std::optional<AccountRow> copied = CopiedRow(t.kartdMemTable, id)) {
    account = *copied;
    const AccountClass cls = ClassOf(account.kvi);
    const NeighbourBooks books = NeighbourBooks::Read(t.vid_nachisMemTable, t.udobMemTable);
    const std::vector<std::string> tokens = NeighbourTokens(t.kartdMemTable, {}, account.kod_ul, cls, books);
    for (const Suggestion& s : MissingAmongNeighbours(tokens, cls, account.udob, books)) hints.push_back(s.Hint());
  }
  if (SuspectedConsumption(account.vm_pri, account.graf)) hints.emplace_back(kConsumptionHint);
  if (ResidentsWorthChecking(account.k_chel)) hints.emplace_back(kResidentsHint);
  return hints;
}

void SpeakCardHints(program::Program& p) {
  if (p.g.rejimex != 0) return;
  for (const std::string& hint : CardHints(p)) p.Speak(hint);
}

}  // namespace tv::cards

#pragma once
// The in-memory tables of the main form, each with its design-time settings: which filters ignore
// letter case, which let a trailing "*" match any ending, and the index fields.

#include <string_view>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::data {

struct Tables {
  Tables();
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  // Accounts of a month and their copies.
  MemTable KartMemTable{"KartMemTable"};
  MemTable kartdMemTable{"kartdMemTable"};
  MemTable kartsMemTable{"kartsMemTable"};
  MemTable karttMemTable{"karttMemTable"};
  // The month's tables and their filtered twins.
  MemTable kart_uMemTable{"kart_uMemTable"};
  MemTable kart_utMemTable{"kart_utMemTable"};
  MemTable nachMemTable{"nachMemTable"};
  MemTable nachtMemTable{"nachtMemTable"};
  MemTable PlatMemTable{"PlatMemTable"};
  MemTable plattMemTable{"plattMemTable"};
  MemTable saldoMemTable{"saldoMemTable"};
  MemTable saldotMemTable{"saldotMemTable"};
  MemTable countsMemTable{"countsMemTable"};
  MemTable countstMemTable{"countstMemTable"};
  MemTable countsdMemTable{"countsdMemTable"};
  MemTable tarifMemTable{"tarifMemTable"};
  MemTable udobMemTable{"udobMemTable"};
  // Months.
  MemTable PERIODMemTable{"PERIODMemTable"};
  // Reference books and settings rows.
  MemTable korrMemTable{"korrMemTable"};
  MemTable model_priborMemTable{"model_priborMemTable"};
  MemTable vid_nachisMemTable{"vid_nachisMemTable"};
  MemTable grafMemTable{"grafMemTable"};
  MemTable smscentr{"smscentr"};
  MemTable KontMemTable{"KontMemTable"};
  MemTable mestoMemTable{"mestoMemTable"};
  MemTable pribuchMemTable{"pribuchMemTable"};
  MemTable NPMemTable{"NPMemTable"};
  MemTable UlMemTable{"UlMemTable"};
  MemTable routeMemTable{"routeMemTable"};
  MemTable RaionMemTable{"RaionMemTable"};
  MemTable lastMemTable{"lastMemTable"};
  MemTable FiasMemTable{"FiasMemTable"};
  // The open card's chronology, read when its panel opens.
  MemTable hronMemTable{"hronMemTable"};
  // The message board of the month.
  MemTable smsMemTable{"smsMemTable"};

  // A table by its name (exact), or nullptr; for the driver and the tests.
  MemTable* Find(std::string_view name);
  std::vector<MemTable*> All();
};

}  // namespace tv::data

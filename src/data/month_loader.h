#pragma once
// bazLo: loads one per-month table of the selected month (the current row of PERIODMemTable) into its
// in-memory table and the filtered twin, once, until asked to load again. One count of periods, shared
// by all six tables, notices a newly added month: only the first table requested after it reloads.

#include <atomic>
#include <string>

#include "data/connections.h"
#include "data/tables.h"

namespace tv::data {

class MonthLoader {
 public:
  MonthLoader(Connections& db, Tables& tables) : db_(db), t_(tables) {}

  // nTab: "nach", "Plat", "kart_u", "saldo", "counts" or "Kart", in any letter case (the database's table
  // names do not depend on it); any other name does nothing. n: load again.
  void bazLo(const std::string& nTab, bool n);

  // Load flags: 0 = load at the next request, 1 = loaded.
  std::atomic<int> nachi{0}, Plati{0}, kart_ui{0}, saldoi{0}, countsi{0}, karti{0};
  // The number of periods seen at the last check.
  std::atomic<int> peri{0};

 private:
  struct Entry {
    const char* name;
    const char* statement;
    MemTable* main;
    MemTable* twin;
    std::atomic<int>* flag;
  };
  void Load(const Entry& e);

  Connections& db_;
  Tables& t_;
};

}  // namespace tv::data

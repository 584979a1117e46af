#pragma once
// A handful of accounts with the columns the account search and the document selections filter on.

#include "platform/memtable/memtable.h"
#include "rows.h"

namespace tv::testing {

inline std::vector<Column> AccountColumns() {
  auto T = FieldType::Text;
  auto F = FieldType::Float;
  return {{"ID", T},     {"KOD", T},   {"NAME", T},    {"NPI", T},   {"ULI", T},    {"NP", T},
          {"KOD_UL", T}, {"RAION", T}, {"RAUTE", T},   {"KONT", T},  {"UDOB", T},   {"DOM", T},
          {"KORP", T},   {"KV", T},    {"KVI", F},     {"K_CHEL", T}, {"VM_PRI", T}, {"SALDO", F},
          {"UF", T},     {"DATA_OP", T}, {"N_TEL", T}, {"DATA_R", T}};
}

inline std::vector<std::vector<Value>> AccountRows() {
  const Value null;
  return {
      {"1", "1001", "Иванов Иван Иванович", "ВОДНЫЙ", "ЛЕНИНА", "5", "12", "3", "7", "2", "t1ru3dt2ru4d", "1", "",
       "1", 1.0, "3", "д", 1500.5, "Физ. Лицо", "15.03.2025", "89001112233", "01.01.1970"},
      {"2", "1002", "Петров П.П.", "ВОДНЫЙ", "ЛЕНИНА", "5", "12", "7", "7", "11", "t1ru3d", "12", "а", "", 0.0,
       "1", "", 3500.0, "Физ. Лицо", "", "", ""},
      {"3", "1003", "ООО \"Ромашка\"", "ЛУГОВОЙ", "МИРА", "6", "13", null, "8", "2", "t2ru5d", "3", "", "5", 5.0,
       "0", null, -200.0, "Юр. Лицо", "01.02.2025", null, null},
      {"4", "1004", "о'Нил Анна", "водный", "Лесная", "5", "14", "3", "7", "2", "", "1", "1", "2", 2.0, "2", "Д",
       3000.0, "физ. лицо", "20.03.2025", "8900", "02.02.1980"},
      {"5", "1005", "", "ЛУГОВОЙ", "МИРА", "6", "13", "03", "8", "2", "t1ru33d", "1", "", "", 0.0, "", "д", null,
       "Физ. Лицо", "", "", ""},
  };
}

// The account table as the search and the selections use it: letter case ignored, "*" an ordinary
// character.
inline void LoadAccounts(MemTable& t) {
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = true});
  Load(t, AccountColumns(), AccountRows());
}

}  // namespace tv::testing

#pragma once
// The cash-desk set for the cash-collection centre: six tables filled from one month's copy into a folder
// that holds fresh copies of the blank tables (ls, counters, countval, saldo, tcalc, usl; the other five
// stay blank). Only the accounts of settlements "1" and "30" are written, in address order, and the other
// tables only for them.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"

namespace tv::worker {

// The blank tables, in the order they are copied.
inline constexpr const char* kCashDeskTables[] = {"count_g_ls", "countval", "counters", "ls", "man_mov", "org",
                                                  "plat", "saldo", "seti", "tcalc", "usl"};

struct CashDeskInput {
  data::PeriodCode month;  // the month every table is taken from
  // It is the work month itself (the period list holds no month before it): the set then names the month
  // before it, and the balances `sum` are the month's own opening balances rather than the balance to date.
  bool is_work_month = false;
  std::string postal_index;
  std::map<std::string, std::string> kind_names;  // vid_nachis: ID -> name
};

struct CashDeskCounts {
  int accounts = 0;
  int meters = 0;
  std::vector<std::string> notes;  // values that could not be read, one line each
};

// month: the copy of `input.month`, with Kart, kart_u, counts, saldo, nach, udob and tarif loaded, left
// unfiltered. Throws dbf::DbfError when a table cannot be written.
CashDeskCounts WriteCashDeskSet(data::Tables& month, const CashDeskInput& input, const std::filesystem::path& folder);

}  // namespace tv::worker

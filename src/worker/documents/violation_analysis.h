#pragma once
// The neighbour comparison behind the violation analysis and the controllers' tasks: on each street the
// services and the best amenities that the selected houses have (and, apart, that the selected flats
// have) are what every house (every flat) of that street is expected to have; a token an account lacks is
// a suspected violation (job 21) or a line to ask about on the visit (job 22). Everything is computed from
// the job's own copy of the open month, read once into the plain rows below.
//
//   const ViolationRows rows = ReadViolationRows(selection, month.kart_uMemTable, month.countsMemTable, books);
//   const NeighbourTokens expected(rows);
//   for (const auto& a : rows.accounts) use(expected.Missing(a));

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"
#include "platform/sql/query.h"

namespace tv::worker {

inline constexpr const char* kViolationTemplate = "otkl.xlsx";
inline constexpr const char* kTasksTemplate = "zad.xlsx";

struct ViolationRows {
  struct Account {
    std::string id, kod, name, adr, kod_ul, udob, vm_pri, graf, k_chel, n_tel, data_r;
    bool flat = false;  // kvi other than 0
    double saldo = 0;
  };
  struct Service {
    std::string kod_ud, koif;
  };
  struct Meter {
    std::string vm_nomer, vm_plomba, vm_pokk, data_pokk, vm_dk;
  };
  struct Kind {
    std::string id, name;
  };
  struct Norm {
    std::string kod, name, tip;
    double norm = 0;
  };
  std::vector<Account> accounts;  // the selection, in address order
  std::unordered_map<std::string, std::vector<Service>> services;  // by account id, table order
  std::unordered_map<std::string, std::vector<Meter>> meters;      // by account id, table order
  std::vector<Kind> kinds;  // charge kinds in book order
  std::vector<Norm> norms;  // the month's norms in table order

  const Kind* KindOf(const std::string& id) const;
  const Norm* NormOf(const std::string& kod) const;
};

// Reads into `t` the columns of the month's accounts, services, meters and norms that the two documents and
// the individuals' selection read.
void LoadNeighbourMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

// Copies the rows the two jobs read. accounts: the selection, filtered and ordered by the caller.
ViolationRows ReadViolationRows(MemTable& accounts, MemTable& services, MemTable& meters, MemTable& kinds,
                                MemTable& norms);

// What a missing token stands for: a charge kind's or a norm's name; nothing when the book lacks it or
// when it is a per-account amenity and the account a flat.
std::optional<std::string> TokenName(const ViolationRows& rows, const std::string& token, bool flat);

// The tokens expected on each street, for houses and flats apart.
class NeighbourTokens {
 public:
  explicit NeighbourTokens(const ViolationRows& rows);
  // The expected tokens the account's own token string lacks, in the list's order.
  std::vector<std::string> Missing(const ViolationRows::Account& a) const;

 private:
  std::unordered_map<std::string, std::vector<std::string>> expected_;  // by street and kind
};

// Why an account may be breaking the rules: one line per ground (each starting with a line feed), empty
// when there is none.
std::vector<std::string> ViolationGrounds(const ViolationRows& rows, const ViolationRows::Account& a,
                                          const std::vector<std::string>& missing);

// The sheets' rows: job 21 two per listed account under its header, job 22 one block per account.
// LastViolationRow / LastTaskRow count what the fill will write, so that a list too long for an .xls sheet
// is refused before the template is opened.
struct ViolationSetup {
  data::PeriodCode month;  // the open month, in the titles
  std::string supplier;    // the requisites' short name, in the debt acknowledgement
};
int LastViolationRow(const ViolationRows& rows, const NeighbourTokens& expected);
void FillViolationAnalysis(office::Worksheet& sheet, const ViolationRows& rows, const NeighbourTokens& expected,
                           const ViolationSetup& setup);
int LastTaskRow(const ViolationRows& rows, const NeighbourTokens& expected);
void FillControllerTasks(office::Worksheet& sheet, const ViolationRows& rows, const NeighbourTokens& expected,
                         const ViolationSetup& setup);

}  // namespace tv::worker

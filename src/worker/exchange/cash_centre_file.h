#pragma once
// The cash-collection centre's dBase files: its payments ("opl": account ls, amount summa, date date) and
// its readings ("pok": account ls, reading pok, date date, and the meter's number serial when the centre
// gives it). A file is read and checked whole before anything is posted: a record whose account is unknown,
// or whose reading cannot be taken, is skipped and listed; a record of a known account whose amount,
// reading or date cannot be read stops the whole file, naming the record.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbf/dbf_file.h"
#include "platform/memtable/memtable.h"

namespace tv::worker {

enum class CentreFileKind { Payments, Readings };

// By the file's name (not its folders): "opl" payments, "pok" readings, in any letter case; nothing when
// the name holds both or neither.
std::optional<CentreFileKind> KindOfCentreFile(const std::filesystem::path& file);

struct CentreMeter {
  std::string key;     // IND_COU
  std::string number;  // VM_NOMER
  double previous = 0;  // VM_POKN
  std::string previous_text;
  std::optional<double> maximum;  // VM_MAX, when set
};
// The IDs of the known accounts that the file's records name, in record order, as the check finds them:
// what the check needs of the month is the meters of these accounts alone.
std::vector<std::string> AccountsOfCentreFile(const dbf::TableReader& table,
                                              const std::unordered_map<std::string, std::string>& accounts);

// The month's meters by account ID, in table order, from one pass over the table.
using MetersByAccount = std::unordered_map<std::string, std::vector<CentreMeter>>;
MetersByAccount MetersOfAccounts(MemTable& counts);

struct CentrePayment {
  int record = 0;  // from 1
  std::string account_id;
  std::string date;  // dd.mm.yyyy
  double amount = 0;
  std::string amount_text;  // "0.00" with a decimal point
  std::string key;          // account number, kopecks and date as read: the payment wherever it comes
};

struct CentreReading {
  int record = 0;
  std::string account_id;
  std::string meter_key;
  std::string value;  // with a decimal point, no blanks
  std::string date;   // dd.mm.yyyy
  std::string key;    // account number, reading, date and meter number as read
};

struct CentreFileCheck {
  std::vector<CentrePayment> payments;
  std::vector<CentreReading> readings;
  std::vector<std::string> skipped;  // "Запись 3: лицевой счет 99999 не найден"
  std::vector<std::string> errors;   // records that stop the file, or fields the table lacks
  // Every record read (known account or not), normalised for the file's digest.
  std::vector<std::string> records;
};

// accounts: account number folded to lower case -> ID (AccountsByNumber of the bank file).
CentreFileCheck CheckCentrePayments(const dbf::TableReader& table,
                                    const std::unordered_map<std::string, std::string>& accounts);
// How far above a meter's previous reading the centre's reading may lie (exclusive).
inline constexpr double kCentreReadingStep = 100;
// A reading is taken when it is above the meter's previous one by less than kCentreReadingStep and not above
// the meter's largest. It goes to the meter whose number the record names, else to the account's only meter.
CentreFileCheck CheckCentreReadings(const dbf::TableReader& table,
                                    const std::unordered_map<std::string, std::string>& accounts,
                                    const MetersByAccount& meters);

}  // namespace tv::worker

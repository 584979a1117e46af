#pragma once
// The bank's payment file: lines of ";"-separated fields, read up to the first line that starts with "=".
// Of each line, field 1 is the payment date (dd-mm-yyyy), field 6 the account number and field 34 the
// amount with a decimal comma. The whole file is read and checked before anything is posted: a line whose
// account is unknown is skipped and listed; a line of a known account whose date or amount cannot be read
// stops the whole file, naming the line.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::worker {

struct BankPayment {
  int index = 0;  // the line's place in the file, from 0 (the payment's number follows it)
  std::string account_id;
  std::string date;         // dd.mm.yyyy
  double amount = 0;
  std::string amount_text;  // with a decimal point
  std::string key;          // account number, date and kopecks as read: the payment wherever it comes
  std::string written;      // the amount as the file writes it ("150,50"), for what the operator reads
};

struct BankFileCheck {
  std::vector<BankPayment> payments;
  std::vector<std::string> skipped;  // "Строка 3: лицевой счет 99999 не найден"
  std::vector<std::string> errors;   // lines that stop the file
  // Every payment line read (known account or not), normalised for the file's digest.
  std::vector<std::string> records;
};

// A file that cannot be read whole as text: what names the line ("Строка 4: ...").
class BankFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of the file as text: Windows-1251 unless it starts with a byte-order mark (UTF-8, UTF-16 LE or
// BE); lines end with CR LF, LF or CR alone. Throws BankFileError for text its mark does not hold.
std::vector<std::string> BankFileLines(std::string_view bytes);

// The month's accounts by number, folded to lower case, as the file's lines are looked up.
std::unordered_map<std::string, std::string> AccountsByNumber(MemTable& kart);

// accounts: account number (folded to lower case) -> the account's ID; the first account of a number wins.
BankFileCheck CheckBankFile(const std::vector<std::string>& lines,
                            const std::unordered_map<std::string, std::string>& accounts);

}  // namespace tv::worker

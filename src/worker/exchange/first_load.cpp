#include "worker/exchange/first_load.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "cards/payment_posting.h"
#include "data/column_widths.h"
#include "data/field_refusals.h"
#include "data/db_error_text.h"
#include "data/loaded_files.h"
#include "data/posted_rows.h"
#include "platform/os/full_disk.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "platform/value/money.h"
#include "worker/exchange/cash_centre_file.h"
#include "worker/exchange/first_load_books.h"
#include "worker/exchange/first_load_stored.h"
#include "worker/month/import_values.h"
#include "worker/month/payment_corrections.h"

namespace tv::worker {
namespace {

constexpr int kFirstDataRow = 2;
// The columns an account's row needs: number, holder, settlement, street, house and residents. A row
// without any of them ends the accounts.
constexpr int kAccountRequired[] = {1, 2, 3, 4, 5, 8};
constexpr int kLastAccountTextColumn = 19;  // the contract number; 20 takes the reasons, 22 is a date
bool AccountsEndAt(const std::vector<std::string>& cell) {
  return std::all_of(std::begin(kAccountRequired), std::end(kAccountRequired),
                     [&](int col) { return cell[static_cast<size_t>(col)].empty(); });
}
// A meter's installation date, verification date, previous and current readings.
constexpr int kMeterRequired[] = {4, 5, 6, 7};
constexpr const char* kPaymentKind = "о";
constexpr const char* kNewAccountHistory = "0,0,0,0,0,0,0,0,0,0,0,0,";
constexpr const char* kLegalEntity = "Юр. Лицо";
constexpr const char* kIndividual = "Физ. Лицо";
// The load's transaction holds the open month's period row: a closing cannot start under it, and a month
// closed meanwhile is refused before anything is written.
constexpr const char* kClosedMonthRefusal = "данные в него не загружаются";

// The month's accounts by number (lower case) with their id and start date, read in the transaction.
struct KnownAccount {
  std::string id, start;
};
std::unordered_map<std::string, KnownAccount> FirstLoadAccounts(sql::Query& q, const data::PeriodCode& open,
                                                                long long* largest_id) {
  std::unordered_map<std::string, KnownAccount> out;
  for (const auto& row : q.Select({"select id, kod, data_n from " + open.Table("KART"), {}}).rows) {
    if (largest_id != nullptr) *largest_id = LargestNumber(*largest_id, row[0]);
    out.try_emplace(text::ToLower(text::Trim(row[1].AsText())),
                    KnownAccount{std::string(text::Trim(row[0].AsText())), std::string(text::Trim(row[2].AsText()))});
  }
  return out;
}

using KnownAccounts = std::unordered_map<std::string, KnownAccount>;
const KnownAccount* FindFirstLoadAccount(const KnownAccounts& accounts, const std::string& number) {
  const auto it = accounts.find(text::ToLower(number));
  return it == accounts.end() ? nullptr : &it->second;
}
KnownAccount* FindFirstLoadAccount(KnownAccounts& accounts, const std::string& number) {
  const auto it = accounts.find(text::ToLower(number));
  return it == accounts.end() ? nullptr : &it->second;
}

void SkipFirstLoadRow(InputWorkbook& book, FirstLoadOutcome& out, int row, const std::string& text) {
  book.Note(row, kFirstLoadNoteColumn, text);
  out.skipped.push_back({row, text});
}

std::string UnknownAccountText(const std::string& number) { return "лицевой счет " + text::Head(number) + " не найден"; }

// A house or flat number as the account keeps it beside the text: "0" put in front, so an empty one is 0.
double HouseNumber(const std::string& what, const std::string& value) {
  const std::string t = "0" + value;
  size_t used = 0;
  double n = 0;
  try {
    n = std::stod(t, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != t.size()) throw std::invalid_argument(what + " \"" + value + "\" не число");
  return n;
}

// A text cell checked against the column it is written to, before the write, so that the row is refused
// naming its field and the column's width as the database declares it rather than in the engine's words.
struct CellColumn {
  int col;
  const data::ColumnWidths* table;
  const char* column;
};
void CheckWidths(const InputWorkbook& book, int row, std::initializer_list<CellColumn> cells) {
  for (const CellColumn& c : cells)
    if (const auto refusal = c.table->FieldTooLong(c.column, book.Header(c.col), book.Text(row, c.col)))
      throw std::invalid_argument(*refusal);
}

// The same for a number the row keeps as text, named by its cell's field and quoted with the comma the
// operator writes.
void CheckStoredWidth(const InputWorkbook& book, int col, const data::ColumnWidths& table, const char* column,
                      const std::string& stored) {
  std::string shown = stored;
  for (char& c : shown)
    if (c == '.') c = ',';
  if (const auto refusal = table.FieldTooLong(column, book.Header(col), shown)) throw std::invalid_argument(*refusal);
}

std::string StoredNumber(std::optional<double> n) { return n ? PlainDecimal(*n) : std::string(); }

// "Значение поля "Сумма"": how a refusal names a column.
std::string FieldName(const InputWorkbook& book, int col) { return "Значение поля \"" + book.Header(col) + "\""; }

// "Пустое значение поля "Сумма" недопустимо!": a row refused for a column it must give.
std::string EmptyFieldText(const InputWorkbook& book, int col) {
  return "Пустое значение поля \"" + book.Header(col) + "\" недопустимо!";
}

// A volume or a reading within the one bound of quantities; the row is skipped with the value as written.
void CheckQuantity(const InputWorkbook& book, int row, int col, double value) {
  if (const auto refusal = QuantityRefusal(FieldName(book, col), book.Shown(row, col), value))
    throw std::invalid_argument(*refusal);
}

// A meter's reading or a service's coefficient, never below zero; a reading also within the bound of
// quantities.
std::optional<double> NotNegative(const InputWorkbook& book, int row, int col, bool quantity) {
  const std::optional<double> value = book.Amount(row, col);
  if (!value) return value;
  if (quantity) CheckQuantity(book, row, col, *value);
  if (*value < 0 || std::signbit(*value))
    throw std::invalid_argument(FieldName(book, col) + " \"" + text::Head(book.Shown(row, col)) +
                                "\" меньше нуля: отрицательным оно не бывает");
  return value;
}

// The residents the charges by norm multiply by: a whole number of people, written back without the
// blanks or leading zeros it came with, within the bound the card keeps too.
using data::kMostResidents;
std::string StoredResidents(const InputWorkbook& book, int col, const std::string& written) {
  int residents = -1;
  const auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), residents);
  if (written.empty() || written.front() < '0' || written.front() > '9' || ec != std::errc() ||
      end != written.data() + written.size() || residents > kMostResidents)
    throw std::invalid_argument(FieldName(book, col) + " \"" + text::Head(written) + "\" не целое число от 0 до " +
                                std::to_string(kMostResidents));
  return std::to_string(residents);
}

// Runs one row's writes; a statement the database refuses skips the row (the engine undoes that
// statement alone), a lost connection ends the load.
template <class Write>
void WriteFirstLoadRow(InputWorkbook& book, FirstLoadOutcome& out, const FirstLoadGuard& guard, int row,
                       Write&& write) {
  if (guard.posted_before) {
    if (const std::optional<std::string> before = guard.posted_before(row)) {
      SkipFirstLoadRow(book, out, row, *before);
      ++out.posted_before;
      return;
    }
  }
  try {
    const size_t loaded = static_cast<size_t>(out.loaded) + out.corrected.size();
    write();
    if (static_cast<size_t>(out.loaded) + out.corrected.size() > loaded) out.written.push_back(row);
  } catch (const RowStoredBefore& e) {
    SkipFirstLoadRow(book, out, row, e.what());
    ++out.posted_before;
  } catch (const RowChanged& e) {
    SkipFirstLoadRow(book, out, row, e.what());
    ++out.changed;
  } catch (const sql::DbError& e) {
    // A lost connection, a month being closed or a file the engine could not write (a full disk) refuses
    // every row alike: the load ends with one word, and its rollback keeps none of its rows.
    if (e.Failure() == sql::DbFailure::ConnectionLost || e.Failure() == sql::DbFailure::Conflict ||
        IsMonthClosedRefusal(e) || e.OsError() != 0 || os::FullDiskFolder(e.what()))
      throw;
    // The operator reads the refusal in words; the engine's own text goes to the log.
    std::cerr << "tarvelon: row " << row << " of the first load refused: " << e.what() << '\n';
    SkipFirstLoadRow(book, out, row, data::DbErrorHeadline(e));
  } catch (const std::invalid_argument& e) {
    SkipFirstLoadRow(book, out, row, e.what());
  }
}

std::string AccountInsertText(const data::PeriodCode& open) {
  std::string marks = "?";
  for (int i = 1; i < 37; ++i) marks += ", ?";
  return "insert into " + open.Table("kart") +
         " (ID, kod, n_du, name, adr, np, kod_ul, dom, korp, kv, n_tel, k_chel, k_chel_ots, data_n, data_o, vm_pri, "
         "data_r, raute, raion, data_op, summa_op, kont, udob, saldo, GRAF, UF, Uname, UnameAll, UADRES, inn, kpp, "
         "rc, dog, domi, uli, npi, kvi)  VALUES (" +
         marks + ")";
}

// Each data row up to the first without an account number, the rows of accounts the month lacks skipped
// and listed, the others written through write(row, account).
template <class Write>
void ForEachAccountRow(InputWorkbook& book, FirstLoadOutcome& out, const KnownAccounts& accounts,
                       const FirstLoadGuard& guard, Write&& write) {
  for (int row = kFirstDataRow;; ++row) {
    const std::string number = book.Text(row, 1);
    if (number.empty()) break;
    const KnownAccount* account = FindFirstLoadAccount(accounts, number);
    if (account == nullptr) {
      SkipFirstLoadRow(book, out, row, UnknownAccountText(number));
      continue;
    }
    WriteFirstLoadRow(book, out, guard, row, [&] { write(row, *account); });
  }
}

// One transaction over the open month with its accounts read: the shape of the meters', charges' and
// balances' loads.
template <class Rows>
FirstLoadOutcome FirstLoadTransaction(data::Connections& db, const data::PeriodCode& open,
                                      const FirstLoadGuard& guard, Rows&& rows) {
  FirstLoadOutcome out;
  sql::Transaction transaction(db.DataConnection);
  cards::HoldOpenMonth(db.PassTable, open, kClosedMonthRefusal);
  rows(db.PassTable, FirstLoadAccounts(db.PassTable, open, nullptr), out);
  // A workbook that wrote nothing (its accounts not loaded yet) may be given again.
  if (guard.remember && !out.written.empty()) guard.remember(out.written, out.brought);
  transaction.Commit();
  return out;
}

// A number as the shortest text that reads back as the same value: 0.5 whether the sheet shows 0,5 or 0,50.
std::string NumberKey(double value) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Quantities are kept to thousandths: 2 and 2,004 are two quantities, 2 and 2,0001 one.
std::string ThousandthsKey(double value) {
  return std::isfinite(value) ? std::to_string(std::llround(value * 1000)) : std::string("?");
}

// What a cell holds for a row's key.
enum class KeyOf { Text, Name, Date, Money, Number, Quantity };

// A cell by its value, whatever way the sheet shows it; a cell that cannot be read as its column asks, as
// it shows (the row is then refused with it).
std::string CellKey(const InputWorkbook& book, int row, int col, KeyOf how) {
  try {
    switch (how) {
      case KeyOf::Text: return book.Text(row, col);
      case KeyOf::Name: return text::ToLower(book.Text(row, col));
      case KeyOf::Date: return book.Date(row, col).value_or("");
      case KeyOf::Money:
      case KeyOf::Number:
      case KeyOf::Quantity: {
        const std::optional<double> n = book.Amount(row, col);
        if (!n) return {};
        return how == KeyOf::Money ? data::KopecksText(*n) : how == KeyOf::Number ? NumberKey(*n) : ThousandthsKey(*n);
      }
    }
  } catch (const std::invalid_argument&) {
  }
  return book.Text(row, col);
}

// The columns of each kind from column 2 on, as its rows' keys read them.
std::vector<KeyOf> KeyColumns(FirstLoadKind kind) {
  using K = KeyOf;
  switch (kind) {
    case FirstLoadKind::Payments: return {K::Money, K::Date, K::Text};
    case FirstLoadKind::Balances: return {K::Quantity, K::Money, K::Name, K::Name};
    case FirstLoadKind::Meters:
      return {K::Name, K::Name, K::Date, K::Date, K::Quantity, K::Quantity, K::Text, K::Text, K::Text, K::Text, K::Date};
    case FirstLoadKind::Charges:
      return {K::Name, K::Name, K::Number, K::Quantity, K::Number, K::Date, K::Date, K::Number, K::Text, K::Date, K::Date};
    case FirstLoadKind::Accounts: break;
  }
  return {};
}

// A stored number as the board shows it: "91", "2,004", "-30,25".
std::string ShownNumber(double value) {
  std::string shown = PlainDecimal(value);
  for (char& c : shown)
    if (c == '.') c = ',';
  return shown;
}

std::string Trimmed(const Value& v) { return std::string(text::Trim(v.AsText())); }

// The largest value of a meter the workbook adds, to which the card and the cash centre hold its readings:
// the 99 999 of a five-digit meter, or as many nines as leave its larger reading (in column `col`) room for
// the next one the cash centre takes. A reading too near the one bound of quantities for that refuses the
// row naming it.
std::string MeterLargest(const InputWorkbook& book, int row, int col, double reading) {
  double largest = 99'999;
  while (reading + kCentreReadingStep > largest) {
    if (largest * 10 + 9 > kLargestQuantity)
      throw std::invalid_argument(FieldName(book, col) + " \"" + text::Head(book.Shown(row, col)) +
                                  "\" не оставляет места следующим показаниям: наибольшее значение прибора " +
                                  ShownNumber(largest));
    largest = largest * 10 + 9;
  }
  return PlainDecimal(largest);
}

// A row's key as its cells give it, in column order: the account number (in lower case), then each
// column's key.
std::string RecordKey(const std::vector<std::string>& cells) {
  std::string line = cells.front();
  for (size_t i = 1; i < cells.size(); ++i) line = data::RecordLine({line, cells[i]});
  return line;
}

// What marks a row a workbook wrote into the month (a meter by its key, a service by its own), kept with the
// workbook's rows: a correction changes only such a row, never one the card or another load made. The
// closing carries the rows with their keys, so the mark holds in the months after.
std::string BroughtMark(FirstLoadKind kind, const std::string& account_id, const std::string& key) {
  return data::FileDigest(data::RecordLine({"first_load_row", FirstLoadRowKind(kind), account_id, key}));
}

// The month's payments with a document that payments workbooks posted, by account and document: those
// whose row, made up again from the stored values as the workbook's row key is, was remembered as posted
// from a payments workbook (a correction remembers its row anew). A workbook's payment changes only by a
// correction, so its stored values are always those of a row remembered.
StoredRows WorkbookPayments(sql::Query& q, const data::PeriodCode& open, const KnownAccounts& accounts) {
  std::unordered_map<std::string, std::string> number_of;  // account id -> its number as keys fold it
  for (const auto& [number, account] : accounts) number_of.try_emplace(account.id, number);
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, StoredRow>> payments;  // by account and document
  for (const auto& r : q.Select({"select ID, ID_PLAT, NOM_DOC, DAT, SUMMA from " + open.Table("PLAT") +
                                     " where PR_SUB = ? and NOM_DOC is not null",
                                 {std::string(kPaymentKind)}})
                           .rows) {
    const std::string id = Trimmed(r[0]), doc = Trimmed(r[2]), date = Trimmed(r[3]);
    const auto number = number_of.find(id);
    if (doc.empty() || number == number_of.end()) continue;
    const double sum = r[4].AsNumber().value_or(0);
    keys.push_back(RecordKey({number->second, data::KopecksText(sum), date, doc}));
    // Found for the correction by everything that tells it from another payment of the account.
    payments.emplace_back(data::RecordLine({id, text::ToLower(doc)}),
                          StoredRow{{id, r[1].AsText(), r[2].AsText(), r[3].AsText(), kPaymentKind},
                                    {data::KopecksText(sum), date},
                                    {ShownNumber(sum), date}});
  }
  const std::vector<std::string> digests = data::RowDigests(FirstLoadRowKind(FirstLoadKind::Payments), keys);
  const auto posted = data::FindPostedRows(q, digests);
  StoredRows stored;
  for (size_t i = 0; i < payments.size(); ++i)
    if (posted.contains(digests[i])) stored.Add(payments[i].first, std::move(payments[i].second));
  return stored;
}

// The accounts whose openings in the month a closing carried: those of the month before it (a first month, or
// one made over a month without accounts, has none). Their openings are the closed month's balances, which
// a workbook neither replaces nor adds to.
class CarriedOpenings {
 public:
  CarriedOpenings(sql::Query& q, const data::PeriodCode& open) {
    const auto before = q.Select(
        {"select first 1 per from period where id < (select max(id) from period where per = ?) order by id desc",
         {open.Text()}});
    if (before.rows.empty()) return;
    closed_ = Trimmed(before.rows[0][0]);
    const data::PeriodCode closed = data::PeriodCode::Require(closed_);
    for (const auto& r : q.Select({"select distinct ID from " + closed.Table("KART"), {}}).rows)
      ids_.insert(Trimmed(r[0]));
  }
  // The month whose closing carried the account's openings; nothing when none did.
  std::optional<std::string> ClosedMonthOf(const std::string& id) const {
    return ids_.contains(id) ? std::optional(closed_) : std::nullopt;
  }

 private:
  std::string closed_;
  std::unordered_set<std::string> ids_;
};

// The marks of `keys` (account id, row key) that a workbook of the kind wrote, by index.
std::vector<bool> BroughtByWorkbook(sql::Query& q, FirstLoadKind kind,
                                    const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::string> marks;
  for (const auto& [id, key] : keys) marks.push_back(BroughtMark(kind, id, key));
  const auto found = data::FindPostedRows(q, marks);
  std::vector<bool> out;
  for (const std::string& m : marks) out.push_back(found.contains(m));
  return out;
}

}  // namespace

std::vector<std::string> FirstLoadRecords(const InputWorkbook& book, FirstLoadKind kind) {
  const std::vector<KeyOf> columns = KeyColumns(kind);
  std::vector<std::string> records;
  for (int row = kFirstDataRow;; ++row) {
    std::vector<std::string> cells = {text::ToLower(book.Text(row, 1))};
    if (cells.front().empty()) break;
    for (size_t i = 0; i < columns.size(); ++i) cells.push_back(CellKey(book, row, static_cast<int>(i) + 2, columns[i]));
    records.push_back(RecordKey(cells));
  }
  return records;
}

const char* FirstLoadRowKind(FirstLoadKind kind) {
  using K = FirstLoadKind;
  return kind == K::Payments ? "first_load_plat"
         : kind == K::Balances ? "first_load_saldo"
         : kind == K::Meters   ? "first_load_pribor"
                               : "first_load_nach";
}

int FirstLoadRowCount(const InputWorkbook& book) {
  int rows = 0;
  while (!book.Text(kFirstDataRow + rows, 1).empty()) ++rows;
  return rows;
}

FirstLoadEnd FirstLoadEndOf(const InputWorkbook& book, FirstLoadKind kind) {
  FirstLoadEnd end;
  end.row = kFirstDataRow;
  if (kind == FirstLoadKind::Accounts) {
    while (!AccountsEndAt(book.Texts(end.row, kLastAccountTextColumn))) ++end.row;
  } else {
    end.row += FirstLoadRowCount(book);
  }
  end.unread = book.RowsHolding(end.row, kFirstLoadNoteColumn);
  std::string why = "в ней нет номера лицевого счета";
  if (kind == FirstLoadKind::Accounts) {
    why = "в ней пусты столбцы";
    for (int col : kAccountRequired) why += (col == kAccountRequired[0] ? " \"" : ", \"") + book.Header(col) + "\"";
  }
  end.text = UnreadRowsText(end.row, end.unread, why);
  return end;
}

std::string SkipLine(const FirstLoadSkip& skip) { return "Строка " + std::to_string(skip.row) + ": " + skip.text; }

FirstLoadOutcome LoadFirstAccounts(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book) {
  FirstLoadOutcome out;
  sql::Query& q = db.PassTable;
  sql::Transaction transaction(db.DataConnection);
  cards::HoldOpenMonth(q, open, kClosedMonthRefusal);
  long long largest_id = 0;
  std::unordered_map<std::string, KnownAccount> accounts = FirstLoadAccounts(q, open, &largest_id);
  NamedBook areas(q, "route", "name"), controllers(q, "kont", "name"), settlements(q, "np", "name");
  StreetBook streets(q);
  const data::ColumnWidths kart(q, open.Table("kart")), np_names(q, "np"), street_names(q, "ulic"),
      area_names(q, "route"), controller_names(q, "kont");
  const std::string insert = AccountInsertText(open);
  const std::string start_update = "update " + open.Table("kart") + " set data_n=? where Id=?";
  for (int row = kFirstDataRow;; ++row) {
    const std::vector<std::string> cell = book.Texts(row, kLastAccountTextColumn);  // by column number
    if (AccountsEndAt(cell)) break;
    int empty = 0, last_empty = 0;
    for (int col : kAccountRequired)
      if (cell[col].empty()) ++empty, last_empty = col;
    if (empty > 0) {
      SkipFirstLoadRow(book, out, row, EmptyFieldText(book, last_empty));
      continue;
    }
    const std::string number = cell[1];
    WriteFirstLoadRow(book, out, {}, row, [&] {
      const std::optional<std::string> start = book.Date(row, 22);
      if (KnownAccount* known = FindFirstLoadAccount(accounts, number)) {
        // An existing account takes only its start date, and only from a date given.
        if (start && *start != known->start) {
          q.Execute({start_update, {*start, known->id}});
          known->start = *start;
        }
        ++out.existing;
        return;
      }
      // A new account: the columns the row's texts go to (number, name, settlement, street, house, building,
      // flat, residents, telephone, area, controller, the organisation's name and address, its codes and the
      // contract), the books' names among them.
      CheckWidths(book, row, {{1, &kart, "KOD"}, {2, &kart, "NAME"}, {3, &kart, "NPI"}, {3, &np_names, "NAME"},
                              {4, &kart, "ULI"}, {4, &street_names, "NAME"}, {5, &kart, "DOM"}, {6, &kart, "KORP"},
                              {7, &kart, "KV"}, {8, &kart, "K_CHEL"}, {9, &kart, "N_TEL"}, {10, &area_names, "NAME"},
                              {11, &controller_names, "NAME"}, {12, &kart, "UNAME"}, {13, &kart, "UADRES"},
                              {14, &kart, "INN"}, {15, &kart, "KPP"}, {16, &kart, "RC"}, {19, &kart, "DOG"}});
      const std::string residents = StoredResidents(book, 8, cell[8]);
      const std::string settlement = cell[3], street = cell[4], house = cell[5], korp = cell[6], flat = cell[7];
      const double domi = HouseNumber("Номер дома", house);
      const double kvi = HouseNumber("Номер квартиры", flat);
      const std::optional<std::string> birth = book.Date(row, 18);
      std::string address = settlement + " ул." + street;
      if (!house.empty()) address += " д." + house;
      if (!korp.empty()) address += " кор." + korp;
      if (!flat.empty() && flat != "0") address += " кв." + flat;
      const std::string uname = cell[12], uadres = cell[13];
      const std::string np = settlements.IdOf(settlement);
      const std::string kod_ul = streets.CodeOf(np, street);
      const std::string id = std::to_string(largest_id + 1);
      // In the order of the column list: ID, kod, n_du, name, adr, np, kod_ul, dom, korp, kv; n_tel, k_chel,
      // k_chel_ots, data_n, data_o, vm_pri, data_r, raute, raion, data_op; summa_op, kont, udob, saldo, GRAF,
      // UF, Uname, UnameAll, UADRES; inn, kpp, rc, dog, domi, uli, npi, kvi.
      // clang-format off
      q.Execute({insert,
                 {id, number, "1", cell[2], address, np, kod_ul, house, korp, flat == "0" ? "" : flat,
                  cell[9], residents, "0", open.FirstDay(), "", "", birth.value_or(""), areas.IdOf(cell[10]), "0", "",
                  "0", controllers.IdOf(cell[11]), "", "0", kNewAccountHistory,
                  uname.empty() && uadres.empty() ? kIndividual : kLegalEntity, uname, uname, uadres,
                  cell[14], cell[15], cell[16], cell[19], domi, street, settlement, kvi}});
      // clang-format on
      ++largest_id;
      accounts.emplace(text::ToLower(number), KnownAccount{id, open.FirstDay()});
      ++out.loaded;
    });
  }
  transaction.Commit();
  return out;
}

FirstLoadOutcome LoadFirstPayments(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const std::string& oper, const FirstLoadGuard& guard) {
  return FirstLoadTransaction(
      db, open, guard, [&](sql::Query& q, const KnownAccounts& accounts, FirstLoadOutcome& out) {
        // Numbered after the month's payments as every load numbers them, past any number another posting
        // took; the period row held by the transaction keeps another workstation from taking the same numbers
        // meanwhile.
        long long number = cards::FreePaymentNumbersAfter(q, open, FirstLoadRowCount(book));
        const std::string today = os::FormatShortDate(os::Today());
        const std::string insert =
            "insert into " + open.Table("plat") +
            " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M, RAB_D)  VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?)";
        // A payment with a document number is known by its account and document among the payments a
        // workbook posted; a payment of the card, the bank or the cash centre is another payment whatever
        // its number. Given again with another amount or date, the workbook's payment is corrected.
        const StoredRows stored = WorkbookPayments(q, open, accounts);
        const std::string same = " where ID=? and ID_PLAT=? and NOM_DOC=? and DAT=? and PR_SUB=?";
        const std::string correct = "update " + open.Table("plat") + " set SUMMA=?, DAT=?" + same;
        const std::string count_same = "select count(*) from " + open.Table("plat") + same;
        const data::ColumnWidths plat(q, open.Table("plat"));
        // A payment without a document is known by its values alone: in a workbook given again, one whose
        // amount changed may correct the payment it stood for, and is named with both amounts instead.
        std::vector<PaymentLine> undocumented;
        std::vector<int> undocumented_rows;
        for (int row = kFirstDataRow; !book.Text(row, 1).empty(); ++row) {
          const KnownAccount* account = FindFirstLoadAccount(accounts, book.Text(row, 1));
          if (account == nullptr || !book.Text(row, 4).empty()) continue;
          try {
            const std::optional<double> amount = book.Amount(row, 2);
            const std::optional<std::string> date = book.Date(row, 3, kFirstPaymentYear);
            if (!amount || !date) continue;
            undocumented.push_back({account->id, *date, *amount, guard.posted_before && guard.posted_before(row)});
            undocumented_rows.push_back(row);
          } catch (const std::invalid_argument&) {
            // refused with its reason when the row comes
          }
        }
        std::vector<StoredPayment> stored_undocumented;
        for (const auto& r : q.Select({"select ID, DAT, SUMMA from " + open.Table("PLAT") +
                                           " where PR_SUB = ? and coalesce(NOM_DOC, '') = ''",
                                       {std::string(kPaymentKind)}})
                                 .rows)
          stored_undocumented.push_back({Trimmed(r[0]), Trimmed(r[1]), r[2].AsNumber().value_or(0)});
        std::unordered_map<int, double> corrects;  // sheet row -> the amount of the payment it may correct
        const std::vector<std::optional<double>> found = PossibleCorrections(undocumented, stored_undocumented);
        for (size_t i = 0; i < found.size(); ++i)
          if (found[i]) corrects[undocumented_rows[i]] = *found[i];
        ForEachAccountRow(book, out, accounts, guard, [&](int row, const KnownAccount& account) {
          CheckWidths(book, row, {{4, &plat, "NOM_DOC"}, {5, &plat, "PS_TXT"}});  // the document and the remark
          const std::optional<double> amount = book.Amount(row, 2);
          const std::optional<std::string> date = book.Date(row, 3, kFirstPaymentYear);
          if (!amount) throw std::invalid_argument(EmptyFieldText(book, 2));
          if (const auto refusal = AmountRefusal(FieldName(book, 2), book.Shown(row, 2), *amount))
            throw std::invalid_argument(*refusal);
          // A negative payment corrects an earlier one; a payment of nothing is none, as in the bank's file.
          if (data::KopecksText(*amount) == data::KopecksText(0))
            throw std::invalid_argument(FieldName(book, 2) + " \"" + text::Head(book.Shown(row, 2)) +
                                        "\" равно нулю: оплата без суммы не вносится");
          if (!date) throw std::invalid_argument(EmptyFieldText(book, 3));
          if (const auto refusal = PaymentDateRefusal(FieldName(book, 3), *date, *os::ParseShortDate(*date)))
            throw std::invalid_argument(*refusal);
          const std::string doc = book.Text(row, 4);
          if (const auto it = corrects.find(row); it != corrects.end())
            throw RowChanged(PossibleCorrectionText(
                "оплата " + book.Text(row, 2) + " от " + *date + " лицевого счета " + book.Text(row, 1) +
                    " без номера документа", it->second));
          const std::string what = "оплата по документу " + doc + " лицевого счета " + book.Text(row, 1);
          if (const StoredRow* s = doc.empty() ? nullptr
                                               : stored.Find(data::RecordLine({account.id, text::ToLower(doc)}),
                                                             "оплат по документу " + doc + " лицевого счета " +
                                                                 book.Text(row, 1))) {
            const std::vector<std::string> values = {data::KopecksText(*amount), *date};
            if (s->values == values) throw RowStoredBefore(what + " уже внесена");
            const std::string change =
                ChangedValues(*s, values, {"сумма", "дата"}, {book.Text(row, 2), book.Text(row, 3)});
            const std::vector<Value> where(s->keys.begin(), s->keys.end());
            const double held = q.Select({count_same, where}).rows.at(0).at(0).AsNumber().value_or(0);
            // Payments stored before numbers were kept apart may share the number: which is the workbook's
            // cannot be told, and none is changed.
            if (held != 1)
              throw std::invalid_argument(what + ": в базе " + std::to_string(static_cast<long long>(held)) +
                                          " оплаты с тем же номером " + s->keys[1] +
                                          ", исправление не принято, исправьте оплату на карточке лицевого счета: " +
                                          change);
            std::vector<Value> params = {*amount, *date};
            params.insert(params.end(), where.begin(), where.end());
            q.Execute({correct, std::move(params)});
            out.corrected.push_back({row, "исправлена " + what + ": " + change});
            return;
          }
          q.Execute({insert,
                     {account.id, std::to_string(number + 1), "0", *amount, *date, book.Text(row, 4), kPaymentKind,
                      book.Text(row, 5), oper, today}});
          ++number;
          ++out.loaded;
        });
      });
}

FirstLoadOutcome LoadFirstMeters(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                 const FirstLoadGuard& guard) {
  return FirstLoadTransaction(
      db, open, guard, [&](sql::Query& q, const KnownAccounts& accounts, FirstLoadOutcome& out) {
        NamedBook places(q, "mesto", "name"), kinds(q, "pribuch", "prib");
        // Keys of the day: the date and a number above those an earlier load of the same day gave.
        const std::string day = os::FormatShortDate(os::Today());
        long long key = 0;
        for (const auto& r :
             q.Select({"select ind_cou from " + open.Table("COUNTS") + " where ind_cou starting with ?", {day}}).rows)
          key = LargestNumber(key, Value(r[0].AsText().substr(day.size())));
        const std::string insert =
            "insert into " + open.Table("counts") +
            " (ID, ind_cou, nom_cou, pr_count, vm_dn, vm_dk, vm_pokn, vm_pokk, vm_max, pr_ust, mesto, "
            "vm_nomer, vm_plomba, vm_am_plom, pr_nach, data_pokk)  VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?)";
        const std::string mark = "update " + open.Table("kart") + " set vm_pri=? where Id=?";
        // An account's meter is known by its link when the row gives one, else by its kind, place and
        // installation date: a meter a workbook added, given again with another number, seal or due date,
        // is corrected in place. Its readings are not: those posted since the load (the card's, the cash
        // centre's) stay, and a reading is put right on the card. A meter the card registered is not the
        // workbook's to correct.
        const auto identity = [](const std::string& id, const std::string& link, const std::string& kind_name,
                                 const std::string& place_name, const std::string& installed) {
          return link.empty() ? data::RecordLine({id, "", text::ToLower(kind_name), text::ToLower(place_name), installed})
                              : data::RecordLine({id, link});
        };
        std::unordered_map<std::string, std::string> kind_names, place_names;
        for (const auto& r : q.Select({"select ID, PRIB from PRIBUCH", {}}).rows) kind_names[Trimmed(r[0])] = Trimmed(r[1]);
        for (const auto& r : q.Select({"select ID, NAME from MESTO", {}}).rows) place_names[Trimmed(r[0])] = Trimmed(r[1]);
        const auto meters = q.Select({"select ID, IND_COU, PR_COUNT, MESTO, VM_DN, VM_DK, VM_POKN, VM_POKK, VM_NOMER, "
                                      "VM_PLOMBA, VM_AM_PLOM, PR_NACH, DATA_POKK from " + open.Table("COUNTS"),
                                      {}})
                                .rows;
        std::vector<std::pair<std::string, std::string>> meter_keys;
        for (const auto& r : meters) meter_keys.emplace_back(Trimmed(r[0]), r[1].AsText());
        const std::vector<bool> brought = BroughtByWorkbook(q, FirstLoadKind::Meters, meter_keys);
        StoredRows stored;
        for (size_t i = 0; i < meters.size(); ++i) {
          const auto& r = meters[i];
          const std::string id = Trimmed(r[0]), kind_name = kind_names[Trimmed(r[2])],
                            place_name = place_names[Trimmed(r[3])], link = Trimmed(r[11]);
          const auto reading = [](const std::string& t) {
            const std::optional<double> v = ReadAmountText(t);
            return v ? ThousandthsKey(*v) : t;
          };
          StoredRow meter{{id, r[1].AsText()},
                          {text::ToLower(kind_name), text::ToLower(place_name), Trimmed(r[4]), Trimmed(r[5]),
                           reading(Trimmed(r[6])), reading(Trimmed(r[7])), Trimmed(r[8]), Trimmed(r[9]),
                           Trimmed(r[10]), link, Trimmed(r[12])},
                          {kind_name, place_name, Trimmed(r[4]), Trimmed(r[5]), Trimmed(r[6]), Trimmed(r[7]),
                           Trimmed(r[8]), Trimmed(r[9]), Trimmed(r[10]), link, Trimmed(r[12])},
                          brought[i] ? "" : "прибор учета введен не загрузкой шаблона"};
          if (!link.empty()) stored.Add(identity(id, link, {}, {}, {}), meter);
          stored.Add(identity(id, {}, kind_name, place_name, Trimmed(r[4])), std::move(meter));
        }
        const std::string correct = "update " + open.Table("counts") +
                                    " set PR_COUNT=?, MESTO=?, VM_DN=?, VM_DK=?, VM_NOMER=?, VM_PLOMBA=?, VM_AM_PLOM=?, "
                                    "PR_NACH=? where ID=? and IND_COU=?";
        static const std::vector<std::string> kMeterFields = {
            "тип", "место установки", "дата установки", "поверка до", "предыдущие показания", "текущие показания",
            "номер", "пломба", "номер в ГИС ЖКХ", "связь", "дата показаний"};
        // The readings among them (previous, current, their date): never corrected by a load.
        static const std::vector<bool> kReadings = {false, false, false, false, true,  true,
                                                    false, false, false, false, true};
        const data::ColumnWidths widths(q, open.Table("counts")), kind_names_width(q, "pribuch"),
            place_names_width(q, "mesto");
        ForEachAccountRow(book, out, accounts, guard, [&](int row, const KnownAccount& account) {
          // The kind, the place, the number, the seal, the state system's number and the link.
          CheckWidths(book, row, {{2, &kind_names_width, "PRIB"}, {3, &place_names_width, "NAME"},
                                  {8, &widths, "VM_NOMER"}, {9, &widths, "VM_PLOMBA"}, {10, &widths, "VM_AM_PLOM"},
                                  {11, &widths, "PR_NACH"}});
          // The charges read the installation and verification dates and both readings of a meter a service
          // counts, and the card reads them of every meter: a row that leaves one out is refused, not stored
          // for the closing to stop at.
          for (int col : kMeterRequired)
            if (book.Text(row, col).empty()) throw std::invalid_argument(EmptyFieldText(book, col));
          const std::string installed = book.Date(row, 4).value_or(""), due = book.Date(row, 5).value_or("");
          const std::optional<double> previous_value = NotNegative(book, row, 6, true),
                                      current_value = NotNegative(book, row, 7, true);
          const std::string previous = StoredNumber(previous_value), current = StoredNumber(current_value);
          CheckStoredWidth(book, 6, widths, "VM_POKN", previous);
          CheckStoredWidth(book, 7, widths, "VM_POKK", current);
          const std::string read_on = book.Date(row, 12).value_or("");
          const std::string link = book.Text(row, 11);
          const StoredRow* s = nullptr;
          const std::string what = "прибор учета лицевого счета " + book.Text(row, 1);
          if (!link.empty()) s = stored.Find(identity(account.id, link, {}, {}, {}), "приборов учета лицевого счета " +
                                                                                     book.Text(row, 1) + " со связью " + link);
          if (s == nullptr)
            s = stored.Find(identity(account.id, {}, book.Text(row, 2), book.Text(row, 3), installed),
                            "приборов учета лицевого счета " + book.Text(row, 1) + " того же типа, места и даты установки");
          if (s != nullptr) {
            const std::vector<std::string> values = {
                CellKey(book, row, 2, KeyOf::Name), CellKey(book, row, 3, KeyOf::Name), installed, due,
                CellKey(book, row, 6, KeyOf::Quantity), CellKey(book, row, 7, KeyOf::Quantity), book.Text(row, 8),
                book.Text(row, 9), book.Text(row, 10), link, read_on};
            std::vector<std::string> written;
            for (int col = 2; col <= 12; ++col) written.push_back(book.Text(row, col));
            if (s->values == values) throw RowStoredBefore(what + " " + book.Text(row, 8) + " уже загружен");
            const std::string fields = ChangedValues(*s, values, kMeterFields, written, kReadings, false);
            const std::string readings = ChangedValues(*s, values, kMeterFields, written, kReadings, true);
            const std::string meter = what + (s->shown[6].empty() ? "" : " " + s->shown[6]);  // with its number
            if (!s->refusal.empty())
              throw std::invalid_argument(meter + " уже есть в базе, исправление не принято (" + s->refusal +
                                          "), исправьте его в карточке лицевого счета: " +
                                          (fields.empty() ? readings : fields));
            const std::string kept = "показания загрузкой не исправляются, введите их в карточке лицевого счета: ";
            if (fields.empty()) throw std::invalid_argument(meter + ": " + kept + readings);
            q.Execute({correct,
                       {kinds.IdOf(book.Text(row, 2)), places.IdOf(book.Text(row, 3)), installed, due,
                        book.Text(row, 8), book.Text(row, 9), book.Text(row, 10), link, s->keys[0], s->keys[1]}});
            out.corrected.push_back(
                {row, "исправлен " + meter + ": " + fields + (readings.empty() ? "" : "; " + kept + readings)});
            return;
          }
          const bool current_larger = current_value.value_or(0) >= previous_value.value_or(0);
          const std::string largest =
              MeterLargest(book, row, current_larger ? 7 : 6,
                           current_larger ? current_value.value_or(0) : previous_value.value_or(0));
          const std::string place = places.IdOf(book.Text(row, 3)), kind = kinds.IdOf(book.Text(row, 2));
          const std::string meter_key = day + std::to_string(key + 1);
          q.Execute({insert,
                     {account.id, meter_key, "1", kind, installed, due, previous, current, largest, "1", place,
                      book.Text(row, 8), book.Text(row, 9), book.Text(row, 10), book.Text(row, 11), read_on}});
          ++key;
          q.Execute({mark, {"д", account.id}});
          out.brought.push_back(BroughtMark(FirstLoadKind::Meters, account.id, meter_key));
          ++out.loaded;
        });
      });
}

FirstLoadOutcome LoadFirstCharges(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                  const FirstLoadGuard& guard) {
  return FirstLoadTransaction(
      db, open, guard, [&](sql::Query& q, const KnownAccounts& accounts, FirstLoadOutcome& out) {
        NamedBook kinds(q, "vid_nachis", "name");
        MonthPriceBooks prices(q, open.Table("TARIF"), open.Table("UDOB"));
        const std::string stamp = os::FormatDateTime("hhmmsszzzddmmyy", os::Now());
        const std::string insert =
            "insert into " + open.Table("kart_u") +
            " (ID, kod_ud, pr_nach, data_n, data_k, koif, prib, i)  VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        // An account's service of one kind over the same dates is one service: one a workbook added, given
        // again with another norm, coefficient or meter, is corrected; one the card added is not the
        // workbook's to correct. Over other dates it is another period of the service.
        const auto services_stored =
            q.Select({"select ID, PR_NACH, DATA_N, DATA_K, KOD_UD, KOIF, PRIB, I from " + open.Table("KART_U"), {}})
                .rows;
        std::vector<std::pair<std::string, std::string>> service_keys;
        for (const auto& r : services_stored) service_keys.emplace_back(Trimmed(r[0]), r[7].AsText());
        const std::vector<bool> brought = BroughtByWorkbook(q, FirstLoadKind::Charges, service_keys);
        StoredRows stored;
        for (size_t i = 0; i < services_stored.size(); ++i) {
          const auto& r = services_stored[i];
          const std::string koif = Trimmed(r[5]);
          const std::optional<double> factor = ReadAmountText(koif);
          stored.Add(data::RecordLine({Trimmed(r[0]), Trimmed(r[1]), Trimmed(r[2]), Trimmed(r[3])}),
                     {{Trimmed(r[0]), r[7].AsText()},
                      {Trimmed(r[4]), factor ? NumberKey(*factor) : koif, Trimmed(r[6])},
                      {Trimmed(r[4]), koif, Trimmed(r[6])},
                      brought[i] ? "" : "услуга введена не загрузкой шаблона"});
        }
        const std::string correct =
            "update " + open.Table("kart_u") + " set KOD_UD=?, KOIF=?, PRIB=? where ID=? and I=?";
        const std::string clear_tokens = "update " + open.Table("kart") + " set udob='' where ID=?";
        const data::ColumnWidths services(q, open.Table("kart_u")), tariffs(q, open.Table("tarif")),
            norms(q, open.Table("udob")), kind_names_width(q, "vid_nachis");
        for (int row = kFirstDataRow; !book.Text(row, 1).empty(); ++row) {
          const std::string kind_name = book.Text(row, 2), norm_name = book.Text(row, 3);
          if (kind_name.empty() || norm_name.empty()) {
            SkipFirstLoadRow(book, out, row, EmptyFieldText(book, kind_name.empty() ? 2 : 3));
            continue;
          }
          WriteFirstLoadRow(book, out, guard, row, [&] {
            // The kind names a charge kind and a tariff, the norm a norm; its type and the meter are kept.
            CheckWidths(book, row, {{2, &kind_names_width, "NAME"}, {2, &tariffs, "NAME"}, {3, &norms, "NAME"},
                                    {6, &norms, "TIP"}, {10, &services, "PRIB"}});
            const std::optional<double> price = book.Amount(row, 4), norm = book.Amount(row, 5);
            if (norm) CheckQuantity(book, row, 5, *norm);
            const std::string norm_from = book.Date(row, 7).value_or(""), norm_to = book.Date(row, 8).value_or("");
            // A coefficient the row does not give is the one a service added on the card starts with.
            const std::optional<double> given = NotNegative(book, row, 9, false);
            const std::string coefficient = given ? StoredNumber(given) : std::string(data::kNewServiceFactor);
            const double factor = given ? *given : ReadAmountText(coefficient).value_or(0);
            CheckStoredWidth(book, 9, services, "KOIF", coefficient);
            const std::string from = book.Date(row, 11).value_or(""), to = book.Date(row, 12).value_or("");
            const std::string kind = kinds.IdOf(kind_name);
            std::optional<TariffRow> tariff = prices.FindTariff(kind_name);
            std::optional<NormRow> n = prices.FindNorm(norm_name);
            // A tariff or a norm the month holds keeps its value: a row giving another one is refused naming
            // both, never taken as a row loaded before.
            const auto differs = [](std::optional<double> value, std::optional<double> kept) {
              return value && NumberKey(*value) != NumberKey(kept.value_or(0));
            };
            // As the month keeps them: the row's service is taken at them and the row is told so.
            std::string kept;
            if (tariff && differs(price, tariff->price))
              kept = "тариф \"" + text::Head(kind_name) + "\" " + book.Text(row, 4) + " не принят, в базе " +
                     ShownNumber(tariff->price.value_or(0));
            if (n && differs(norm, n->norm))
              kept += (kept.empty() ? "" : "; ") + std::string("норматив \"") + text::Head(norm_name) + "\" " +
                      book.Text(row, 5) + " не принят, в базе " + ShownNumber(n->norm.value_or(0));
            if (!kept.empty()) kept += ": загрузкой они не меняются, измените их в справочнике";
            if (!tariff) tariff = prices.AddTariff(kind_name, open.FirstDay(), price.value_or(0), kind);
            if (!n) n = prices.AddNorm(norm_name, kind, tariff->code, norm, book.Text(row, 6), norm_from, norm_to);
            const KnownAccount* account = FindFirstLoadAccount(accounts, book.Text(row, 1));
            if (account == nullptr) throw std::invalid_argument(UnknownAccountText(book.Text(row, 1)));
            const std::string what = "услуга \"" + kind_name + "\" лицевого счета " + book.Text(row, 1) +
                                     (from.empty() ? std::string() : " с " + from) + (to.empty() ? "" : " по " + to);
            if (const StoredRow* s = stored.Find(data::RecordLine({account->id, kind, from, to}),
                                                "услуг " + what.substr(std::string("услуга ").size()))) {
              const std::vector<std::string> values = {n->code, NumberKey(factor), book.Text(row, 10)};
              if (s->values == values && !kept.empty()) throw RowChanged(what + " уже загружена; " + kept);
              if (s->values == values) throw RowStoredBefore(what + " уже загружена");
              const std::string change = ChangedValues(*s, values, {"код норматива", "коэффициент", "прибор"},
                                                       {n->code, given ? book.Text(row, 9) : coefficient,
                                                        book.Text(row, 10)});
              if (!s->refusal.empty())
                throw std::invalid_argument(what + " уже есть в базе, исправление не принято (" + s->refusal +
                                            "), исправьте её в карточке лицевого счета: " + change);
              q.Execute({correct, {n->code, coefficient, book.Text(row, 10), s->keys[0], s->keys[1]}});
              // The account's service token string names the norm: emptied, the re-indexing builds it again.
              if (s->values[0] != values[0]) q.Execute({clear_tokens, {account->id}});
              out.corrected.push_back({row, "исправлена " + what + ": " + change});
              return;
            }
            const std::string service_key = stamp + std::to_string(row - kFirstDataRow);
            q.Execute({insert, {account->id, n->code, kind, from, to, coefficient, book.Text(row, 10), service_key}});
            out.brought.push_back(BroughtMark(FirstLoadKind::Charges, account->id, service_key));
            ++out.loaded;
            if (!kept.empty()) out.notes.push_back({row, kept});
          });
        }
      });
}

FirstLoadOutcome LoadFirstBalances(data::Connections& db, const data::PeriodCode& open, InputWorkbook& book,
                                   const FirstLoadGuard& guard) {
  return FirstLoadTransaction(
      db, open, guard, [&](sql::Query& q, const KnownAccounts& accounts, FirstLoadOutcome& out) {
        const NamedBook kinds(q, "vid_nachis", "name");
        const MonthPriceBooks prices(q, open.Table("TARIF"), open.Table("UDOB"));
        const std::string insert =
            "insert into " + open.Table("saldo") + " (ID, kol, summa, id_tarif, pr_nach)  VALUES (?, ?, ?, ?, ?)";
        // An account's balance of a kind and tariff is one row: given again with other values it is corrected.
        StoredRows stored;
        for (const auto& r :
             q.Select({"select ID, PR_NACH, ID_TARIF, KOL, SUMMA from " + open.Table("SALDO"), {}}).rows) {
          const double kol = r[3].AsNumber().value_or(0), sum = r[4].AsNumber().value_or(0);
          stored.Add(data::RecordLine({Trimmed(r[0]), Trimmed(r[1]), Trimmed(r[2])}),
                     {{Trimmed(r[0]), Trimmed(r[1]), Trimmed(r[2])},
                      {ThousandthsKey(kol), data::KopecksText(sum)},
                      {ShownNumber(kol), ShownNumber(sum)}});
        }
        const std::string correct =
            "update " + open.Table("saldo") + " set KOL=?, SUMMA=? where ID=? and PR_NACH=? and ID_TARIF=?";
        const CarriedOpenings carried(q, open);
        ForEachAccountRow(book, out, accounts, guard, [&](int row, const KnownAccount& account) {
          if (const std::optional<std::string> closed = carried.ClosedMonthOf(account.id))
            throw std::invalid_argument("сальдо лицевого счета " + book.Text(row, 1) + " перенесено закрытием месяца " +
                                        *closed + ": загрузкой оно не заменяется и не дополняется");
          const std::optional<std::string> kind = kinds.Find(book.Text(row, 4));
          if (!kind) throw std::invalid_argument("вид начисления \"" + text::Head(book.Text(row, 4)) + "\" не найден");
          const std::optional<NormRow> norm = prices.FindNorm(book.Text(row, 5));
          if (!norm) throw std::invalid_argument("норматив \"" + text::Head(book.Text(row, 5)) + "\" не найден");
          const std::optional<double> quantity = book.Amount(row, 2), amount = book.Amount(row, 3);
          if (!amount) throw std::invalid_argument(EmptyFieldText(book, 3));
          if (const auto refusal = AmountRefusal(FieldName(book, 3), book.Shown(row, 3), *amount))
            throw std::invalid_argument(*refusal);
          if (quantity) CheckQuantity(book, row, 2, *quantity);
          const std::string what = "сальдо лицевого счета " + book.Text(row, 1) + " (" + book.Text(row, 4) + ", " +
                                   book.Text(row, 5) + ")";
          if (const StoredRow* s = stored.Find(data::RecordLine({account.id, *kind, norm->tariff_code}),
                                               "строк " + what)) {
            const std::vector<std::string> values = {ThousandthsKey(quantity.value_or(0)), data::KopecksText(*amount)};
            if (s->values == values) throw RowStoredBefore(what + " уже загружено");
            const std::string change =
                ChangedValues(*s, values, {"количество", "сумма"}, {book.Text(row, 2), book.Text(row, 3)});
            q.Execute({correct, {quantity.value_or(0), *amount, s->keys[0], s->keys[1], s->keys[2]}});
            out.corrected.push_back({row, "исправлено " + what + ": " + change});
            return;
          }
          q.Execute({insert, {account.id, quantity.value_or(0), *amount, norm->tariff_code, *kind}});
          ++out.loaded;
        });
      });
}

}  // namespace tv::worker

/*
 * Reads one month's accounts plus, depending on the list, identity rows and meters, payments, or
 * large charges, and turns them into blocks of findings. The checks cover empty owner or house
 * fields, values shared by more than one distinct owner, one amount paid under different document
 * numbers, and charges over the limit compared in kopecks. Findings reach their account through
 * AccountIndex, by id or by KOD, and a row whose account is not found is dropped. TooLongForSheet
 * counts rows exactly as FillErrorList writes them: one title row plus one row per line for each
 * non-empty block.
 */
#include "worker/documents/data_errors.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/document_frame.h"

namespace tv::worker {
namespace {

// A block's title is merged across columns 2 to 5, and the final frame spans the same columns.
constexpr int kErrorsFirstColumn = 2, kErrorsLastColumn = 5;
// The first block title lands on row 3. This row is also the frame's top and the start of
// TooLongForSheet's count.
constexpr int kErrorsHeadRow = 2;  // the template's captions; the blocks start under them
// The same limit both filters the charges query and decides in ChargesAbove3000, so changing it
// here changes both.
constexpr double kChargeLimit = 3000;

using ErrorRows = MonthErrorRows;

// Ids and check keys are trimmed so padded values from different tables still match.
std::string Trimmed(const Value& v) { return std::string(text::Trim(v.AsText())); }

// Money compares by its kopecks: 3000.001 stored is a charge of 3000,00.
long long KopeckCount(double amount) { return std::llround(os::Round(amount, 2) * 100); }

// The accounts by the key a check finds them by, the first in table order when a key repeats.
class AccountIndex {
 public:
  // try_emplace keeps the first account for a repeated key. The stored pointers point into
  // `accounts`, so that vector must outlive the index and must not grow while the index is used.
  AccountIndex(const std::vector<ErrorRows::Account>& accounts, std::string ErrorRows::Account::*key) {
    for (const ErrorRows::Account& a : accounts) by_key_.try_emplace(a.*key, &a);
  }
  const ErrorRows::Account* Find(const std::string& key) const {
    auto it = by_key_.find(key);
    return it == by_key_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const ErrorRows::Account*> by_key_;
};

// The value defaults to empty for blocks without a value column.
Finding LineOf(const ErrorRows::Account& a, std::string value = {}) { return {a.kod, a.adr, std::move(value)}; }

// Accounts whose field is empty, in table order.
ErrorBlock EmptyField(const ErrorRows& rows, std::string ErrorRows::Account::*field, std::string what) {
  // false: the address takes the merged columns 3 to 5.
  ErrorBlock block{std::move(what), false, {}};
  for (const ErrorRows::Account& a : rows.accounts)
    if (text::Trim(a.*field).empty()) block.lines.push_back(LineOf(a));
  return block;
}

// Members of groups that hold more than one distinct owner: each (value, owner) once, the groups in the
// order their first member came, the members in table order. key: the value compared (empty: no value);
// owner: whose the row is. Groups are small (a value is rarely held more than a few times), so owners are
// told apart by a scan of the group.
template <class Row, class Key, class Owner>
std::vector<std::pair<std::string, const Row*>> SharedValues(const std::vector<Row>& rows, Key key, Owner owner) {
  std::unordered_map<std::string, std::vector<const Row*>> groups;
  // Reserving for every row avoids rehashing when all values differ.
  groups.reserve(rows.size());
  std::vector<const std::string*> order;
  for (const Row& r : rows) {
    std::string value = key(r);
    if (value.empty()) continue;
    // `order` keeps pointers to the map's keys. Those stay valid because unordered_map never moves
    // its nodes on rehash.
    auto [it, first] = groups.try_emplace(std::move(value));
    if (first) order.push_back(&it->first);
    it->second.push_back(&r);
  }
  std::vector<std::pair<std::string, const Row*>> out;
  for (const std::string* value : order) {
    const std::vector<const Row*>& members = groups.find(*value)->second;
    // A value held by a single row cannot be shared.
    if (members.size() < 2) continue;
    std::vector<const Row*> listed;
    // Only the first row of each owner is kept. Example: value "A" on rows of owners 1, 1, 2 lists
    // owner 1's first row and owner 2's row. Rows of owners 1, 1 reduce to one row and are skipped
    // below.
    for (const Row* r : members)
      if (std::none_of(listed.begin(), listed.end(), [&](const Row* l) { return owner(*l) == owner(*r); }))
        listed.push_back(r);
    if (listed.size() < 2) continue;
    for (const Row* r : listed) out.emplace_back(*value, r);
  }
  return out;
}

ErrorBlock SharedAddresses(const ErrorRows& rows) {
  // The owner here is the account id, so one account listed twice under the same address does not
  // count as sharing.
  ErrorBlock block{" лицевых счетов имеют одинаковые адреса.", false, {}};
  for (const auto& [adr, a] : SharedValues(
           rows.accounts, [](const ErrorRows::Account& a) { return std::string(text::Trim(a.adr)); },
           [](const ErrorRows::Account& a) { return a.id; }))
    block.lines.push_back(LineOf(*a));
  return block;
}

// Identity numbers held by more than one account; the rows name their account by its number (KOD).
ErrorBlock SharedIdentity(const ErrorRows& rows, const AccountIndex& by_kod, std::string ErrorRows::Identity::*field,
                          std::string what, const std::string& label) {
  // true: the value column shows label plus value, e.g. "ИНН: " followed by the number.
  ErrorBlock block{std::move(what), true, {}};
  for (const auto& [value, row] : SharedValues(
           rows.identities, [field](const ErrorRows::Identity& r) { return std::string(text::Trim(r.*field)); },
           [](const ErrorRows::Identity& r) { return r.id; }))
    if (const ErrorRows::Account* a = by_kod.Find(row->id)) block.lines.push_back(LineOf(*a, label + value));
  return block;
}

ErrorBlock SharedMeterNumbers(const ErrorRows& rows, const AccountIndex& by_id) {
  ErrorBlock block{" лицевых счетов имеют одинаковые номера ПУ.", true, {}};
  for (const auto& [number, meter] : SharedValues(
           rows.meters, [](const ErrorRows::Meter& m) { return std::string(text::Trim(m.number)); },
           [](const ErrorRows::Meter& m) { return m.id; }))
    if (const ErrorRows::Account* a = by_id.Find(meter->id)) block.lines.push_back(LineOf(*a, "ПУ № " + number));
  return block;
}

std::vector<ErrorRows::Account> ReadAccounts(sql::Query& q, const data::PeriodCode& month) {
  std::vector<ErrorRows::Account> out;
  // The column order must match Account's fields (id, kod, name, dom, adr). Only the id is
  // trimmed.
  for (const auto& r : q.Select({"select ID, KOD, NAME, DOM, ADR from " + month.Table("kart"), {}}).rows)
    out.push_back({Trimmed(r[0]), r[1].AsText(), r[2].AsText(), r[3].AsText(), r[4].AsText()});
  return out;
}

std::vector<ErrorRows::Money> ReadMoney(sql::Query& q, const std::string& statement, std::vector<Value> params = {}) {
  std::vector<ErrorRows::Money> out;
  for (const auto& r : q.Select({statement, std::move(params)}).rows)
    out.push_back({Trimmed(r[0]), Trimmed(r[1]), Trimmed(r[2]), r[3].AsNumber().value_or(0)});
  return out;
}

// Rows of these kinds are never listed but still take part in the repeat comparison.
bool ListedKind(const std::string& kind) { return kind != "ф" && kind != "б" && kind != "к"; }

}  // namespace

MonthErrorRows ReadErrorRows(sql::Query& q, const data::PeriodCode& month, ErrorList list) {
  MonthErrorRows rows;
  rows.accounts = ReadAccounts(q, month);
  switch (list) {
    case ErrorList::Data:
      for (const auto& r : q.Select({"select ID, INN, PASP, SNILS from fias", {}}).rows)
        rows.identities.push_back({Trimmed(r[0]), r[1].AsText(), r[2].AsText(), r[3].AsText()});
      for (const auto& r : q.Select({"select ID, VM_NOMER from " + month.Table("counts"), {}}).rows)
        rows.meters.push_back({Trimmed(r[0]), r[1].AsText()});
      break;
    case ErrorList::Payments:
      rows.payments = ReadMoney(q, "select ID, NOM_DOC, PR_SUB, SUMMA from " + month.Table("plat"));
      break;
    case ErrorList::Charges:
      // The database narrows the rows down; the kopecks decide.
      rows.charges = ReadMoney(q, "select ID, '', '', SUMMA from " + month.Table("nach") + " where SUMMA > ?",
                               {kChargeLimit});
      break;
  }
  return rows;
}

std::vector<ErrorBlock> DataErrorBlocks(const MonthErrorRows& rows) {
  // Payments, meters and charges use the id index; identity rows use the KOD index.
  const AccountIndex by_id(rows.accounts, &ErrorRows::Account::id), by_kod(rows.accounts, &ErrorRows::Account::kod);
  std::vector<ErrorBlock> blocks;
  // The push order here is the order in which blocks appear on the sheet.
  blocks.push_back(EmptyField(rows, &ErrorRows::Account::name, " лицевых счетов имеют пустое значение Владелец."));
  blocks.push_back(EmptyField(rows, &ErrorRows::Account::dom, " лицевых счетов имеют пустое значение дом."));
  blocks.push_back(SharedAddresses(rows));
  blocks.push_back(SharedIdentity(rows, by_kod, &ErrorRows::Identity::inn, " лицевых счетов имеют одинаковые ИНН.", "ИНН: "));
  blocks.push_back(SharedIdentity(rows, by_kod, &ErrorRows::Identity::pasp,
                                  " лицевых счетов имеют одинаковые номера паспорта.", "№: "));
  blocks.push_back(SharedIdentity(rows, by_kod, &ErrorRows::Identity::snils, " лицевых счетов имеют одинаковые СНИЛС.",
                                  "СНИЛС "));
  blocks.push_back(SharedMeterNumbers(rows, by_id));
  return blocks;
}

ErrorBlock RepeatedPayments(const MonthErrorRows& rows) {
  const AccountIndex by_id(rows.accounts, &ErrorRows::Account::id);
  // The document numbers under which each account paid each amount.
  auto key = [](const ErrorRows::Money& m) { return m.id + '\x1f' + std::to_string(KopeckCount(m.summa)); };
  std::unordered_map<std::string, std::vector<const std::string*>> documents;
  documents.reserve(rows.payments.size());
  // The map is built from every payment, the unlisted kinds included, so they count as the other
  // document for listed payments.
  for (const ErrorRows::Money& m : rows.payments) documents[key(m)].push_back(&m.nom_doc);
  ErrorBlock block{" одинаковых сумм оплат.", true, {}};
  for (const ErrorRows::Money& m : rows.payments) {
    if (!ListedKind(m.pr_sub)) continue;
    const std::vector<const std::string*>& same_amount = documents[key(m)];
    // Example: an account paying 100,00 twice under document 5 is not listed. Paying it under 5
    // and under 7 lists each listed-kind payment row.
    if (std::all_of(same_amount.begin(), same_amount.end(), [&](const std::string* doc) { return *doc == m.nom_doc; }))
      continue;  // no other document
    if (const ErrorRows::Account* a = by_id.Find(m.id))
      block.lines.push_back(LineOf(*a, "Сумма " + os::FormatFloat("0.00", m.summa)));
  }
  return block;
}

ErrorBlock ChargesAbove3000(const MonthErrorRows& rows) {
  const AccountIndex by_id(rows.accounts, &ErrorRows::Account::id);
  ErrorBlock block{" лицевых счетов с начислением выше 3000.", true, {}};
  for (const ErrorRows::Money& m : rows.charges)
    if (KopeckCount(m.summa) > KopeckCount(kChargeLimit))
      if (const ErrorRows::Account* a = by_id.Find(m.id))
        block.lines.push_back(LineOf(*a, "Нач. " + os::FormatFloat("0.00", m.summa)));
  return block;
}

bool NothingFound(std::span<const ErrorBlock> blocks) {
  for (const ErrorBlock& b : blocks)
    if (!b.lines.empty()) return false;
  return true;
}

std::optional<std::string> TooLongForSheet(std::span<const ErrorBlock> blocks) {
  // The count is kept in long long so a huge block count cannot overflow before SheetOverflow sees
  // it.
  long long row = kErrorsHeadRow;
  for (const ErrorBlock& b : blocks)
    if (!b.lines.empty()) row += 1 + static_cast<long long>(b.lines.size());
  // The count passed is the last row FillErrorList would write.
  return SheetOverflow(row, "Исправьте часть ошибок и повторите.");
}

void FillErrorList(office::Worksheet& sheet, std::span<const ErrorBlock> blocks) {
  int r = kErrorsHeadRow;
  for (const ErrorBlock& b : blocks) {
    if (b.lines.empty()) continue;
    ++r;
    // The title row is merged first, then its left-aligned text is set in the first column.
    sheet.Range(r, kErrorsFirstColumn, r, kErrorsLastColumn).MergeCells(true);
    sheet.Cells(r, kErrorsFirstColumn).HorizontalAlignment(kLeft) = std::to_string(b.lines.size()) + b.what;
    for (const Finding& f : b.lines) {
      ++r;
      sheet.Cells(r, 2) = "Л/С " + f.kod;
      // With a value, columns 3 and 4 are merged and column 5 holds the value. Otherwise the
      // address spans columns 3 to 5.
      sheet.Range(r, 3, r, b.has_value ? 4 : kErrorsLastColumn).MergeCells(true);
      sheet.Cells(r, 3).HorizontalAlignment(kLeft) = "Адрес: " + f.adr;
      if (b.has_value) sheet.Cells(r, kErrorsLastColumn) = f.value;
    }
  }
  // When every block is empty, r stays at the head row and only the caption row is framed.
  sheet.Range(kErrorsHeadRow, kErrorsFirstColumn, r, kErrorsLastColumn).Borders().LineStyle(kContinuous);
}

}  // namespace tv::worker

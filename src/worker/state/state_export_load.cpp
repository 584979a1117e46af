#include "worker/state/state_export_load.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "cards/payment_posting.h"
#include "data/column_widths.h"
#include "data/period_code.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "worker/month/month_data.h"
#include "worker/state/export_address.h"

namespace tv::worker {
namespace {

std::string TrimmedText(const Value& v) { return std::string(text::Trim(v.AsText())); }

// The identity columns the export files fill.
enum FiasField { kHouseCode, kUnifiedNumber, kPremises1, kPremises2, kFiasFields };
constexpr std::array<const char*, kFiasFields> kFiasColumns = {"fias", "els", "UN1", "UN2"};
constexpr const char* kFiasTitles[kFiasFields] = {"код дома", "ЕЛС", "идентификатор помещения",
                                                  "идентификатор помещения"};
constexpr const char* kMeterNumberColumn = "VM_AM_PLOM";  // of the month's meters
constexpr const char* kMeterNumberTitle = "номер прибора учета в ГИС ЖКХ";

struct ExportAccount {
  std::string id, kod, flat;
};

struct ExportMeter {
  std::string key, number, state_number;  // IND_COU, VM_NOMER, VM_AM_PLOM
};

// The identity table as the file leaves it: the stored values of each account number's first row and the
// values the file gives, written at the end as one insert or one update of the changed columns.
class IdentityPlan {
 public:
  explicit IdentityPlan(sql::Query& q) {
    for (const auto& row : q.Select({"select ID, fias, els, UN1, UN2 from fias", {}}).rows) {
      const std::string id = TrimmedText(row[0]);
      if (entries_.contains(id)) continue;
      Entry& e = Add(id, true);
      for (int f = 0; f < kFiasFields; ++f) e.stored[f] = e.value[f] = row[f + 1].AsText();
      for (FiasField f : {kUnifiedNumber, kHouseCode}) Index(id, f, e.value[f]);
    }
  }

  bool Has(const std::string& id) const { return entries_.contains(id); }

  void Set(const std::string& id, FiasField field, const std::string& value) {
    auto it = entries_.find(id);
    Entry& e = it == entries_.end() ? Add(id, false) : it->second;
    e.value[field] = value;
    e.given[field] = true;
    if (field == kUnifiedNumber || field == kHouseCode) Index(id, field, value);
  }

  // The account numbers whose row holds this unified number (or house code) now.
  std::vector<std::string> WithValue(FiasField field, const std::string& value) const {
    std::vector<std::string> out;
    const auto& index = field == kUnifiedNumber ? by_number_ : by_house_;
    if (auto it = index.find(value); it != index.end())
      for (const std::string& id : it->second)
        if (entries_.at(id).value[field] == value) out.push_back(id);
    return out;
  }

  void Write(sql::Connection& c, StateExportResult& result) const {
    for (const std::string& id : order_) {
      const Entry& e = entries_.at(id);
      std::string columns, marks, assignments;
      std::vector<Value> values, changed;
      for (int f = 0; f < kFiasFields; ++f) {
        if (!e.given[f]) continue;
        columns += std::string(", ") + kFiasColumns[f];
        marks += ", ?";
        values.emplace_back(e.value[f]);
        if (e.stored[f] != e.value[f]) {
          assignments += std::string(assignments.empty() ? "" : ", ") + kFiasColumns[f] + "=?";
          changed.emplace_back(e.value[f]);
        }
      }
      if (!e.exists) {
        values.insert(values.begin(), Value(id));
        sql::Run(c, {"insert into fias (ID" + columns + ") values (?" + marks + ")", std::move(values)});
        ++result.added;
      } else if (!assignments.empty()) {
        changed.emplace_back(id);
        sql::Run(c, {"update fias set " + assignments + " where Id=?", std::move(changed)});
        ++result.updated;
      }
    }
  }

 private:
  struct Entry {
    bool exists = false;
    std::array<std::string, kFiasFields> stored, value;
    std::array<bool, kFiasFields> given{};
  };
  Entry& Add(const std::string& id, bool exists) {
    order_.push_back(id);
    Entry& e = entries_[id];
    e.exists = exists;
    return e;
  }
  // Rows stay under a value they no longer hold; WithValue passes them by.
  void Index(const std::string& id, FiasField field, const std::string& value) {
    if (value.empty()) return;
    std::vector<std::string>& ids = (field == kUnifiedNumber ? by_number_ : by_house_)[value];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }

  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> order_;
  std::unordered_map<std::string, std::vector<std::string>> by_number_, by_house_;
};

// What the job reads of the database besides `fias`: the open month's accounts and meters, the books.
struct ExportData {
  data::PeriodCode month;
  std::vector<ExportAccount> accounts;
  std::unordered_map<std::string, size_t> account_by_kod;  // the first account of each number
  std::unordered_map<std::string, std::vector<ExportMeter>> meters;  // by account ID, in the table's order
  std::optional<ExportAddressMatcher> addresses;
};

ExportData ReadExportData(sql::Query& q, StateExportKind kind) {
  data::Tables periods;
  ExportData d{LoadPeriods(q, periods), {}, {}, {}, {}};
  std::vector<BookSettlement> settlements;
  std::vector<BookStreet> streets;
  if (kind != StateExportKind::MeterInfo) {
    for (const auto& row : q.Select({"select ID, name from np", {}}).rows)
      settlements.push_back({TrimmedText(row[0]), TrimmedText(row[1])});
    for (const auto& row : q.Select({"select name, punkt from ulic", {}}).rows)
      streets.push_back({TrimmedText(row[0]), TrimmedText(row[1])});
  }
  d.addresses.emplace(std::move(settlements), std::move(streets));
  const auto accounts =
      q.Select({"select ID, KOD, NPI, ULI, DOM, KORP, KV from " + d.month.Table("Kart"), {}}).rows;
  d.accounts.reserve(accounts.size());
  for (const auto& row : accounts) {
    ExportAccount a{TrimmedText(row[0]), TrimmedText(row[1]), TrimmedText(row[6])};
    d.account_by_kod.try_emplace(a.kod, d.accounts.size());
    if (kind != StateExportKind::MeterInfo)
      d.addresses->AddAccount({row[2].AsText(), row[3].AsText(), row[4].AsText(), row[5].AsText(), a.flat},
                              d.accounts.size());
    d.accounts.push_back(std::move(a));
  }
  if (kind == StateExportKind::MeterInfo)
    for (const auto& row :
         q.Select({"select ID, IND_COU, VM_NOMER, VM_AM_PLOM from " + d.month.Table("counts"), {}}).rows)
      d.meters[TrimmedText(row[0])].push_back({row[1].AsText(), TrimmedText(row[2]), row[3].AsText()});
  return d;
}

std::string Line(const StateExportRow& row, const std::string& why) {
  return "Строка " + std::to_string(row.row) + ": " + why;
}

// The reason an address gave no single account, for the skipped list.
std::string NoSingleAccount(const std::string& address, const ExportAddressMatch& m) {
  const std::string quoted = "\"" + text::Head(address) + "\"";
  if (!m.problem.empty()) return "адрес " + quoted + ": " + m.problem;
  if (m.accounts.empty()) return "по адресу " + quoted + " лицевой счет не найден";
  return "по адресу " + quoted + " найдено лицевых счетов: " + std::to_string(m.accounts.size());
}

// A value longer than its column, as the database declares it, refuses the file naming the row and the field.
void CheckWidth(const StateExportRow& row, const std::string& value, const data::ColumnWidths& table,
                const char* column, const char* title, StateExportResult& r) {
  if (const auto refusal = table.FieldTooLong(column, title, value)) r.errors.push_back(Line(row, *refusal));
}

class ExportStore {
 public:
  ExportStore(sql::Query& q, StateExportKind kind)
      : kind_(kind), data_(ReadExportData(q, kind)), fias_(q), fias_widths_(q, "fias"),
        meter_widths_(q, data_.month.Table("counts")) {}

  void Take(const StateExportRow& row) {
    ++result_.rows;
    switch (kind_) {
      case StateExportKind::MeterInfo: return MeterRow(row);
      case StateExportKind::HousingObjects: return HousingRow(row);
      case StateExportKind::Accounts: return AccountsRow(row);
      case StateExportKind::UnifiedNumbers: return NumbersRow(row);
    }
  }

  StateExportResult Write(sql::Connection& c, sql::Query& q) {
    // Not one row found an account of this company by its number or address: a file of another company.
    // (The meters' file finds meters by numbers stored before; its rows are skipped one by one.)
    if (kind_ != StateExportKind::MeterInfo && result_.errors.empty() && result_.rows > 0 &&
        result_.skipped.size() == static_cast<size_t>(result_.rows))
    {
      result_.errors.push_back("ни одна строка файла не относится к лицевым счетам этой базы, пропущено строк: " +
                               std::to_string(result_.rows));
      result_.errors.insert(result_.errors.end(), result_.skipped.begin(), result_.skipped.end());
    }
    if (!result_.errors.empty()) return result_;
    sql::Transaction t(c);
    if (kind_ == StateExportKind::MeterInfo) {
      cards::HoldOpenMonth(q, data_.month, "номера приборов в него не вносятся");
      const std::string update = "update " + data_.month.Table("counts") + " set VM_AM_PLOM=? where IND_COU=? and ID=?";
      for (const auto& [account, key, number] : meter_changes_) {
        sql::Run(c, {update, {number, key, account}});
        ++result_.updated;
      }
    } else {
      fias_.Write(c, result_);
    }
    t.Commit();
    return result_;
  }

 private:
  void Skip(const StateExportRow& row, const std::string& why) { result_.skipped.push_back(Line(row, why)); }

  const ExportAccount* AccountOf(const std::string& kod) const {
    auto it = data_.account_by_kod.find(kod);
    return it == data_.account_by_kod.end() ? nullptr : &data_.accounts[it->second];
  }

  // A meter number goes to the meter the row names by its own number, or to the account's only meter;
  // never to every meter of an account.
  void MeterRow(const StateExportRow& row) {
    const std::string& els = row.cells[0];
    const std::string& state_number = row.cells[1];
    const std::string& own_number = row.cells[2];
    if (els.empty()) return Skip(row, "ЕЛС не указан");
    if (state_number.empty()) return Skip(row, "номер прибора учета в ГИС ЖКХ не указан");
    CheckWidth(row, state_number, meter_widths_, kMeterNumberColumn, kMeterNumberTitle, result_);
    const std::vector<std::string> kods = fias_.WithValue(kUnifiedNumber, els);
    if (kods.empty()) return Skip(row, "ЕЛС " + text::Head(els) + " не найден");
    if (kods.size() > 1) return Skip(row, "ЕЛС " + text::Head(els) + " у нескольких лицевых счетов");
    const ExportAccount* account = AccountOf(kods.front());
    if (!account) return Skip(row, "лицевой счет " + kods.front() + " (ЕЛС " + els + ") не найден");
    auto it = data_.meters.find(account->id);
    if (it == data_.meters.end() || it->second.empty())
      return Skip(row, "у лицевого счета " + account->kod + " нет приборов учета");
    std::vector<ExportMeter>& meters = it->second;
    ExportMeter* meter = nullptr;
    if (!own_number.empty())
      for (ExportMeter& m : meters)
        if (m.number == own_number) {
          meter = &m;
          break;
        }
    if (!meter && meters.size() == 1) meter = &meters.front();
    if (!meter)
      return Skip(row, "у лицевого счета " + account->kod + " приборов учета " + std::to_string(meters.size()) +
                           ", прибора с номером \"" + text::Head(own_number) + "\" среди них нет");
    if (meter->state_number == state_number) return;
    meter->state_number = state_number;
    for (auto& change : meter_changes_)
      if (std::get<0>(change) == account->id && std::get<1>(change) == meter->key) {
        std::get<2>(change) = state_number;
        return;
      }
    meter_changes_.emplace_back(account->id, meter->key, state_number);
  }

  // True when the address found the account of this number among its accounts.
  bool AddressIsAccounts(const ExportAddressMatch& m, const std::string& kod) const {
    const auto it = data_.account_by_kod.find(kod);
    if (it == data_.account_by_kod.end()) return false;
    return std::find(m.accounts.begin(), m.accounts.end(), it->second) != m.accounts.end();
  }

  void Give(const StateExportRow& row, const std::string& kod, FiasField field, const std::string& value) {
    CheckWidth(row, value, fias_widths_, kFiasColumns[field], kFiasTitles[field], result_);
    fias_.Set(kod, field, value);
  }

  // Several accounts under one address share nothing here: the row needs exactly one.
  void HousingRow(const StateExportRow& row) {
    const std::string& address = row.cells[0];
    if (row.cells[1].empty()) return Skip(row, "код дома не указан");
    const ExportAddressMatch m = data_.addresses->Find(address);
    if (m.accounts.size() != 1) return Skip(row, NoSingleAccount(address, m));
    const std::string& kod = data_.accounts[m.accounts.front()].kod;
    Give(row, kod, kHouseCode, row.cells[1]);
    Give(row, kod, kPremises1, row.cells[2]);
    Give(row, kod, kPremises2, row.cells[3]);
  }

  // The account is found by the house code already stored (with the premises number among the house's
  // accounts), else by the address; it takes the unified number, and by the address the house code too.
  void AccountsRow(const StateExportRow& row) {
    const std::string& els = row.cells[0];
    const std::string& address = row.cells[1];
    const std::string& house = row.cells[2];
    const std::string premises = FoldAddressPart(row.cells[3]);
    if (els.empty()) return Skip(row, "ЕЛС не указан");
    if (!house.empty()) {
      std::vector<std::string> found;
      for (const std::string& kod : fias_.WithValue(kHouseCode, house)) {
        const ExportAccount* account = AccountOf(kod);
        if (account && (premises.empty() || FoldAddressPart(account->flat) == premises)) found.push_back(kod);
      }
      if (found.size() == 1) return Give(row, found.front(), kUnifiedNumber, els);
    }
    const ExportAddressMatch m = data_.addresses->Find(address);
    if (m.accounts.size() != 1) return Skip(row, NoSingleAccount(address, m));
    const std::string& kod = data_.accounts[m.accounts.front()].kod;
    Give(row, kod, kUnifiedNumber, els);
    if (!house.empty()) Give(row, kod, kHouseCode, house);
  }

  // By the account number when the identity table holds it and the row's address is that account's (a file
  // of another company numbers its own accounts alike), else by the address: one account, or each account
  // of the house whose flat is the address's exactly (no flat: those without one).
  void NumbersRow(const StateExportRow& row) {
    const std::string& kod = row.cells[0];
    const std::string& els = row.cells[1];
    const std::string& address = row.cells[2];
    if (els.empty()) return Skip(row, "ЕЛС не указан");
    const ExportAddressMatch m = data_.addresses->Find(address);
    if (!kod.empty() && fias_.Has(kod)) {
      if (!address.empty() && !AddressIsAccounts(m, kod))
        return Skip(row, "адрес \"" + text::Head(address) + "\" не адрес лицевого счета " + kod);
      return Give(row, kod, kUnifiedNumber, els);
    }
    std::vector<size_t> accounts = m.accounts;
    if (accounts.size() > 1) accounts = data_.addresses->SameFlat(m.address);
    if (accounts.empty()) return Skip(row, NoSingleAccount(address, m));
    for (size_t a : accounts) Give(row, data_.accounts[a].kod, kUnifiedNumber, els);
  }

  StateExportKind kind_;
  ExportData data_;
  IdentityPlan fias_;
  const data::ColumnWidths fias_widths_, meter_widths_;
  std::vector<std::tuple<std::string, std::string, std::string>> meter_changes_;  // account ID, IND_COU, number
  StateExportResult result_;
};

}  // namespace

StateExportResult StoreStateExport(data::Connections& db, StateExportKind kind, const std::vector<StateExportRow>& rows) {
  ExportStore store(db.PassTable, kind);
  for (const StateExportRow& row : rows) store.Take(row);
  return store.Write(db.DataConnection, db.PassTable);
}

}  // namespace tv::worker

// The cash-collection centre: the cash-desk set of dBase tables written for it, and its files of payments
// and readings posted into the open month. Both work on the job's own copy of a month read from the
// database, whatever the screen shows, and talk to the operator through the file dialogs and one word.

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "billing/charge_run.h"
#include "cards/payment_posting.h"
#include "data/db_settings.h"
#include "data/loaded_files.h"
#include "platform/dbf/dbf_file.h"
#include "platform/office/office_error.h"
#include "platform/office/zip_package.h"
#include "platform/os/ini_file.h"
#include "platform/os/whole_file.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "program/file_choice.h"
#include "program/program_folder.h"
#include "program/reserved_files.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/cash_centre_file.h"
#include "worker/exchange/cash_desk_set.h"
#include "worker/jobs/file_load.h"
#include "worker/jobs/job_list.h"
#include "worker/month/import_values.h"
#include "worker/month/month_data.h"
#include "worker/month/posting_month.h"

namespace tv::jobs {
namespace {

constexpr const char* kExportWait = "Выгрузка данных..";
constexpr const char* kPostalIndexKey = "cash_centre.postal_index";
constexpr const char* kDefaultPostalIndex = "000000";
using program::kBlanksFolder;
using program::kCashDeskFolder;

constexpr const char* kCentreKind = "ю";
constexpr const char* kCentreRemark = "РКЦ";
constexpr const char* kPaymentAction = "Оплата кассовый центр ";
constexpr const char* kReadingAction = "Показания кассовый центр ";

namespace fs = std::filesystem;

// The period before the selected one in the period list; the selected one itself when it is the first.
data::PeriodCode BaseMonth(data::Tables& month, const data::PeriodCode& selected) {
  MemTable& periods = month.PERIODMemTable;
  auto hold = periods.Hold();
  std::optional<data::PeriodCode> before;
  for (periods.First(); !periods.Eof(); periods.Next()) {
    const std::string per(text::Trim(periods.FieldByName("per").AsString()));
    if (text::EqualNoCase(per, selected.Text())) return before.value_or(selected);
    before = data::PeriodCode::Parse(per);
  }
  return selected.Previous();
}

std::map<std::string, std::string> KindNames(sql::Query& q) {
  std::map<std::string, std::string> names;
  for (const auto& row : q.Select({"select ID, name from vid_nachis", {}}).rows)
    names.try_emplace(std::string(text::Trim(row.at(0).AsText())), std::string(text::Trim(row.at(1).AsText())));
  return names;
}

// A blank from the program folder's sh, else from the executable's.
std::optional<fs::path> Blank(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (const fs::path& base : {folder, program::ExecutableFolder()}) {
    const fs::path file = base / kBlanksFolder / name;
    if (fs::exists(file, ec)) return file;
  }
  return std::nullopt;
}

// A fresh folder beside the export's, removed again unless kept.
class FreshFolder {
 public:
  explicit FreshFolder(const fs::path& beside) {
    std::string pattern = (beside / ".bsh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Не удалось создать папку в " + beside.string());
    path_ = pattern;
    // Made for its owner alone; the operators' group reads the set as well.
    os::RestrictTo(path_, os::kPersonalFolder);
  }
  ~FreshFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;
  const fs::path& Path() const { return path_; }
  // Puts the folder in place of `target` (an earlier export there goes).
  void MoveTo(const fs::path& target) {
    std::error_code ec;
    fs::remove_all(target, ec);
    fs::rename(path_, target);
    path_.clear();
  }

 private:
  fs::path path_;
};

// The records of a payments file delivered again with one of them changed: a fresh record in the place
// (the document) of a centre payment of the same account and day posted with another amount corrects that
// payment. It is not posted beside it but refused and named with both amounts; the posted payment is put
// right on the account's card, where its balance and receipt are. A file none of whose records was posted
// before is a delivery of its own, and its records post as they come.
std::vector<bool> CorrectedCentreRecords(sql::Query& q, const data::PeriodCode& open,
                                         const std::vector<worker::CentrePayment>& records, const RowsBefore& before,
                                         std::vector<std::string>& named) {
  std::vector<bool> corrected(records.size(), false);
  if (std::none_of(before.posted.begin(), before.posted.end(), [](const auto& row) { return row.has_value(); }))
    return corrected;
  std::map<std::string, double> posted;  // account ID, day and document -> amount
  for (const auto& row : q.Select({"select ID, DAT, NOM_DOC, SUMMA from " + open.Table("PLAT") + " where PR_SUB = ?",
                                   {std::string(kCentreKind)}})
                             .rows)
    posted.try_emplace(data::RecordLine({text::Trim(row[0].AsText()), text::Trim(row[1].AsText()),
                                         text::Trim(row[2].AsText())}),
                       row[3].AsNumber().value_or(0));
  for (size_t i = 0; i < records.size(); ++i) {
    const worker::CentrePayment& c = records[i];
    if (before.posted[i]) continue;
    const auto it = posted.find(data::RecordLine({c.account_id, c.date, std::to_string(c.record + 1)}));
    if (it == posted.end() || data::KopecksText(it->second) == data::KopecksText(c.amount)) continue;
    corrected[i] = true;
    named.push_back("Запись " + std::to_string(c.record) + ": оплата " + c.amount_text + " от " + c.date +
                    " исправляет внесенную раньше по этой записи оплату " + os::FormatFloat("0.00", it->second, '.') +
                    ": не внесена, исправьте оплату на карточке лицевого счета");
  }
  return corrected;
}

}  // namespace

void CashDeskExport(program::Program& p) {
  p.loop.Post([&f = p.form] { f.lstop.SetText(kExportWait); });
  sql::Query& q = p.db.PassTable;
  const data::PeriodCode selected = billing::SelectedMonth(p.tables);
  data::Tables month;
  const data::PeriodCode work = worker::LoadPeriods(q, month);
  const data::PeriodCode base = BaseMonth(month, selected);
  static constexpr const char* kBases[] = {"udob", "tarif", "kart_u", "Kart", "saldo", "nach", "counts"};
  worker::LoadMonthTables(q, base, month, kBases);
  const worker::CashDeskInput input{
      base, base == work, os::IniFile::Load(p.Folder() / data::kIniFileName).Get(kPostalIndexKey, kDefaultPostalIndex),
      KindNames(q)};

  FreshFolder fresh(p.Folder());
  for (const char* table : worker::kCashDeskTables) {
    const std::string name = std::string(table) + ".dbf";
    const std::optional<fs::path> blank = Blank(p.Folder(), name);
    if (!blank) {
      p.g.mes = "1Выгрузка не сделана: нет бланка " + (fs::path(kBlanksFolder) / name).string();
      return;
    }
    fs::copy_file(*blank, fresh.Path() / name);
    os::RestrictTo(fresh.Path() / name, os::kPersonalFile);
  }
  worker::CashDeskCounts counts;
  try {
    counts = worker::WriteCashDeskSet(month, input, fresh.Path());
  } catch (const dbf::DbfError& e) {
    p.g.mes = std::string("1Выгрузка не сделана: ") + e.what();
    return;
  }
  const fs::path done = p.Folder() / kCashDeskFolder;
  fresh.MoveTo(done);

  std::string word = "1Выгружено за " + base.Suffix() + ": лицевых счетов " + std::to_string(counts.accounts) +
                     ", приборов учета " + std::to_string(counts.meters);
  const std::string proposed = "Выгрузка" + os::FormatShortDate(os::Today()) + ".zip";
  std::optional<fs::path> archive;
  std::string refused;  // why the name given for the archive may not be written
  try {
    archive = program::ChooseFile(p, {true, "Архив для кассового центра", "zip", proposed});
  } catch (const program::SaveRefused& e) {
    refused = e.what();
  }
  if (archive) {
    office::ZipPackage zip;
    try {
      for (const char* table : worker::kCashDeskTables) {
        const std::string name = std::string(table) + ".dbf";
        const std::optional<std::string> bytes = os::ReadWholeFile(done / name);
        if (!bytes) throw office::OfficeError("не читается " + (done / name).string());
        zip.Set(name, *bytes);
      }
      zip.Write(*archive);
      word += ", архив " + archive->filename().string();
    } catch (const office::OfficeError& e) {
      word += std::string(", архив не записан: ") + e.what();
    }
  } else {
    if (!refused.empty()) word += ", архив не записан: " + refused;
    word += std::string(", папка ") + kCashDeskFolder;
  }
  p.g.mes = word;
  AddToBoard(p, std::move(counts.notes));
}

void CashCentreLoad(program::Program& p) {
  const std::optional<fs::path> file = program::ChooseFile(p, {false, "Файл кассового центра", "dbf", {}});
  if (!file) return;
  const std::optional<worker::CentreFileKind> kind = worker::KindOfCentreFile(*file);
  if (!kind) {
    p.g.mes = "1Файл не загружен: в имени файла должно быть opl (оплаты) или pok (показания)";
    return;
  }
  const bool payments = *kind == worker::CentreFileKind::Payments;
  const char* what = payments ? "оплаты" : "показания";
  const std::optional<std::string> bytes = ReadFileBytes(p, *file);
  if (!bytes) return;
  sql::Query& q = p.db.PassTable;
  std::optional<dbf::TableReader> table;
  try {
    table.emplace(*file);
  } catch (const dbf::DbfError& e) {
    p.g.mes = std::string("1Файл не загружен: ") + e.what();
    return;
  }

  data::Tables month;
  const data::PeriodCode open = worker::LoadPostingAccounts(q, month);
  const auto accounts = worker::AccountsByNumber(month.KartMemTable);
  worker::CentreFileCheck check;
  try {
    // The readings are checked against the meters of the accounts the file names: those are read before the
    // check, the other rows inside the posting's transaction, of the accounts whose readings are taken.
    if (!payments) {
      static constexpr const char* kMeters[] = {"counts"};
      worker::LoadRowsOfAccounts(q, open, month, worker::AccountsOfCentreFile(*table, accounts), kMeters);
    }
    check = payments ? worker::CheckCentrePayments(*table, accounts)
                     : worker::CheckCentreReadings(*table, accounts, worker::MetersOfAccounts(month.countsMemTable));
  } catch (const dbf::DbfError& e) {
    // A record cut short is found only when it is read.
    p.g.mes = std::string("1Файл не загружен: ") + e.what();
    return;
  }
  if (!check.errors.empty()) {
    RefuseFile(p, *file, check.errors, what);
    return;
  }

  const std::string oper = p.g.polzovatel;
  const char* kind_of_file = payments ? "cash_opl" : "cash_pok";
  data::LoadedFile record =
      LoadedFileRecord(p, data::RecordsDigest(kind_of_file, check.records), *bytes, kind_of_file, *file, 0);
  if (LoadedBefore(p, record, ". Данные не внесены.")) return;
  if (check.payments.empty() && check.readings.empty()) {
    // Nothing to write: the file is not remembered, and may be given again once its accounts exist.
    p.g.mes = std::string("1Файл не загружен: в нём нет ") + (payments ? "оплат" : "принятых показаний") +
              " лицевых счетов этого месяца, пропущено записей: " + std::to_string(check.skipped.size());
    ReportSkipped(p, "Пропущены записи файла " + file->filename().string() + ":", check.skipped, {});
    return;
  }
  std::vector<std::string> keys;
  for (const worker::CentrePayment& c : check.payments) keys.push_back(c.key);
  for (const worker::CentreReading& c : check.readings) keys.push_back(c.key);
  const RowsBefore before = FindRowsBefore(p, kind_of_file, keys);
  if (AllRowsPostedBefore(p, before, ". Данные не внесены.")) return;
  std::vector<std::string> corrections;
  const std::vector<bool> corrected =
      payments ? CorrectedCentreRecords(q, open, check.payments, before, corrections) : std::vector<bool>();
  std::vector<std::string> fresh;
  for (size_t i = 0; i < before.digests.size(); ++i)
    if (!before.posted[i] && !(i < corrected.size() && corrected[i])) fresh.push_back(before.digests[i]);
  if (fresh.empty()) {
    // Every record not posted before corrects a posted payment: nothing is posted, the file is not kept.
    p.g.mes = "1Файл не загружен, оплаты не внесены: " + corrections.front();
    ReportSkipped(p, "Не внесены записи файла " + file->filename().string() + ", исправляющие внесенные оплаты:",
                  corrections, {});
    return;
  }
  std::vector<std::string> left_out;
  const auto left = [&](size_t i, int rec, const std::string& row) {
    if (!before.posted[i]) return false;
    left_out.push_back("Запись " + std::to_string(rec) + ": " + row + " " +
                       data::PostedBeforeText(*before.posted[i], payments ? "внесена" : "внесены"));
    return true;
  };
  const int rows = static_cast<int>(fresh.size());
  record.rows = rows;
  const std::function<void()> remember = RememberFile(p, record, fresh);
  const cards::RowsReader reread = [&](const std::vector<std::string>& ids) {
    worker::ReadPostingRowsAgain(q, open, month, ids);
  };
  std::optional<cards::PostedPayments> posted;
  double total = 0;
  try {
    if (payments) {
      std::vector<cards::Payment> list;
      for (size_t i = 0; i < check.payments.size(); ++i) {
        const worker::CentrePayment& c = check.payments[i];
        if (left(i, c.record, "оплата " + c.amount_text + " от " + c.date) || corrected[i]) continue;
        list.push_back({.account_id = c.account_id, .number = {}, .sequence = c.record, .amount = c.amount,
                        .date = c.date, .kind = kCentreKind, .remark = kCentreRemark, .oper = oper,
                        .chronology_tx = {}, .chronology_znach = {},
                        .chronology_action = kPaymentAction + c.amount_text,
                        .document = std::to_string(c.record + 1)});
        total += c.amount;
      }
      posted = cards::PostPayments(p.db, open, month, list, remember, reread);
    } else {
      std::vector<cards::Reading> list;
      for (size_t i = 0; i < check.readings.size(); ++i) {
        const worker::CentreReading& c = check.readings[i];
        if (left(i, c.record, "показания " + c.value + " от " + c.date)) continue;
        list.push_back({c.account_id, c.meter_key, c.value, c.date, oper, kReadingAction + c.value});
      }
      posted = cards::PostReadings(p.db, open, month, list, remember, reread);
    }
  } catch (const std::exception& e) {
    p.g.mes = std::string("1Файл не загружен, ") + what + " не внесены: " + worker::ImportFailureText(e, p.db);
    return;
  }

  if (payments) {
    ReloadTwin(p, p.tables.plattMemTable, open, "Plat");
    p.g.mes = "1Внесено оплат: " + std::to_string(rows) + " на сумму " + os::FormatMoney(total) +
              ", пропущено записей: " + std::to_string(check.skipped.size()) + PostedBeforeCount(left_out) +
              (corrections.empty() ? "" : ", не внесены исправления внесенных: " + std::to_string(corrections.size()));
  } else {
    ReloadTwin(p, p.tables.countstMemTable, open, "counts");
    p.g.mes = "1Внесено показаний: " + std::to_string(rows) + ", пропущено записей: " +
              std::to_string(check.skipped.size()) + PostedBeforeCount(left_out);
  }
  ReportSkipped(p, "Пропущены записи файла " + file->filename().string() + ":", check.skipped, posted->problems);
  ReportSkipped(p, "Не внесены записи файла " + file->filename().string() + ", исправляющие внесенные оплаты:",
                corrections, {});
  ReportPostedBefore(p, *file, left_out);
}

}  // namespace tv::jobs

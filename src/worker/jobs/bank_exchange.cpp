// Bank and post-office registers and the bank's payment file. Both work on the job's own copy of the open
// month as the database holds it, whatever month the screen shows, and talk to the operator through the
// file dialogs and one word at the end.

#include <optional>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "data/db_settings.h"
#include "data/loaded_files.h"
#include "platform/os/ini_file.h"
#include "platform/os/whole_file.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "program/file_choice.h"
#include "program/reserved_files.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/bank_registers.h"
#include "worker/jobs/file_load.h"
#include "worker/jobs/job_list.h"
#include "worker/month/import_values.h"
#include "worker/month/month_data.h"
#include "worker/month/payment_corrections.h"
#include "worker/month/posting_month.h"

namespace tv::jobs {
namespace {

// The name under which the bank takes the supplier's payment register: a setting of the installation.
constexpr const char* kPaymentRegisterKey = "bank.payment_register";
// The register name used when the ini file lacks the key above.
constexpr const char* kDefaultPaymentRegister = "7700000000_001.txt";

// The PR_SUB mark of payments posted from the bank file. The same mark selects the stored payments
// that new lines are compared with for corrections.
constexpr const char* kBankKind = "в";
constexpr const char* kBankRemark = "Загрузка Сбербанк";
constexpr const char* kBankAction = "Оплата Сбербанк ";
// The kind under which the loaded file and its row digests are recorded, and looked up to find
// what was loaded before.
constexpr const char* kBankFileKind = "bank";

// The field of the table's first row; empty when the table has no rows or no fields. The table is
// held while it is read.
std::string Requisite(MemTable& requisites, const char* field) {
  auto hold = requisites.Hold();
  if (requisites.IsEmpty() || requisites.FieldCount() == 0) return {};
  requisites.First();
  return requisites.FieldByName(field).AsString();
}

// One register's outcome. `line` is always filled for the board; `failure` is filled only when
// `written` is false.
struct SavedRegister {
  std::string line;  // for the board
  bool written = false;
  std::string failure;  // the file and why it was not written
};

// Offers one register's save dialog and writes it whole when the operator confirms; a cancelled dialog
// writes nothing, and neither does a name the program keeps for its own files.
std::optional<SavedRegister> SaveRegister(program::Program& p, const char* title, const std::string& name,
                                          const text::RegisterLines& lines) {
  std::optional<std::filesystem::path> file;
  try {
    file = program::ChooseFile(p, {true, title, "txt", name});
  } catch (const program::SaveRefused& refused) {
    return SavedRegister{std::string(title) + ": " + refused.what(), false, refused.what()};
  }
  // A cancelled dialog yields nothing: no board line, and the register counts neither as written
  // nor as failed.
  if (!file) return std::nullopt;
  try {
    // A write error keeps the file's path and the reason, e.g. "path — reason", for the final
    // message.
    os::WriteWholeFile(*file, lines.Bytes());
  } catch (const os::WholeFileError& e) {
    return SavedRegister{std::string(title) + ": " + e.what(), false, e.File().string() + " — " + e.Reason()};
  }
  return SavedRegister{std::string(title) + ": " + file->string() + ", строк: " + std::to_string(lines.LineCount()),
                       true};
}

}  // namespace

// Builds all four registers from the job's own copy of the open month before any dialog is shown.
// Each dialog then saves one of them.
void BankRegisters(program::Program& p) {
  data::Tables month;
  const data::PeriodCode open = worker::LoadBankRegisterMonth(p.db.PassTable, month);
  const auto today = os::Today();
  const worker::BankRegisterSet registers = worker::BuildBankRegisters(month, open, month.FiasMemTable, today);

  const std::string payment_name =
      os::IniFile::Load(p.Folder() / data::kIniFileName).Get(kPaymentRegisterKey, kDefaultPaymentRegister);
  // The meter register's name comes from the screen's requisites table, not from the month copy
  // read above.
  const std::string meter_name = worker::MeterRegisterName(Requisite(p.tables.lastMemTable, "inn"),
                                                           Requisite(p.tables.lastMemTable, "RC"), today);
  std::vector<std::string> board;
  int written = 0;
  std::vector<std::string> failures;
  // The dialogs are offered one after another in this fixed order: payments, meters, water supply,
  // sewerage.
  for (const auto& [title, name, lines] :
       {std::tuple{"Реестр оплат для банка", payment_name, &registers.payments},
        std::tuple{"Реестр счетчиков для банка", meter_name, &registers.meters},
        std::tuple{"Реестр почты: водоснабжение", std::string(worker::kWaterRegisterName), &registers.water},
        std::tuple{"Реестр почты: водоотведение", std::string(worker::kSewerageRegisterName), &registers.sewerage}}) {
    if (auto saved = SaveRegister(p, title, name, *lines)) {
      if (saved->written)
        ++written;
      else
        failures.push_back(std::move(saved->failure));
      board.push_back(std::move(saved->line));
    }
  }
  // The "4" is the number of registers in the list. For example, two saved, one cancelled and one
  // failed give "записано 2 из 4, не удалось записать 1: …"; the cancelled one appears nowhere.
  std::string message = "1Реестры за " + open.Suffix() + ": записано " + std::to_string(written) + " из 4";
  if (!failures.empty()) message += ", не удалось записать " + std::to_string(failures.size()) + ": ";
  for (size_t i = 0; i < failures.size(); ++i) message += (i ? "; " : "") + failures[i];
  p.g.mes = message;
  // Shown on the board: one line for every register whose dialog was not cancelled, written or
  // not.
  AddToBoard(p, std::move(board));
}

// The steps run in order: read and check the file, stop if it was loaded before, then set aside
// lines posted before or lines that would correct stored payments, post the rest, and report.
void BankPaymentFile(program::Program& p) {
  const std::optional<std::filesystem::path> file =
      program::ChooseFile(p, {false, "Файл оплат банка", "txt", {}});
  if (!file) return;
  const std::optional<std::string> bytes = ReadFileBytes(p, *file);
  if (!bytes) return;
  std::vector<std::string> lines;
  try {
    // A file whose lines cannot be read is refused whole, with the reason from BankFileError.
    lines = worker::BankFileLines(*bytes);
  } catch (const worker::BankFileError& e) {
    RefuseFile(p, *file, {e.what()}, "оплаты");
    return;
  }
  sql::Query& q = p.db.PassTable;
  data::Tables month;
  const data::PeriodCode open = worker::LoadPostingAccounts(q, month);
  // Lines are matched against the open month's accounts by their number. Any error refuses the
  // whole file before anything is posted.
  const worker::BankFileCheck check = worker::CheckBankFile(lines, worker::AccountsByNumber(month.KartMemTable));
  if (!check.errors.empty()) {
    RefuseFile(p, *file, check.errors, "оплаты");
    return;
  }
  data::LoadedFile record = LoadedFileRecord(p, data::RecordsDigest(kBankFileKind, check.records), *bytes,
                                             kBankFileKind, *file, 0);
  if (LoadedBefore(p, record, ". Оплаты не внесены.")) return;
  if (check.payments.empty()) {
    // Nothing posted: the file is not remembered, and may be given again once its accounts exist.
    p.g.mes = "1Файл не загружен: в нём нет оплат лицевых счетов этого месяца, пропущено строк: " +
              std::to_string(check.skipped.size());
    ReportSkipped(p, "Пропущены строки файла " + file->filename().string() + ":", check.skipped, {});
    return;
  }
  std::vector<std::string> keys;
  for (const worker::BankPayment& b : check.payments) keys.push_back(b.key);
  // `before.posted` and `before.digests` run parallel to `check.payments`, one entry per payment
  // line.
  const RowsBefore before = FindRowsBefore(p, kBankFileKind, keys);
  if (AllRowsPostedBefore(p, before, ". Оплаты не внесены.")) return;

  // A line changed in a file delivered again is named with both amounts, never posted beside the payment.
  std::vector<worker::PaymentLine> paid;
  for (size_t i = 0; i < check.payments.size(); ++i) {
    const worker::BankPayment& b = check.payments[i];
    // Each line carries whether it was posted before. `corrects`, returned below, is again one
    // entry per payment line.
    paid.push_back({b.account_id, b.date, b.amount, before.posted[i].has_value()});
  }
  std::vector<worker::StoredPayment> stored;
  // The bank payments already stored in the open month, with account and date trimmed; a missing
  // amount reads as 0.
  for (const auto& row : q.Select({"select ID, DAT, SUMMA from " + open.Table("PLAT") + " where PR_SUB = ?",
                                   {std::string(kBankKind)}})
                             .rows)
    stored.push_back({std::string(text::Trim(row[0].AsText())), std::string(text::Trim(row[1].AsText())),
                      row[2].AsNumber().value_or(0)});
  const std::vector<std::optional<double>> corrects = worker::PossibleCorrections(paid, stored);
  std::vector<std::string> corrections;

  const std::string oper = p.g.polzovatel;
  std::vector<cards::Payment> payments;
  std::vector<std::string> left_out;
  double total = 0;
  for (size_t i = 0; i < check.payments.size(); ++i) {
    const worker::BankPayment& b = check.payments[i];
    const std::string what = "Строка " + std::to_string(b.index + 1) + ": оплата " + b.written + " от " + b.date;
    // A line posted before is reported as such even if it would also count as a correction.
    if (before.posted[i]) {
      left_out.push_back(what + " " + data::PostedBeforeText(*before.posted[i], "внесена"));
      continue;
    }
    // A line that may correct a stored payment is only reported, with both amounts, and is never
    // posted.
    if (corrects[i]) {
      corrections.push_back(worker::PossibleCorrectionText(what, *corrects[i]));
      continue;
    }
    payments.push_back({.account_id = b.account_id, .number = {}, .sequence = b.index, .amount = b.amount,
                        .date = b.date, .kind = kBankKind, .remark = kBankRemark, .oper = oper,
                        .chronology_tx = {}, .chronology_znach = {}, .chronology_action = kBankAction + b.amount_text});
    total += b.amount;
  }
  const std::string corrections_heading =
      "Не внесены строки файла " + file->filename().string() + ", исправляющие внесенные оплаты:";
  if (payments.empty()) {
    // Every line not posted before may correct a posted payment: nothing is posted, the file is not kept.
    p.g.mes = "1Файл не загружен, оплаты не внесены: " + corrections.front();
    ReportSkipped(p, corrections_heading, corrections, {});
    return;
  }
  std::vector<std::string> fresh;
  // Only the digests of lines posted now are kept with the file. Lines posted before, or held back
  // as corrections, are not recorded again.
  for (size_t i = 0; i < before.digests.size(); ++i)
    if (!before.posted[i] && !corrects[i]) fresh.push_back(before.digests[i]);
  record.rows = static_cast<int>(payments.size());
  std::optional<cards::PostedPayments> posted;
  try {
    // The callback rereads the month's rows for the given account ids. If an exception is thrown,
    // the operator is told that nothing was posted, and no report follows.
    posted = cards::PostPayments(p.db, open, month, payments, RememberFile(p, record, fresh),
                                 [&](const std::vector<std::string>& ids) {
                                   worker::ReadPostingRowsAgain(q, open, month, ids);
                                 });
  } catch (const std::exception& e) {
    p.g.mes = "1Файл не загружен, оплаты не внесены: " + worker::ImportFailureText(e, p.db);
    return;
  }

  // The screen's payment table is reloaded so that it shows the newly posted rows.
  ReloadTwin(p, p.tables.plattMemTable, open, "Plat");
  // For example, 3 posted totalling 1500, 2 skipped and 1 correction give "Внесено оплат: 3 на
  // сумму …, пропущено строк: 2…, не внесены исправления внесенных: 1".
  p.g.mes = "1Внесено оплат: " + std::to_string(payments.size()) + " на сумму " + os::FormatMoney(total) +
            ", пропущено строк: " + std::to_string(check.skipped.size()) + PostedBeforeCount(left_out) +
            (corrections.empty() ? "" : ", не внесены исправления внесенных: " + std::to_string(corrections.size()));
  // Problems reported by the posting are listed together with the lines the check skipped.
  ReportSkipped(p, "Пропущены строки файла " + file->filename().string() + ":", check.skipped, posted->problems);
  ReportSkipped(p, corrections_heading, corrections, {});
  ReportPostedBefore(p, *file, left_out);
}

}  // namespace tv::jobs

// First load of a month from the company's workbooks: one workbook at a time, its kind told by its
// file's name, written into the open month as the database lists it. The accounts workbook makes the
// month of the clock first when it is due. What the load skipped is listed on the board and written into
// a copy of the workbook beside it; the screen's tables and books take the rows after the commit.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data/db_error_text.h"
#include "data/loaded_files.h"
#include "data/selected_month.h"
#include "platform/office/office_error.h"
#include "platform/os/full_disk.h"
#include "platform/os/workstation_format.h"
#include "program/file_choice.h"
#include "worker/exchange/first_load.h"
#include "worker/exchange/first_load_columns.h"
#include "worker/exchange/first_load_month.h"
#include "worker/jobs/file_load.h"
#include "worker/jobs/job_list.h"
#include "worker/jobs/job_status.h"
#include "worker/month/import_values.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

constexpr const char* kFirstLoadTitle = "Загрузка шаблоны";
constexpr const char* kFirstLoadRefused = ". Данные не загружены.";
constexpr const char* kFirstLoadFileKind = "first_load";
constexpr int kFirstDataRow = 2;

// The books a load may extend, as the screen holds them.
void ReloadFirstLoadBooks(program::Program& p) {
  data::Tables& t = p.tables;
  const std::pair<const char*, MemTable*> books[] = {
      {"route", &t.routeMemTable}, {"Kont", &t.KontMemTable},       {"np", &t.NPMemTable},
      {"ulic", &t.UlMemTable},     {"mesto", &t.mestoMemTable},     {"pribuch", &t.pribuchMemTable},
      {"vid_nachis", &t.vid_nachisMemTable}};
  for (const auto& [name, table] : books) {
    auto cursor = p.db.PassTable.Open({std::string("SELECT * FROM ") + name, {}});
    auto hold = table->Hold();
    table->LoadFrom(*cursor);
  }
}

std::optional<data::PeriodCode> ScreenMonth(program::Program& p) {
  auto hold = p.tables.PERIODMemTable.Hold();
  try {
    return data::SelectedPeriod(p.tables.PERIODMemTable);
  } catch (const std::exception&) {
    return std::nullopt;  // a new installation lists no month yet
  }
}

// The month's tables the load wrote, shown on the screen when it shows that month (or when the load made
// it); a screen on an older month keeps it and is told where the rows went.
std::string ShowFirstLoad(program::Program& p, worker::FirstLoadKind kind, const worker::FirstLoadMonth& month) {
  ReloadFirstLoadBooks(p);
  const std::optional<data::PeriodCode> shown = ScreenMonth(p);
  if (!month.created && shown && !(*shown == month.open))
    return "Данные загружены в открытый месяц " + month.open.Text() + ", на экране выбран " + shown->Text();
  data::Tables copy;
  worker::LoadPeriods(p.db.PassTable, copy);
  using K = worker::FirstLoadKind;
  static constexpr const char* kAccounts[] = {"Kart"};
  static constexpr const char* kPayments[] = {"Plat"};
  static constexpr const char* kMeters[] = {"counts", "Kart"};
  static constexpr const char* kCharges[] = {"kart_u", "tarif", "udob"};
  static constexpr const char* kBalances[] = {"saldo"};
  std::span<const char* const> bases = month.created ? std::span<const char* const>(worker::kMonthBases)
                                       : kind == K::Accounts ? std::span<const char* const>(kAccounts)
                                       : kind == K::Payments ? std::span<const char* const>(kPayments)
                                       : kind == K::Meters   ? std::span<const char* const>(kMeters)
                                       : kind == K::Charges  ? std::span<const char* const>(kCharges)
                                                             : std::span<const char* const>(kBalances);
  worker::LoadMonthTables(p.db.PassTable, month.open, copy, bases);
  worker::ShowMonth(copy, p.tables, bases);
  ReloadTwin(p, p.tables.kartdMemTable, month.open, "Kart");
  ReloadTwin(p, p.tables.plattMemTable, month.open, "Plat");
  return {};
}

// Why the copy with the reasons was not written: a full disk with its folder, else in the operator's words.
std::string CopyFailureWords(const std::exception& e, const std::filesystem::path& copy) {
  if (const std::optional<std::string> full = os::FullDiskOfWrite(e.what(), copy.parent_path())) {
    std::cerr << "tarvelon: the notes' copy not written: " << e.what() << '\n';
    return os::FullDiskWords(*full);
  }
  return data::LoggedFailureWords(e, "the notes' copy not written");
}

}  // namespace

void FirstLoad(program::Program& p) {
  const std::optional<std::filesystem::path> file = program::ChooseFile(p, {false, kFirstLoadTitle, "xlsx", {}});
  if (file) LoadFirstWorkbook(p, *file);
}

void LoadFirstWorkbook(program::Program& p, const std::filesystem::path& file) {
  const std::optional<worker::FirstLoadKind> kind = worker::FirstLoadKindOf(file);
  if (!kind) {
    p.g.mes = "1Файл " + file.filename().string() +
              " не загружен: его имя должно содержать ls.xlsx, plat.xlsx, pribor.xlsx, nach.xlsx или saldo.xlsx";
    return;
  }
  using K = worker::FirstLoadKind;
  // Accounts are matched by number and may be given again for their start dates; the other workbooks
  // would add their rows twice, so their rows are remembered as read, each one as it is written.
  std::optional<std::string> bytes;
  if (*kind != K::Accounts) {
    bytes = ReadFileBytes(p, file);
    if (!bytes) return;
  }
  worker::ShowStatus(p, "Загрузка " + file.filename().string());
  std::optional<worker::FirstLoadOutcome> outcome;
  std::optional<worker::FirstLoadMonth> month;
  std::optional<worker::InputWorkbook> book;
  std::optional<RowsBefore> before;  // the rows posted before, of a workbook that is remembered
  worker::FirstLoadEnd end;          // where the rows end, and those below left unread
  // Every word of the load names the rows it leaves unread below the row its data end at.
  const auto tell = [&](std::string said) {
    if (!end.text.empty()) said += "; " + end.text;
    p.g.mes = std::move(said);
  };
  try {
    book.emplace(file);
    // The columns by their headers, before any row is read: a moved column is read where it stands.
    if (const std::optional<std::string> refusal = worker::UseFirstLoadHeaders(*book, *kind)) {
      p.g.mes = "1Файл " + file.filename().string() + " не загружен: " + *refusal;
      return;
    }
    end = worker::FirstLoadEndOf(*book, *kind);
    // Refused before anything is made when the disk cannot take the load: a disk that fills half way
    // through a new month's tables can leave pages the engine can neither read nor drop.
    const bool makes_month = *kind == K::Accounts && worker::FirstLoadMakesMonth(p.db, os::Today());
    if (const auto short_of_room = worker::FirstLoadRoomShortfall(p.db, makes_month, worker::FirstLoadRowCount(*book))) {
      p.g.mes = "1Файл " + file.filename().string() + " не загружен: " + *short_of_room;
      return;
    }
    if (*kind == K::Accounts) {
      month = worker::PrepareFirstLoadMonth(p.db, os::Today());
    } else if (const auto listed = worker::ListedOpenMonth(p.db)) {
      month = worker::FirstLoadMonth{*listed, false};
    } else {
      p.g.mes = "1Файл не загружен: месяца ещё нет, сначала загрузите лицевые счета (ls.xlsx)";
      return;
    }
    worker::FirstLoadGuard guard;
    if (bytes) {
      const char* row_kind = worker::FirstLoadRowKind(*kind);
      const std::vector<std::string> keys = worker::FirstLoadRecords(*book, *kind);
      const data::LoadedFile record = LoadedFileRecord(p, data::RecordsDigest(row_kind, keys), *bytes,
                                                       kFirstLoadFileKind, file, static_cast<int>(keys.size()));
      if (LoadedBefore(p, record, kFirstLoadRefused)) return tell(p.g.mes);
      before = FindRowsBefore(p, row_kind, keys);
      if (AllRowsPostedBefore(p, *before, kFirstLoadRefused)) return tell(p.g.mes);
      guard.posted_before = [&before](int row) -> std::optional<std::string> {
        const size_t at = static_cast<size_t>(row - kFirstDataRow);
        if (at >= before->posted.size() || !before->posted[at]) return std::nullopt;
        return data::PostedBeforeText(*before->posted[at], "строка загружена");
      };
      guard.remember = [&p, &before, record](const std::vector<int>& written, const std::vector<std::string>& marks) {
        std::vector<std::string> digests;
        for (int row : written) digests.push_back(before->digests.at(static_cast<size_t>(row - kFirstDataRow)));
        // The file's row counts the workbook's rows, as the words of a file loaded before name them.
        RememberFile(p, record, std::move(digests), marks)();
      };
    }
    switch (*kind) {
      case K::Accounts: outcome = worker::LoadFirstAccounts(p.db, month->open, *book); break;
      case K::Payments:
        outcome = worker::LoadFirstPayments(p.db, month->open, *book, p.g.polzovatel, guard);
        break;
      case K::Meters: outcome = worker::LoadFirstMeters(p.db, month->open, *book, guard); break;
      case K::Charges: outcome = worker::LoadFirstCharges(p.db, month->open, *book, guard); break;
      case K::Balances: outcome = worker::LoadFirstBalances(p.db, month->open, *book, guard); break;
    }
  } catch (const std::exception& e) {
    std::string said = "1Файл " + file.filename().string() + " не загружен: " + worker::ImportFailureText(e, p.db);
    if (month && month->created) {
      said += ". Месяц " + month->open.Text() + " создан, лицевые счета в него не загружены";
      ShowFirstLoad(p, *kind, *month);
    }
    tell(std::move(said));
    return;
  }

  std::vector<std::string> lines;
  if (!outcome->corrected.empty()) {
    lines.push_back("Исправлены строки файла " + file.filename().string() + ":");
    for (const worker::FirstLoadSkip& c : outcome->corrected) lines.push_back(worker::SkipLine(c));
  }
  if (!outcome->notes.empty()) {
    lines.push_back("Загружены строки файла " + file.filename().string() + " с прежними тарифами и нормативами:");
    for (const worker::FirstLoadSkip& c : outcome->notes) lines.push_back(worker::SkipLine(c));
  }
  if (!outcome->skipped.empty()) {
    lines.push_back("Пропущены строки файла " + file.filename().string() + ":");
    for (const worker::FirstLoadSkip& s : outcome->skipped) lines.push_back(worker::SkipLine(s));
  }
  if (!end.text.empty()) {
    lines.push_back("Файл " + file.filename().string() + ": " + end.text);
    for (int row : end.unread) book->Note(row, worker::kFirstLoadNoteColumn, end.text);
  }
  std::string copy_failure;
  if (!outcome->skipped.empty() || !end.unread.empty()) {
    const std::filesystem::path copy = worker::NotesCopyPath(file);
    try {
      book->SaveCopy(copy);
      lines.push_back("Причины записаны в столбец " + std::to_string(book->SheetColumn(worker::kFirstLoadNoteColumn)) +
                      " копии " + copy.filename().string() + " рядом с файлом");
    } catch (const std::exception& e) {
      const std::string why = CopyFailureWords(e, copy);
      copy_failure = "копия с причинами " + copy.filename().string() + " не записана: " + why;
      lines.push_back("Копия с причинами не записана: " + why);
    }
  }
  std::string where;
  try {
    where = ShowFirstLoad(p, *kind, *month);
  } catch (const std::exception& e) {
    where = "Данные загружены, но экран не обновлён: " + data::LoggedFailureWords(e, "the loaded month not shown");
  }
  if (!where.empty()) lines.push_back(where);
  std::string said = "1Загружено " + std::to_string(outcome->loaded);
  if (!outcome->corrected.empty()) said += ", исправлено " + std::to_string(outcome->corrected.size());
  said += ", пропущено " + std::to_string(outcome->skipped.size());
  if (*kind == K::Accounts && outcome->existing > 0) said += ", уже были: " + std::to_string(outcome->existing);
  if (month->created) said += ". Создан месяц " + month->open.Text();
  if (month->clock_later)
    said += ". Лицевые счета загружены в открытый месяц " + month->open.Text() +
            ": следующий месяц открывается закрытием этого";
  // A file none of whose rows was written is told as loaded before only when no row of it changed.
  if (outcome->loaded == 0 && outcome->corrected.empty() && outcome->posted_before > 0 && outcome->changed == 0) {
    // Every row it could write was written before: the words of a file loaded before.
    for (const auto& row : before->posted)
      if (row) {
        said = "1" + EarlierFileText(p, *row, outcome->posted_before) + kFirstLoadRefused;
        break;
      }
  }
  if (!copy_failure.empty()) said += "; " + copy_failure;
  tell(std::move(said));
  AddToBoard(p, std::move(lines));
}

}  // namespace tv::jobs

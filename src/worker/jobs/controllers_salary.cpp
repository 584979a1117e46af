// Controllers' salary sheet. The panel read its rules and month when it handed the job over; the job asks
// where to save the sheet, reads that month's accounts, charges, payments and meters into tables of its
// own (the screen's keep their rows and filters), fills the template and saves it as .xls where the
// operator chose. Nothing is printed and the work files stay as they were.

#include <any>
#include <filesystem>
#include <optional>
#include <string>

#include "data/period_code.h"
#include "panels/salary.h"
#include "program/file_choice.h"
#include "program/reserved_files.h"
#include "platform/os/workstation_format.h"
#include "worker/jobs/job_status.h"
#include "worker/jobs/job_list.h"
#include "worker/month/month_data.h"
#include "worker/documents/salary_sheet.h"

namespace tv::jobs {
namespace {

constexpr const char* kSheetTables[] = {"Kart", "nach", "Plat", "counts"};
constexpr const char* kExtension = ".xls";

// Where the sheet goes: the save dialog, proposing the month's name; nullopt when the operator cancels or
// names a file the program reads as its own (told in mes).
std::optional<std::filesystem::path> SalarySheetPath(program::Program& p, const std::string& proposed) {
  try {
    return program::ChooseFile(p, {true, "Сохранить ведомость", "xls", proposed + kExtension, office::FileFormat::Xls});
  } catch (const program::SaveRefused& refused) {
    p.g.mes = std::string("1Ведомость не сохранена: ") + refused.what();
    return std::nullopt;
  }
}

}  // namespace

void ControllersSalary(program::Program& p) {
  const std::any parameters = p.jobs.TakeParameters(panels::kSalaryJob);
  const auto* order = std::any_cast<panels::SalaryOrder>(&parameters);
  // A code handed over without the panel's rules has nothing to compute.
  if (order == nullptr) return;
  const data::PeriodCode month = data::PeriodCode::Require(order->month);
  const std::string title = os::FormatDateTime(
      "mmmm yyyy", std::chrono::year{month.Year()} / std::chrono::month{static_cast<unsigned>(month.Month())} /
                       std::chrono::day{1});
  const std::optional<std::filesystem::path> path = SalarySheetPath(p, title);
  if (!path) return;

  program::TForm1& f = p.form;
  p.loop.Post([&f] { f.lstop.SetText(worker::kWaitStatus); });
  data::Tables tables;
  worker::LoadMonthTables(p.db.PassTable, month, tables, kSheetTables);
  MemTable controllers("controllers");
  {
    auto hold = p.tables.KontMemTable.Hold();
    controllers.CopyFrom(p.tables.KontMemTable);
  }
  const auto rows = worker::SalaryFigures(controllers, tables.KartMemTable, tables.nachMemTable, tables.PlatMemTable,
                                          tables.countsMemTable);
  worker::FillSalarySheet(p.documents.OpenTemplate(worker::kSalaryTemplate).ActiveSheet(), rows, *order);
  program::ReleaseDocument release{p.documents};
  const std::filesystem::path saved = p.documents.SaveAs(*path, office::FileFormat::Xls);
  p.g.mes = "1Ведомость сохранена: " + saved.string();
}

}  // namespace tv::jobs

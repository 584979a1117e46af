#include "cards/meter_operations.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "billing/charge_run.h"
#include "cards/card_write.h"
#include "cards/meter_grids.h"
#include "cards/meter_panel.h"
#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/db_error.h"

namespace tv::cards {

namespace {

constexpr const char* kMeteredOperation = "д";
constexpr const char* kMeterNotRegistered = "Прибор учета не зарегистрирован.";
constexpr const char* kMeterNotClosed = "Прибор учета не закрыт.";

// The next meter number of the account: one past the highest it has (numbers that are no whole number
// count as none).
std::string NextMeterNumber(const ResultSet& numbers) {
  long long highest = 0;
  for (const auto& row : numbers.rows)
    if (auto n = row.at(0).AsNumber()) highest = std::max(highest, static_cast<long long>(*n));
  return std::to_string(highest + 1);
}

// The tariff block 10 px under the card's meter grid, the service grid under it, the caption under that.
void PlaceTariffBlock(program::TForm1& f) {
  f.Image46.SetY(f.StringGrid2.Y() + f.StringGrid2.Height() + 10);
  f.Image46.SetX(f.Image45.X());
  f.StringGrid3.SetY(f.Image46.Y() + f.Image46.Height());
  f.StringGrid3.SetWidth(f.StringGrid2.Width());
}

// Runs write: true once it is written; false, with the operator told in words (`refusal` and the kind of failure, the database's text to
// the log), when the database refused it or the user is no longer listed. The card's rows are as stored then.
bool WrittenOrTold(program::Program& p, const char* refusal, const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const WriteRefused& e) {
    p.Refuse(e.what());
  } catch (const sql::DbError& e) {
    p.Refuse(RefusalWords(e, refusal));
  }
  return false;
}

}  // namespace

void RegisterMeter(program::Program& p) {
  if (!OpenMonthWrite(p)) return;
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  const data::PeriodCode month = billing::SelectedMonth(t);
  const std::string counts = month.Table("counts");
  const std::string account = RowText(t.KartMemTable, "id");
  const std::string start = month.FirstDay();
  const std::string deadline = os::FormatShortDate(
      std::chrono::sys_days{std::chrono::year{month.Year()} / month.Month() / 1} + kVerificationTerm);
  const std::string today = TodayText();
  const std::string moment = today + " " + os::FormatLongTime(os::Now());
  std::string key, number;
  // The charges follow the account's rows as stored with the new meter, read again in the same transaction.
  const bool written = WrittenOrTold(p, kMeterNotRegistered, [&] {
    nachStored(p, [&] {
      key = FreeKey(p, counts, "IND_COU", moment);
      const ResultSet numbers = p.db.PassTable.Select({"select PR_NACH from " + counts + " where ID = ?", {account}});
      const bool first = numbers.rows.empty();
      number = NextMeterNumber(numbers);
      p.runner.ExecSQL({"insert into " + counts + " (ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, "
                        "VM_MAX, PR_UST, MESTO, VM_NOMER, VM_PLOMBA, VM_AM_PLOM, PR_NACH, DATA_POKK) values "
                        "(?, ?, '1', '1', ?, ?, '1', '1', '99999', '1', '1', '', '', '', ?, ?)",
                        {account, key, start, deadline, number, today}});
      Chronicle(p, account, "1", "Регистрация прибора учета");
      if (first)
        p.runner.ExecSQL({"update " + month.Table("kart") + " set vm_pri = ? where Id = ?", {kMeteredOperation, account}});
    });
  });
  MemTable& meters = t.countsMemTable;
  {
    auto hold = meters.Hold();
    if (!written || !meters.Locate("IND_COU", {Value(key)})) meters.First();
  }
  SGrid(p);
  f.Image66.SetY(f.StringGrid5.Y() + f.StringGrid5.Height());
  PlaceTariffBlock(f);
  ShowMeter(p);
  f.ImPribor.SetHeight(f.Image66.Y() + f.Image66.Height() + 10);
  if (!written) return;
  f.Image63.Hide();
  tv::form::FocusSelected(f.Edit24);
  p.g.focKart = "11";
}

void CloseMeter(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& meters = t.countsMemTable;
  bool any = false;
  {
    auto hold = meters.Hold();
    any = meters.Active() && !meters.IsEmpty();
  }
  bool left = false;
  if (any) {
    if (!OpenMonthWrite(p)) return;
    const data::PeriodCode month = billing::SelectedMonth(t);
    const std::string account = RowText(t.KartMemTable, "id");
    std::string key, reading, number;
    int at = 0;
    {
      auto hold = meters.Hold();
      key = meters.FieldByName("IND_COU").AsString();
      reading = Replaced(meters.FieldByName("vm_pokk").AsString(), ',', '.');
      number = meters.FieldByName("VM_NOMER").AsString();
      at = meters.RecNo();
    }
    const bool written = WrittenOrTold(p, kMeterNotClosed, [&] {
      nachStored(p, [&] {
        const std::string counts = month.Table("counts");
        p.runner.ExecSQL({"DELETE FROM " + counts + " WHERE IND_COU = ? and ID = ?", {key, account}});
        Chronicle(p, account, reading, "Закрытие прибора учета № " + number);
        const ResultSet rest = p.db.PassTable.Select({"select count(*) from " + counts + " where ID = ?", {account}});
        left = rest.rows.at(0).at(0).AsNumber().value_or(0) > 0;
        if (!left) p.runner.ExecSQL({"update " + month.Table("kart") + " set vm_pri = ? where Id = ?", {"", account}});
      });
    });
    // The rows are read again: the meter after the closed one comes up, or the last; a refused close stays on it.
    {
      auto hold = meters.Hold();
      left = !meters.IsEmpty();
      const bool stays = !written && meters.Locate("IND_COU", {Value(key)});
      if (left && !stays) meters.SetRecNo(std::min(at, meters.RecordCount()));
    }
    SGrid(p);
  }
  PlaceTariffBlock(f);
  f.Image65.Hide();
  if (any && left) {
    ShowMeter(p);
    tv::form::FocusSelected(f.Edit32);
    p.g.focKart = "11";
  } else {
    p.g.focKart = "1";
    f.ImPribor.Hide();
    f.Edit2.SetFocus();
  }
  PlaceTariffCaption(f);
}

}  // namespace tv::cards

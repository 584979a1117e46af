#include "cards/card_open.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "billing/charge_run.h"
#include "billing/month_bounds.h"
#include "cards/account_search.h"
#include "cards/card_hints.h"
#include "cards/card_reload.h"
#include "cards/card_trend.h"
#include "cards/card_view.h"
#include "cards/meter_grids.h"
#include "cards/nach.h"
#include "data/db_error_text.h"
#include "data/selected_month.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

namespace {

std::string AccountId(program::Program& p) {
  MemTable& list = p.tables.KartMemTable;
  auto hold = list.Hold();
  return list.FieldByName("ID").AsString();
}

void SetBounds(program::Program& p, const data::PeriodCode& month) {
  const billing::MonthBounds b = billing::MonthBounds::Of(month);
  p.g.dn = b.dn;
  p.g.dk = b.dk;
  p.g.dd = b.dd;
}

// The notice panel blinks as the card's content changes; speech still running is cut off.
void BlinkNotice(program::Program& p) {
  p.form.Imes2.Show();
  p.form.Imes2.Hide();
}

void ShowAccount(program::Program& p) {
  ShowHeaderLabels(p);
  ShowChartColour(p);
}

}  // namespace

namespace {

// A card whose account could not be read does not open: the list stays on the account, and the operator is
// told which account was not read and why. Nothing of the account is shown over another's values.
void RefuseUnreadCard(program::Program& p, const std::string& kod, const std::exception& error) {
  p.form.ImKart.Hide();
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2) + "1"; });
  p.form.Edit2.SetFocus();
  std::string words = data::LoggedFailureWords(error, "the card of account " + kod);
  if (!words.empty() && words.back() != '!' && words.back() != '.') words += '.';
  p.Refuse(words + " Лицевой счёт " + kod + " не прочитан.");
}

bool FillCard(program::Program& p);

}  // namespace

bool OpenCard(program::Program& p) {
  std::string kod;
  {
    MemTable& list = p.tables.KartMemTable;
    auto hold = list.Hold();
    if (!list.Active() || list.IsEmpty()) return false;
    kod = list.FieldByName("KOD").AsString();
  }
  try {
    return FillCard(p);
  } catch (const std::exception& error) {
    RefuseUnreadCard(p, kod, error);
    return false;
  }
}

namespace {

bool FillCard(program::Program& p) {
  program::TForm1& f = p.form;
  const data::PeriodCode month = data::SelectOpenPeriod(p.tables.PERIODMemTable);
  CardReload(p, AccountId(p), month);
  SetBounds(p, month);

  ShowMenuHighlight(f, '1');
  f.ImKart.SetPosition((f.Width() - f.ImKart.Width()) / 2, (f.Height() - f.ImKart.Height()) / 2);
  ShowCardMonth(p);
  f.ImKart.Show();
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2) + "2"; });
  f.L5.SetText("");
  ShowAccount(p);
  LayOutBalanceAndMeters(p);
  FillServicesGrid(p);
  BlinkNotice(p);
  if (p.voi) p.voi->Skip();
  nach(p);
  SGrid(p);
  p.g.focKart = "0";
  SpeakCardHints(p);
  return true;
}

}  // namespace

bool OpenCardOf(program::Program& p, const std::string& kod) {
  {
    MemTable& list = p.tables.KartMemTable;
    auto hold = list.Hold();
    if (!list.Active() || !list.Locate("KOD", {Value(kod)})) return false;
  }
  return OpenCard(p);
}

namespace {

void BackToOpenMonth(program::Program& p) {
  MemTable& periods = p.tables.PERIODMemTable;
  {
    auto hold = periods.Hold();
    if (periods.RecNo() == periods.RecordCount()) return;
  }
  // An older month was shown: every table of the card goes back to the open month's rows of the
  // account, and the list's row to its values there, mark included, as the database holds them.
  const std::string id = AccountId(p);
  const data::PeriodCode month = data::SelectOpenPeriod(periods);
  CardReload(p, id, month);
  MemTable& list = p.tables.KartMemTable;
  MemTable& row = p.tables.karttMemTable;
  {
    auto hold = list.Hold();
    if (!row.IsEmpty() && list.FieldByName("ID").AsString() == id) {
      list.Edit();
      list.FieldByName("SOOD").Set(row.FieldByName("SOOD").AsValue());
      list.Post();
    }
  }
  SetBounds(p, month);
}

}  // namespace

void CloseCard(program::Program& p) {
  program::TForm1& f = p.form;
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2) + "1"; });
  f.ImKart.Hide();
  BackToOpenMonth(p);
  // The list under the card sums what its rows hold now: a payment or change on the card moved a balance.
  if (f.Grid1.Showing() && f.Grid1.RowCount() > 0) RecountListSummary(f, p.tables.KartMemTable);
}

bool SwitchCardMonth(program::Program& p, MonthStep step) {
  MemTable& periods = p.tables.PERIODMemTable;
  int target = 0;
  data::PeriodCode shown = data::SelectedPeriod(periods);
  {
    auto hold = periods.Hold();
    const int rec = periods.RecNo(), last = periods.RecordCount();
    if (step == MonthStep::Next) {
      if (rec >= last) return false;
      target = rec + 1;
    } else {
      const std::string start = p.tables.KartMemTable.FieldByName("Data_n").AsString();
      if (start.empty()) return false;
      const auto day = os::ParseShortDate(start);
      if (!day) throw std::runtime_error("Дата начала лицевого счета \"" + start + "\" не является датой");
      if (!(os::ToSerial(*day) < billing::MonthBounds::Of(shown).dn)) return false;
      target = rec > 1 ? rec - 1 : rec;  // on the first month the same month is read again
    }
  }
  std::string per;
  {
    auto hold = periods.Hold();
    const int rec = periods.RecNo();
    periods.SetRecNo(target);
    per = periods.FieldByName("per").AsString();
    periods.SetRecNo(rec);
  }
  const data::PeriodCode month = data::PeriodCode::Require(per);

  const std::string id = AccountId(p);
  try {
    CardReload(p, id, month, kMonthSwitchFields);
  } catch (const std::exception& e) {
    p.g.mes = "1Данные месяца " + month.Text() + " не загружены, карточка осталась на своем месяце: " + e.what();
    return false;
  }
  {
    auto hold = periods.Hold();
    periods.SetRecNo(target);
  }
  SetBounds(p, month);
  {
    MemTable& list = p.tables.KartMemTable;
    auto hold = list.Hold();
    if (list.FieldByName("ID").AsString() != id && !list.Locate("ID", {Value(id)}, {.caseInsensitive = true}))
      return true;
  }
  nach(p);
  SGrid(p);
  FillServicesGrid(p);
  BlinkNotice(p);
  ShowCardMonth(p);
  ShowAccount(p);
  return true;
}

void RefreshCardChart(program::Program& p) {
  {
    MemTable& list = p.tables.KartMemTable;
    auto hold = list.Hold();
    if (list.Active() && !list.IsEmpty()) {
      const Field graf = list.FieldByName("GRAF");
      p.g.gf = graf.IsNull() ? std::string(kEmptyHistory) : graf.AsString();
    }
  }
  if (p.g.focKart == "0") p.g.focKart = "1";
}

}  // namespace tv::cards

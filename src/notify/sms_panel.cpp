#include "notify/sms_panel.h"

#include <array>
#include <functional>
#include <string>

#include "cards/card_write.h"
#include "notify/sms_gateway.h"
#include "notify/sms_settings.h"
#include "platform/form/keys.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"
#include "platform/value/row_source.h"
#include "program/loading_mark.h"
#include "settings/messages.h"
#include "settings/row_as_read.h"

namespace tv::notify {
namespace {

namespace vk = tv::form::vk;
using tv::form::ConsumeKey;
using tv::form::FocusSelected;

constexpr double kSwitchLeft = 0.8;  // a switch without the keyboard is drawn dimmed

std::array<tv::form::CheckBox*, 4> Switches(program::TForm1& f) {
  return {&f.CheckBox4, &f.CheckBox5, &f.CheckBox6, &f.CheckBox7};
}

void FocusSwitch(tv::form::CheckBox& box) {
  box.SetOpacity(1);
  box.SetFocus();
}

// The fields and switches show the settings as smscentr holds them, every switch dimmed.
void FillFields(program::Program& p) {
  auto& f = p.form;
  const auto boxes = Switches(f);
  const std::array<tv::form::Image*, 4> frames = {&f.Image376, &f.Image377, &f.Image378, &f.Image379};
  const SmsSettings settings = ReadSmsSettings(p.tables.smscentr);
  f.Edit129.SetText(settings.log);
  f.Edit130.SetText(settings.pas);
  for (size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->SetOpacity(kSwitchLeft);
    frames[i]->SetOpacity(1);
    boxes[i]->SetIsChecked(settings.On(static_cast<SmsNotice>(i)));
  }
}

// The copy takes the settings as stored (nothing when none are).
void TakeStored(MemTable& copy, const ResultSet& stored) {
  if (stored.rows.empty()) return;
  auto hold = copy.Hold();
  if (copy.Active() && copy.RecordCount() > 0) {
    copy.First();
    copy.Edit();
  } else {
    copy.Append();
  }
  settings::WriteStored(copy, stored);
  copy.Post();
}

// One column of `sms` (a name of this file, never typed), the database first. The column is written only while
// the stored settings are still every one as this workstation read them into smscentr, and its month the open
// one; otherwise nothing is written, the panel shows the settings as stored and the keyboard stays in field.
bool Save(program::Program& p, const char* column, const std::string& value, tv::form::Control& field) {
  if (!cards::OpenMonthWrite(p)) return false;
  MemTable& copy = p.tables.smscentr;
  settings::ReadRow read;
  bool has_row = false;
  {
    auto hold = copy.Hold();
    has_row = copy.Active() && copy.RecordCount() > 0;
    if (has_row) {
      copy.First();
      read = settings::RowAsRead(copy);
    }
  }
  sql::Query& q = p.db.PassTable;
  ResultSet stored;
  try {
    cards::WriteTurn(p, [&] {
      stored = q.Select({"select * from sms", {}});
      if (has_row ? !settings::StillAsRead(stored, read) : !stored.rows.empty())
        throw settings::ChangedElsewhere{stored};
      q.Execute({std::string("update sms set ") + column + "=?", {Value(value)}});
      stored = q.Select({"select * from sms", {}});
    });
  } catch (const cards::WriteRefused& r) {
    p.Refuse(r.what());
    return false;
  } catch (const settings::ChangedElsewhere& changed) {
    TakeStored(copy, changed.stored);
    FillFields(p);
    if (auto* edit = dynamic_cast<tv::form::Edit*>(&field)) FocusSelected(*edit);
    else FocusSwitch(static_cast<tv::form::CheckBox&>(field));
    p.Refuse(settings::kRowChangedElsewhere);
    return false;
  }
  TakeStored(copy, stored);
  return true;
}

void Edit129KeyDown(program::Program& p, int& key, char32_t& ch) {
  auto& f = p.form;
  if (key == vk::Up) {
    ConsumeKey(key, ch);
  } else if (key == vk::Enter || key == vk::Down) {
    ConsumeKey(key, ch);
    if (Save(p, "log", f.Edit129.Text(), f.Edit129)) FocusSelected(f.Edit130);
  }
}

void Edit130KeyDown(program::Program& p, int& key, char32_t& ch) {
  auto& f = p.form;
  if (key == vk::Up) {
    ConsumeKey(key, ch);
    FocusSelected(f.Edit129);
  } else if (key == vk::Enter || key == vk::Down) {
    ConsumeKey(key, ch);
    if (Save(p, "pas", f.Edit130.Text(), f.Edit130)) FocusSwitch(f.CheckBox4);
  }
}

void SwitchKeyDown(program::Program& p, size_t index, int& key, char32_t& ch) {
  auto& f = p.form;
  const auto boxes = Switches(f);
  if (key == vk::Up) {
    ConsumeKey(key, ch);
    boxes[index]->SetOpacity(kSwitchLeft);
    if (index == 0) FocusSelected(f.Edit130);
    else FocusSwitch(*boxes[index - 1]);
  } else if (key == vk::Enter || key == vk::Down) {
    ConsumeKey(key, ch);
    if (!Save(p, "st", SwitchText(f), *boxes[index])) return;
    boxes[index]->SetOpacity(kSwitchLeft);
    if (index + 1 < boxes.size()) {
      FocusSwitch(*boxes[index + 1]);
    } else {
      p.g.focus = kSmsLinkFocus;
      f.Image380.Show();
      f.Edit2.SetFocus();
    }
  }
}

// The login and the password of the fields as the panel opened; the answer is shown when it comes, and
// the panel is usable meanwhile. A gateway that cannot be asked leaves the label alone and says why.
void AskBalanceInBackground(program::Program& p, std::string log, std::string pas) {
  program::LoadingMark asking(p);
  p.threads.Start("sms balance", [&p, gateway = GatewayAddress(p.Folder()), log = std::move(log),
                                  pas = std::move(pas), asking](std::stop_token) mutable {
    std::string balance;
    std::string failure;
    try {
      balance = AskReadableBalance(gateway, log, pas);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    p.loop.Post([&p, balance, failure] {
      if (failure.empty()) p.form.Label285.SetText(kBalancePrefix + balance);
      else p.g.mes = "1Баланс не получен: " + failure;
    });
    asking.Done();
  });
}

// Every field: only while the panel holds the item's code; Esc closes the panel from any of them.
void Attach(program::Program& p, tv::form::Control& field, std::function<void(int&, char32_t&)> handler) {
  field.OnKeyDown = [&p, handler](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (p.g.focus != kSmsPanelFocus) return;
    if (key == vk::Esc) {
      if (!p.form.Image371.Visible()) return;
      ConsumeKey(key, ch);
      CloseSmsPanel(p);
      return;
    }
    handler(key, ch);
  };
}

}  // namespace

std::string SwitchText(const program::TForm1& f) {
  std::string st;
  for (const tv::form::CheckBox* box : {&f.CheckBox4, &f.CheckBox5, &f.CheckBox6, &f.CheckBox7})
    st += box->IsChecked() ? '1' : '0';
  return st;
}

void AttachSmsPanel(program::Program& p) {
  auto& f = p.form;
  Attach(p, f.Edit129, [&p](int& key, char32_t& ch) { Edit129KeyDown(p, key, ch); });
  Attach(p, f.Edit130, [&p](int& key, char32_t& ch) { Edit130KeyDown(p, key, ch); });
  const auto boxes = Switches(f);
  for (size_t i = 0; i < boxes.size(); ++i)
    Attach(p, *boxes[i], [&p, i](int& key, char32_t& ch) { SwitchKeyDown(p, i, key, ch); });
}

void ShowSmsPanel(program::Program& p) {
  auto& f = p.form;
  f.graf.Hide();  // the panel reaches over the chart's labels: the chart goes while it is up
  f.Image371.Show();
  FillFields(p);
  const SmsSettings settings = ReadSmsSettings(p.tables.smscentr);
  if (!settings.log.empty() && !settings.pas.empty()) AskBalanceInBackground(p, settings.log, settings.pas);
  FocusSelected(f.Edit129);
}

void CloseSmsPanel(program::Program& p) {
  p.form.Image371.Hide();
  p.form.Image380.Hide();
  p.form.graf.Show();
  p.form.Edit2.SetFocus();
}

}  // namespace tv::notify

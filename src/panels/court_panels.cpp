#include "panels/court_panels.h"

#include <any>
#include <charconv>
#include <optional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cards/nach.h"
#include "data/name_declension.h"
#include "dispatch/card_keys.h"
#include "panels/act_set_print.h"
#include "panels/court_defaults.h"
#include "panels/court_order.h"
#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"

namespace tv::panels {

namespace {

namespace vk = tv::form::vk;
using dispatch::FormKeySlot;
using dispatch::KeyPress;
using tv::form::Edit;
using tv::form::FocusSelected;

constexpr const char* kPreCourtItem = "613";
constexpr const char* kPreCourtPanel = "6131";
constexpr const char* kCourtItem = "614";
constexpr const char* kCourtPanel = "6141";
constexpr const char* kActItem = "615";
constexpr const char* kActPanel = "6151";

std::filesystem::path CourtFile(program::Program& p) { return p.Folder() / kCourtDefaultsFile; }

std::string AccountText(program::Program& p, const char* field) {
  MemTable& kart = p.tables.KartMemTable;
  auto hold = kart.Hold();
  return kart.FieldByName(field).AsString();
}

void Close(program::Program& p, tv::form::Image& panel, const char* item) {
  panel.Hide();
  p.g.focKart = item;
  p.form.Edit2.SetFocus();
}

void OpenPreCourt(program::Program& p) {
  program::TForm1& f = p.form;
  const std::string debt = CardDebt(p);
  f.Image303.Show();
  f.Edit106.SetText(debt);
  FocusSelected(f.Edit106);
  p.g.focKart = kPreCourtPanel;
}

// A new installation has no 1.txt until the first save: the kept fields open empty, as they do when the
// file cannot be read (then with a word to the operator).
void LoadCourtDefaults(program::Program& p) {
  program::TForm1& f = p.form;
  Edit* kept[] = {&f.Edit96, &f.Edit97, &f.Edit102, &f.Edit103};
  std::optional<CourtValues> values;
  try {
    const std::optional<std::string> text = ReadCourtDefaults(CourtFile(p));
    values = text ? SplitCourtDefaults(*text) : CourtValues{};
  } catch (const std::runtime_error& e) {
    p.g.mes = std::string("1") + e.what();
    values = CourtValues{};
  }
  if (!values) return;  // an empty file leaves the fields as they are
  for (size_t i = 0; i < std::size(kept); ++i) kept[i]->SetText((*values)[i]);
}

void OpenCourt(program::Program& p) {
  program::TForm1& f = p.form;
  f.Image302.Show();
  LoadCourtDefaults(p);
  f.Edit137.SetText(AccountText(p, "data_n"));
  FocusSelected(f.Edit96);
  p.g.focKart = kCourtPanel;
  const std::string owner = AccountText(p, "name");
  f.Edit98.SetText(data::DeclineName(owner, data::NameCase::Dative));
  f.Edit100.SetText(data::DeclineName(owner, data::NameCase::Genitive));
  f.Edit101.SetText(CardDebt(p));
}

// The next act's number as a whole number; a stored value that is none stops the panel from opening.
void OpenAct(program::Program& p, ActRepeatQuestion& question) {
  ForgetQuestion(p, question);
  program::TForm1& f = p.form;
  std::string stored;
  {
    MemTable& last = p.tables.lastMemTable;
    auto hold = last.Hold();
    if (last.Active() && !last.IsEmpty()) {
      last.First();
      stored = last.FieldByName("aktnum").AsString();
    }
  }
  long long number = 0;
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), number);
  if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size())
    throw std::runtime_error("\"" + stored + "\" не является номером акта");
  f.Edit60.SetText(std::to_string(number));
  p.g.focKart = kActPanel;
  f.Image144.Show();
  FocusSelected(f.Edit60);
}

void AddCourtBlocks(program::Program& p, dispatch::Dispatcher& d, std::shared_ptr<ActRepeatQuestion> question) {
  auto at = [&p](const char* code) { return [&p, code] { return dispatch::CardShown(p) && p.g.focKart == code; }; };
  program::TForm1& f = p.form;
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"card: Enter on 613 opens the pre-court claim", vk::Enter,
                                                   at(kPreCourtItem), [&p](KeyPress&) { OpenPreCourt(p); }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"card: Esc closes the pre-court claim", vk::Esc, at(kPreCourtPanel),
                                                   [&p, &f](KeyPress&) { Close(p, f.Image303, kPreCourtItem); }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"card: Enter on 614 opens the court application", vk::Enter,
                                                   at(kCourtItem), [&p](KeyPress&) { OpenCourt(p); }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"card: Esc closes the court application", vk::Esc, at(kCourtPanel),
                                                   [&p, &f](KeyPress&) { Close(p, f.Image302, kCourtItem); }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs,
                    {"card: Enter on 615 opens the act number", vk::Enter,
                     [&p] { return dispatch::CardKeys(p) && p.g.focKart == kActItem; },
                     [&p, question](KeyPress&) { OpenAct(p, *question); }, dispatch::Consumes::No});
}

// The court panel's moves: a field's keys lead to another field, the four kept fields saving 1.txt first
// (a save that fails leaves the keyboard where it is).
struct Step {
  int key;
  Edit* to;
  bool save;
};

void SaveCourtDefaults(program::Program& p) {
  program::TForm1& f = p.form;
  WriteCourtDefaults(CourtFile(p), {f.Edit96.Text(), f.Edit97.Text(), f.Edit102.Text(), f.Edit103.Text()});
}

void AttachSteps(program::Program& p, Edit& field, std::vector<Step> steps) {
  field.OnKeyDown = [&p, steps = std::move(steps)](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    for (const Step& s : steps) {
      if (s.key != key) continue;
      if (s.save) SaveCourtDefaults(p);
      tv::form::ConsumeKey(key, ch);
      FocusSelected(*s.to);
      return;
    }
  };
}

// The order of the job: the card's account and the panel's values as they stand now. None, with a word
// to the operator, when the sum is no positive number.
std::optional<CourtOrder> TakeOrder(program::Program& p, const char* job) {
  program::TForm1& f = p.form;
  const bool court = std::string(job) == kCourtJob;
  const std::optional<double> sum = ClaimedSum(court ? f.Edit101.Text() : f.Edit106.Text());
  if (!sum) {
    p.Refuse(kSumNotPositive);
    return std::nullopt;
  }
  CourtOrder order;
  {
    auto hold = p.tables.PERIODMemTable.Hold();
    order.month = data::SelectedPeriod(p.tables.PERIODMemTable).Text();
  }
  order.open_month = p.runner.OpenMonthSelected();
  // The account's balance and kinds as stored now, not as the card read them: another workstation may have
  // taken or cancelled a payment since.
  cards::ShowStoredCard(p);
  order.account = CardAccount(p);
  order.sum = *sum;
  if (court) {
    order.judge = f.Edit96.Text();
    order.section = f.Edit97.Text();
    order.from_debtor = f.Edit100.Text();
    order.resolution = f.Edit102.Text();
    order.attorney = f.Edit103.Text();
    order.since = f.Edit137.Text();
  }
  return order;
}

// Enter or Down on the panel's last field hands its job over with the order; a job that runs already
// keeps running and this one waits for it. A refused sum keeps the panel open on the sum.
void AttachHandOver(program::Program& p, Edit& field, tv::form::Image& panel, const char* item, const char* job,
                    Edit* up, Edit& sum_field) {
  field.OnKeyDown = [&p, &panel, item, job, up, &sum_field](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (key == vk::Up && up) {
      tv::form::ConsumeKey(key, ch);
      FocusSelected(*up);
    } else if (key == vk::Enter || key == vk::Down) {
      tv::form::ConsumeKey(key, ch);
      std::optional<CourtOrder> order = TakeOrder(p, job);
      if (!order) {
        FocusSelected(sum_field);
        return;
      }
      p.jobs.HandOver(job, std::any(std::move(*order)));
      Close(p, panel, item);
    }
  };
}

void AttachCourtFields(program::Program& p, std::shared_ptr<ActRepeatQuestion> question) {
  program::TForm1& f = p.form;
  AttachSteps(p, f.Edit96, {{vk::Down, &f.Edit97, true}, {vk::Enter, &f.Edit97, true}});
  AttachSteps(p, f.Edit97,
              {{vk::Up, &f.Edit96, false}, {vk::Down, &f.Edit98, true}, {vk::Enter, &f.Edit101, true},
               {vk::Right, &f.Edit101, true}});
  AttachSteps(p, f.Edit101,
              {{vk::Up, &f.Edit96, false}, {vk::Down, &f.Edit98, false}, {vk::Enter, &f.Edit98, false},
               {vk::Left, &f.Edit97, false}});
  AttachSteps(p, f.Edit98, {{vk::Up, &f.Edit97, false}, {vk::Down, &f.Edit100, false}, {vk::Enter, &f.Edit100, false}});
  AttachSteps(p, f.Edit100,
              {{vk::Up, &f.Edit98, false}, {vk::Down, &f.Edit102, false}, {vk::Enter, &f.Edit102, false}});
  AttachSteps(p, f.Edit102, {{vk::Up, &f.Edit100, false}, {vk::Down, &f.Edit103, true}, {vk::Enter, &f.Edit103, true}});
  AttachSteps(p, f.Edit103, {{vk::Up, &f.Edit102, false}, {vk::Down, &f.Edit137, true}, {vk::Enter, &f.Edit137, true}});
  AttachHandOver(p, f.Edit137, f.Image302, kCourtItem, kCourtJob, &f.Edit103, f.Edit101);
  AttachHandOver(p, f.Edit106, f.Image303, kPreCourtItem, kPreCourtJob, nullptr, f.Edit106);
  // Enter prints the act and invoice set and closes the panel; a refused set keeps it open. Esc closes it.
  // A repeat of a number given before is asked about, and Enter straight after prints it; any other key
  // takes the question back, off the screen with it.
  f.Edit60.OnKeyDown = [&p, &f, question](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (key != vk::Enter) ForgetQuestion(p, *question);
    if (key != vk::Esc && key != vk::Enter) return;
    const bool print = key == vk::Enter;
    tv::form::ConsumeKey(key, ch);
    if (print && !PrintActSet(p, *question)) return;
    Close(p, f.Image144, kActItem);
  };
}

}  // namespace

std::string CardDebt(program::Program& p) {
  MemTable& balances = p.tables.saldoMemTable;
  auto hold = balances.Hold();
  double debt = 0;
  if (balances.Active())
    for (balances.First(); !balances.Eof(); balances.Next()) debt += balances.FieldByName("summa").AsFloat();
  return os::FormatFloat("0.00", debt);
}

void AttachCourtPanels(program::Program& p, dispatch::Dispatcher& keys) {
  // Shared by the panel's opening and its field; the handlers keep it.
  const auto question = std::make_shared<ActRepeatQuestion>();
  AddCourtBlocks(p, keys, question);
  AttachCourtFields(p, question);
}

}  // namespace tv::panels

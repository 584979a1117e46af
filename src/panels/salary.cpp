/*
 * Reads the salary panel's five rule fields as numbers. A rule that is no number, or a collection
 * bonus of 0, is refused. Otherwise the rules, the selected month, a footnote built from the
 * captions and a signature line go into a SalaryOrder handed to job 9. AttachSalaryPanel chains
 * the rule fields by Enter, Down and Up through to the month field. Choosing a month there sets
 * the focus code to the run command, and Enter runs only while that code holds and Edit2 is empty.
 */
#include "panels/salary.h"

#include <any>
#include <array>

#include "cards/field_keys.h"
#include "data/selected_month.h"
#include "panels/period_field.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"
#include "platform/value/value.h"
#include "program/menu_codes.h"

namespace tv::panels {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

// The focus code set while a refused rule is corrected; the run key's condition needs
// menu::kSalaryRun and so no longer holds.
constexpr const char* kSalaryFields = "431";
constexpr const char* kSignatureLine = " ______________ ";

}  // namespace

std::optional<SalaryRuleError> ParseSalaryRules(const SalaryTexts& t, SalaryRules& rules) {
  // The array's order is the rule index that SalaryRuleError reports and that Run's field array is
  // indexed by: 0 readings, 1 collection, 2 percent, 3 salary, 4 connections.
  const std::array<std::pair<const std::string*, double*>, 5> fields = {
      std::pair{&t.readings, &rules.readings},
      {&t.collection, &rules.collection},
      {&t.percent, &rules.percent},
      {&t.salary, &rules.salary},
      {&t.connections, &rules.connections}};
  // Stops at the first rule that is no number: the rules before it are already written into
  // `rules`, the later ones keep the values they had.
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::optional<double> number = ParseDecimal(*fields[i].first);
    if (!number) return SalaryRuleError{static_cast<int>(i), "Условие доплаты не число: \"" + *fields[i].first + "\""};
    *fields[i].second = *number;
  }
  // Tested only after all five parsed, so a non-number anywhere is reported before a zero
  // collection; index 1 puts the keyboard back in Edit91.
  if (rules.collection == 0)
    return SalaryRuleError{1, "Доплата за обход по сбору денежных средств не может быть равна 0"};
  return std::nullopt;
}

std::string SalaryFootnote(const SalaryCaptions& c, const SalaryTexts& t) {
  // The percent and salary captions follow their texts, the others come before them; heading "H",
  // readings caption "R" with text "5" begins "H R 5, ".
  return c.heading + " " + c.readings + " " + t.readings + ", " + c.collection + " " + t.collection + ", " + t.percent +
         " " + c.percent + ", " + t.salary + " " + c.salary + ", " + c.connections + " " + t.connections + ". ";
}

namespace {

using cards::FieldAction;
using cards::FocusTo;

// Enter or Down in the month field: the typed month selected, then the run command highlighted.
void ChoosePeriod(program::Program& p) {
  auto& f = p.form;
  // When SetPeriod does not accept the typed month, the message is set and the focus code and
  // keyboard stay where they were.
  if (!SetPeriod(p, f.Edit95, PeriodField::Individuals)) {
    p.g.mes = kWrongPeriod;
    return;
  }
  // This focus code is what the Enter block registered in AttachSalaryPanel waits for.
  p.g.focus = menu::kSalaryRun;
  f.Image286.Show();
  f.Edit2.SetFocus();
}

void Run(program::Program& p) {
  auto& f = p.form;
  // Same order as SalaryTexts' members, and so as the indices ParseSalaryRules reports.
  const SalaryTexts texts{f.Edit94.Text(), f.Edit91.Text(), f.Edit92.Text(), f.Edit93.Text(), f.Edit99.Text()};
  SalaryOrder order;
  if (const auto error = ParseSalaryRules(texts, order.rules)) {
    p.Refuse(error->message);
    tv::form::Edit* fields[] = {&f.Edit94, &f.Edit91, &f.Edit92, &f.Edit93, &f.Edit99};
    p.g.focus = kSalaryFields;
    f.Image286.Hide();
    tv::form::FocusSelected(*fields[error->rule]);
    return;
  }
  {
    // The period table is held only for reading the selected month; the hold ends with this block,
    // before the rest of the order is built.
    auto hold = p.tables.PERIODMemTable.Hold();
    order.month = data::SelectedPeriod(p.tables.PERIODMemTable).Text();
  }
  order.percent_text = texts.percent;
  order.footnote = SalaryFootnote(
      {f.Label213.Text(), f.Label212.Text(), f.Label209.Text(), f.Label210.Text(), f.Label211.Text(), f.Label220.Text()},
      texts);
  // The operator's position, the signature line, the name and today's date in dd.mm.yyyy.
  order.signature = p.g.polzovateld.Get() + kSignatureLine + p.g.polzovatel.Get() + " " +
                    os::FormatDateTime("dd.mm.yyyy", os::Today());
  // The order is moved into std::any; the receiver of kSalaryJob has to take it out as a
  // SalaryOrder.
  p.jobs.HandOver(kSalaryJob, std::any(std::move(order)));
}

}  // namespace

void AttachSalaryPanel(program::Program& p, dispatch::Dispatcher& keys) {
  auto& f = p.form;
  using cards::AttachFieldKeys;
  AttachFieldKeys(f.Edit94, {.down = FocusTo(f.Edit91), .enter = FocusTo(f.Edit91)});
  AttachFieldKeys(f.Edit91, {.down = FocusTo(f.Edit92), .up = FocusTo(f.Edit94), .enter = FocusTo(f.Edit92)});
  AttachFieldKeys(f.Edit92, {.down = FocusTo(f.Edit93), .up = FocusTo(f.Edit91), .enter = FocusTo(f.Edit93)});
  AttachFieldKeys(f.Edit93, {.down = FocusTo(f.Edit99), .up = FocusTo(f.Edit92), .enter = FocusTo(f.Edit99)});
  AttachFieldKeys(f.Edit99, {.down = FocusTo(f.Edit95), .up = FocusTo(f.Edit93), .enter = FocusTo(f.Edit95)});
  // Down and Enter in the month field both choose the period; Up goes back to Edit99.
  const FieldAction period = [&p] { ChoosePeriod(p); };
  AttachFieldKeys(f.Edit95, {.down = period, .up = FocusTo(f.Edit99), .enter = period});
  // The run fires only when the focus code is at the run command and Edit2 is empty.
  keys.form_blocks.Add(dispatch::FormKeySlot::ServiceAndSettingsPanels,
                       {"salary: Enter on the run command hands over job 9", vk::Enter,
                        [&p] { return p.g.focus == menu::kSalaryRun && p.form.Edit2.Text().empty(); },
                        [&p](dispatch::KeyPress&) { Run(p); }});
}

}  // namespace tv::panels

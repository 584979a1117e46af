// Service item "49": the receipt-blanks panel, its two number fields and its print command.

#include "dispatch/receipt_blanks.h"

#include <any>
#include <charconv>

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "platform/text/text.h"
#include "program/connection_settings.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;
using tv::form::FocusSelected;

namespace {

// State code while a number field holds the keyboard; kPrint replaces it once the print command is
// chosen, and Esc closes the panel under either.
constexpr char kFields[] = "491";
constexpr char kPrint[] = "492";
constexpr char kUnreadableNumbers[] = "1Номера бланков квитанций в conn.txt не являются числами.";

// Parses the trimmed text as one whole number: " 12 " gives 12, while "12a", "+12", an empty text
// or a value past int64 give nullopt.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  const std::string_view t = tv::text::Trim(text);
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return n;
}

void Open(program::Program& p) {
  auto& f = p.form;
  p.g.focus = kFields;
  // With fewer than four lines in conn.txt, both blank lines are set to "0", so the panel proposes
  // 0 and 0.
  if (p.parconn.LineCount() < 4) {
    p.parconn.SetLine(data::ConnFile::kFirstBlank, "0");
    p.parconn.SetLine(data::ConnFile::kLastBlank, "0");
  }
  const std::string first = p.parconn.Line(data::ConnFile::kFirstBlank);
  const std::string last = p.parconn.Line(data::ConnFile::kLastBlank);
  // When either line cannot be parsed, the fields keep whatever text they held.
  if (auto batch = NextBlankBatch(first, last)) {
    f.Edit146.SetText(std::to_string(batch->first));
    f.Edit147.SetText(std::to_string(batch->second));
  } else if (!first.empty() && !last.empty()) {
    // The panel still opens, so that the numbers typed now replace what no one can read.
    p.g.mes = kUnreadableNumbers;
  }
  f.graf.Hide();  // the panel reaches over the chart's labels
  f.Image408.Show();
  FocusSelected(f.Edit146);
}

// The numbers reach conn.txt before the job is handed over; a file that cannot be written stops here, and
// numbers that make no range are refused with the command still chosen.
void Print(program::Program& p) {
  auto& f = p.form;
  std::string refusal;
  const std::optional<BlankRange> range = ReadBlankRange(f.Edit146.Text(), f.Edit147.Text(), refusal);
  if (!range) {
    p.Refuse(refusal);
    return;
  }
  // A copy is changed and saved first, so p.parconn takes the new lines only after Save returns.
  data::ConnFile lines = p.parconn;
  // The raw field texts are stored. An empty field reads as 0 for the job but stores an empty
  // line, and the next Open then proposes nothing and reports nothing.
  lines.SetLine(data::ConnFile::kFirstBlank, f.Edit146.Text());
  lines.SetLine(data::ConnFile::kLastBlank, f.Edit147.Text());
  lines.Save(program::ConnFilePath(p));
  p.parconn = std::move(lines);
  // The code returns to the menu item before the hand-over, so the print command no longer answers
  // Enter.
  p.g.focus = menu::kReceiptBlanks;
  f.Image408.Hide();
  f.Image413.Hide();
  f.graf.Show();
  p.jobs.HandOver(kBlanksJob, std::any(*range));
}

// Leaves the panel without storing the field texts, whichever of the two codes was current.
void Close(program::Program& p) {
  p.form.Image408.Hide();
  p.form.Image413.Hide();
  p.form.graf.Show();
  p.g.focus = menu::kReceiptBlanks;
  p.form.Edit2.SetFocus();
}

// The number fields walk down to the print command and back.
void AttachFields(program::Program& p) {
  auto& f = p.form;
  f.Edit146.OnKeyDown = [&f](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (key == vk::Enter || key == vk::Down) {
      tv::form::ConsumeKey(key, ch);
      FocusSelected(f.Edit147);
    }
  };
  // Up steps back to the first field; Enter or Down on the second chooses the print command and
  // hands the keyboard to the message line.
  f.Edit147.OnKeyDown = [&p, &f](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    if (key == vk::Up) {
      tv::form::ConsumeKey(key, ch);
      FocusSelected(f.Edit146);
    } else if (key == vk::Enter || key == vk::Down) {
      tv::form::ConsumeKey(key, ch);
      f.Image413.Show();
      p.g.focus = kPrint;
      // With the keyboard on Edit2, the next Enter, Up or Esc reaches the blocks keyed on kPrint.
      f.Edit2.SetFocus();
    }
  };
}

}  // namespace

std::optional<std::pair<std::int64_t, std::int64_t>> NextBlankBatch(const std::string& first, const std::string& last) {
  const auto from = WholeNumber(first);
  const auto to = WholeNumber(last);
  if (!from || !to) return std::nullopt;
  // The batch keeps the stored size and starts at the stored upper number: "100" and "150" give
  // 150 and 200.
  return std::pair{*to, 2 * *to - *from};
}

std::optional<BlankRange> ReadBlankRange(const std::string& first, const std::string& last, std::string& refusal) {
  auto number = [](const std::string& text) {
    // Blank or whitespace-only text counts as 0; other text must parse whole.
    return tv::text::Trim(text).empty() ? std::optional<std::int64_t>(0) : WholeNumber(text);
  };
  const auto from = number(first), to = number(last);
  // "" and "20" give 0 to 20; a "-1" in either field is refused; "30" with "20" fails the order
  // check below.
  if (!from || !to || *from < 0 || *to < 0) {
    refusal = "Номера бланков должны быть целыми числами не меньше 0";
    return std::nullopt;
  }
  if (*from > *to) {
    refusal = "Номер \"до\" меньше номера \"от\"";
    return std::nullopt;
  }
  return BlankRange{*from, *to};
}

void AddReceiptBlanks(Dispatcher& d, program::Program& p) {
  // Enter and Up blocks act only on an empty message line; Esc closes the panel whatever the line
  // holds.
  auto line_empty = [&p] { return p.form.Edit2.Text().empty(); };
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"receipt blanks: Enter opens the panel", vk::Enter,
                     [&p, line_empty] { return p.g.focus == menu::kReceiptBlanks && line_empty(); },
                     [&p](KeyPress&) { Open(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"receipt blanks: Enter stores the numbers and hands over job 42", vk::Enter,
                     [&p, line_empty] { return p.g.focus == kPrint && line_empty(); }, [&p](KeyPress&) { Print(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"receipt blanks: Up returns to the last field", vk::Up,
                     [&p, line_empty] { return p.g.focus == kPrint && line_empty(); },
                     [&p](KeyPress&) {
                       p.g.focus = kFields;
                       FocusSelected(p.form.Edit147);
                       p.form.Image413.Hide();
                     }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"receipt blanks: Esc closes the panel", vk::Esc,
                     [&p] { return p.g.focus == kFields || p.g.focus == kPrint; }, [&p](KeyPress&) { Close(p); }});
  AttachFields(p);
}

}  // namespace tv::dispatch

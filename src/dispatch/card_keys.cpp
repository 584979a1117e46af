/*
 * Answers the card's key blocks from the shared focus codes. CardShown reads focus, and CardKeys
 * adds the empty-message-line test. CommandHighlight maps a focKart code to its image. MoveCommand
 * hides the old code's image, shows the new one's and stores the new code. PrintColumnTarget jumps
 * between the print menu's columns by adding or subtracting five from the last digit.
 */
#include "dispatch/card_keys.h"

#include <map>

#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

bool CardShown(program::Program& p) { return p.g.focus == "112" || p.g.focus == "122"; }

bool CardKeys(program::Program& p) { return CardShown(p) && p.form.Edit2.Text().empty(); }

tv::form::Image* CommandHighlight(program::TForm1& f, const std::string& code) {
  const std::map<std::string, tv::form::Image*> highlights = {
      {"111", &f.Image61},  {"112", &f.Image63},  {"113", &f.Image65},  {"311", &f.Image81},  {"312", &f.Image83},
      {"313", &f.Image85},  {"511", &f.Image96},  {"512", &f.Image99},  {"610", &f.Image128}, {"611", &f.Image134},
      {"612", &f.Image136}, {"613", &f.Image138}, {"614", &f.Image140}, {"615", &f.Image130}, {"616", &f.Image124},
      {"617", &f.Image126}, {"618", &f.Image132}, {"619", &f.Image142}};
  const auto it = highlights.find(code);
  return it == highlights.end() ? nullptr : it->second;
}

void MoveCommand(program::Program& p, const std::string& from, const std::string& to) {
  if (tv::form::Image* old = CommandHighlight(p.form, from)) old->Hide();
  // Either code may have no highlight, for example a menu item such as "6"; focKart is set to `to`
  // all the same.
  if (tv::form::Image* now = CommandHighlight(p.form, to)) now->Show();
  p.g.focKart = to;
}

std::string PrintColumnTarget(const std::string& code, int key) {
  if (code.size() != 3 || code.compare(0, 2, "61") != 0) return {};
  const char d = code[2];
  // Example: Right on "614" gives '4' + 5, so "619", and Left on "615" gives "610". Right on "615"
  // returns empty, because '5' is already in the right column.
  if (key == vk::Right && d >= '0' && d <= '4') return std::string("61") + static_cast<char>(d + 5);
  if (key == vk::Left && d >= '5' && d <= '9') return std::string("61") + static_cast<char>(d - 5);
  return {};
}

}  // namespace tv::dispatch

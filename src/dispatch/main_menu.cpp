// The main menu of the main screen and the mark that the main screen has loaded.

#include <string>

#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

struct MainStep {
  const char* from;
  const char* to;
};

// None of these blocks consumes the key, so Down runs from the bottom item upwards and Up from the top item
// downwards: a block never meets the item that an earlier block of the same press has just reached.
constexpr MainStep kDown[] = {{"4", "5"}, {"3", "4"}, {"2", "3"}, {"1", "2"}};
constexpr MainStep kUp[] = {{"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "4"}};

}  // namespace

void AddMainScreenLoaded(Dispatcher& d, program::Program& p) {
  auto faded_in = [&p] { return p.g.grafff == "2"; };
  auto loaded = [&p](KeyPress&) { p.g.PlotGrid1P = "11"; };
  d.form_blocks.Add(FormKeySlot::MainScreenLoaded,
                    {"main screen loaded: Enter", vk::Enter, faded_in, loaded, Consumes::No});
  d.form_blocks.Add(FormKeySlot::MainScreenLoaded,
                    {"main screen loaded: Esc", vk::Esc, faded_in, loaded, Consumes::No});
}

void AddMainMenu(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  auto add_steps = [&](const char* key_name, int key, const auto& steps) {
    for (const MainStep& s : steps) {
      d.form_blocks.Add(FormKeySlot::MainMenu, {std::string("main menu: ") + key_name + " " + s.from + " to " + s.to,
                                                key, [&p, s] { return p.g.focus == s.from; },
                                                [m, s](KeyPress&) { m->main.Move(s.from, s.to); }, Consumes::No});
    }
  };
  add_steps("Down", vk::Down, kDown);
  add_steps("Up", vk::Up, kUp);
  // "6" is never set, but the program has always closed on it too.
  d.form_blocks.Add(FormKeySlot::MainMenu, {"main menu: Esc closes the program", vk::Esc,
                                            [&p] {
                                              const std::string f = p.g.focus;
                                              return f.size() == 1 && f[0] >= '1' && f[0] <= '6';
                                            },
                                            [&p](KeyPress&) { p.form.Close(); }, Consumes::No});
}

}  // namespace tv::dispatch

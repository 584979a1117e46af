#include "program/lost_connection.h"

#include <string>

#include "program/connection_panel.h"
#include "program/program.h"

namespace tv::program {
namespace {

constexpr int Index(LostConnectionNotices::Link link) { return link == LostConnectionNotices::Link::Main ? 0 : 1; }

}  // namespace

bool NamesLostConnection(std::string_view text) { return text.find(kNoConnection) != std::string_view::npos; }

bool LostConnectionNotices::Quiet(Link link) const {
  if (!(p_.g.PlotGrid1P == kMainScreenLoaded)) return true;
  return link == Link::Main && p_.g.focus == kSettingsConnectionFocus;
}

std::uint64_t LostConnectionNotices::Generation(Link link) const {
  return (link == Link::Main ? p_.db.DataConnection : p_.db.SMSCON).Generation();
}

void LostConnectionNotices::TellOnce(Link link) {
  if (Quiet(link)) return;
  // Read before the lock: the handler that calls this holds the connection's own lock.
  const std::uint64_t generation = Generation(link);
  {
    std::lock_guard lock(mutex_);
    std::uint64_t& told = told_generation_[Index(link)];
    if (told == generation) return;
    told = generation;
  }
  if (link == Link::Main) p_.Speak(kNoConnection);
  p_.g.mes = "1" + std::string(kNoConnection) + " ";
}

void LostConnectionNotices::MarkTold(Link link) {
  const std::uint64_t generation = Generation(link);
  std::lock_guard lock(mutex_);
  told_generation_[Index(link)] = generation;
}

namespace {

// The action running on this thread (a key press on the event thread, a job on the worker's), with the
// notices that run it: two programs of one process (tests' workstations) share the driving thread.
struct Action {
  const LostConnectionNotices* owner;
  bool lost[2] = {false, false};
  bool told = false;
};
thread_local Action* running = nullptr;

}  // namespace

void LostConnectionNotices::Lost(Link link) {
  if (running != nullptr && running->owner == this) {
    running->lost[Index(link)] = true;
    return;
  }
  TellOnce(link);
}

bool LostConnectionNotices::MayTell(std::string_view text) {
  if (running == nullptr || running->owner != this || !NamesLostConnection(text)) return true;
  if (running->told) return false;
  running->told = true;
  return true;
}

void LostConnectionNotices::RunAction(const std::function<void()>& press) {
  // An action that another one's handler runs (a key passed on) belongs to the outer one.
  if (running != nullptr && running->owner == this) return press();
  Action action{this};
  Action* const outer = running;
  running = &action;
  struct End {
    Action* outer;
    ~End() { running = outer; }
  } end{outer};
  press();
  running = outer;
  // One notice per action: its own words, else the plain notice of the first link it lost (the main
  // database's); the other link's loss counts as told with it.
  bool told = action.told;
  for (Link link : {Link::Main, Link::Messages}) {
    if (!action.lost[Index(link)]) continue;
    if (told) {
      MarkTold(link);
    } else {
      TellOnce(link);
      told = true;
    }
  }
}

void AttachLostConnectionNotices(Program& p) {
  p.db.DataConnection.SetConnectionLostHandler([&p](const std::string&) { p.lost.Lost(LostConnectionNotices::Link::Main); });
  p.db.SMSCON.SetConnectionLostHandler([&p](const std::string&) { p.lost.Lost(LostConnectionNotices::Link::Messages); });
  p.form.KeyAction = [&p](const std::function<void()>& press) { p.lost.RunAction(press); };
}

}  // namespace tv::program

#pragma once
// The notices of a lost connection: the main database's is spoken and shown, the message database's only
// shown. Both keep quiet until the main screen has been loaded (PlotGrid1P "11") and the main one also
// while the settings menu reconnects (focus "57"). The next statement attaches anew (see sql::Connection).
//
// Every statement that finds the server gone reports it, and one action (a key press, a job) may run many
// statements: the operator is told once per action, in the words of what was not done when the action says
// them itself (a refusal naming the lost connection), else in the plain notice once the action has ended. A
// loss seen outside an action (a thread's refresh) is told once until that connection has been made again,
// however often it is seen meanwhile.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "data/db_error_text.h"

namespace tv::program {

class Program;

using data::kNoConnection;
// PlotGrid1P once the main screen has been loaded.
inline constexpr std::string_view kMainScreenLoaded = "11";

// Whether a text for the operator speaks of the lost connection.
bool NamesLostConnection(std::string_view text);

class LostConnectionNotices {
 public:
  enum class Link { Main, Messages };

  explicit LostConnectionNotices(Program& program) : p_(program) {}

  // One action on the calling thread (a key press on the event thread, a job on the worker's).
  void RunAction(const std::function<void()>& press);
  // Before a notice for the operator is told: false for a second notice of the lost connection within the
  // calling thread's action (it is not told).
  bool MayTell(std::string_view text);
  // Any thread: a statement on that link found the connection gone.
  void Lost(Link link);

 private:
  bool Quiet(Link link) const;
  std::uint64_t Generation(Link link) const;
  // The plain notice, unless the link's loss was told since its last attachment.
  void TellOnce(Link link);
  void MarkTold(Link link);

  Program& p_;
  std::mutex mutex_;
  // The attachment count of each link when its loss was last told; a new attachment makes it tellable again.
  std::uint64_t told_generation_[2] = {UINT64_MAX, UINT64_MAX};
};

// Gives DataConnection and SMSCON their handlers and takes each key press as one action.
void AttachLostConnectionNotices(Program& program);

}  // namespace tv::program

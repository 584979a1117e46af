#pragma once
// The notices of a lost connection: the main database's is spoken and shown, the message database's only
// shown. Both keep quiet until the main screen has been loaded (PlotGrid1P "11") and the main one also
// while the settings menu reconnects (focus "57"). The next statement attaches anew (see sql::Connection).
//
// Every statement that finds the server gone reports it, and one key press may run many statements: the
// operator is told once per key press, in the words of what was not done when the press says them itself
// (a refusal naming the lost connection), else in the plain notice once the press has ended. A loss seen
// outside a key press (a thread's refresh, the worker) is told once until that connection has been made
// again, however often it is seen meanwhile.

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

  // Event thread: one key press, told as one action.
  void RunAction(const std::function<void()>& press);
  // Event thread, before a notice for the operator is told: false for a second notice of the lost connection
  // within one key press (it is not told).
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
  // Event thread only: the key press running, the links it lost, whether it told the loss itself.
  bool in_action_ = false;
  bool lost_in_action_[2] = {false, false};
  bool told_in_action_ = false;
};

// Gives DataConnection and SMSCON their handlers and takes each key press as one action.
void AttachLostConnectionNotices(Program& program);

}  // namespace tv::program

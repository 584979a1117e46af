#include "view/terminate_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/form/form.h"

namespace tv::view {
namespace {

int g_write_end = -1;

void OnTerminate(int) {
  const char byte = 1;
  // Only async-signal-safe work here; a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = write(g_write_end, &byte, 1);
}

class TerminateNotifier : public QSocketNotifier {
 public:
  TerminateNotifier(int read_end, int write_end, tv::form::Form& form, std::function<void()> after)
      : QSocketNotifier(read_end, QSocketNotifier::Read), read_end_(read_end), write_end_(write_end) {
    connect(this, &QSocketNotifier::activated, this, [this, &form, after = std::move(after)] {
      char buf[16];
      while (read(read_end_, buf, sizeof buf) > 0) {
      }
      form.Close();
      if (after) after();
    });
    struct sigaction action {};
    action.sa_handler = &OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previous_);
  }
  ~TerminateNotifier() override {
    sigaction(SIGTERM, &previous_, nullptr);
    g_write_end = -1;
    close(read_end_);
    close(write_end_);
  }
  TerminateNotifier(const TerminateNotifier&) = delete;
  TerminateNotifier& operator=(const TerminateNotifier&) = delete;

 private:
  int read_end_;
  int write_end_;
  struct sigaction previous_ {};
};

}  // namespace

std::unique_ptr<QObject> CloseOnTerminate(tv::form::Form& form, std::function<void()> after) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  g_write_end = fds[1];
  return std::make_unique<TerminateNotifier>(fds[0], fds[1], form, std::move(after));
}

}  // namespace tv::view

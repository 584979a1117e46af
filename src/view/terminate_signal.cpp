/*
 * Reads SIGTERM, SIGHUP and SIGINT from a non-blocking signalfd watched by a QSocketNotifier,
 * which closes the form and then runs the caller's callback on the Qt thread. HoldTerminateSignal
 * has to run before the signals can arrive, since an unblocked signal takes its own action instead
 * of reaching the signalfd.
 */
#include "view/terminate_signal.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/form/form.h"

namespace tv::view {
namespace {

sigset_t TerminateSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, signal);
  return set;
}

class TerminateNotifier : public QSocketNotifier {
 public:
  TerminateNotifier(int fd, tv::form::Form& form, std::function<void()> after)
      : QSocketNotifier(fd, QSocketNotifier::Read), fd_(fd) {
    connect(this, &QSocketNotifier::activated, this, [this, &form, after = std::move(after)] {
      signalfd_siginfo info;
      // Reads every pending record, so the descriptor is left empty and the notifier does not fire
      // again for the same signals.
      while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      }
      form.Close();
      if (after) after();
    });
  }
  // The notifier owns the descriptor, hence the close here and the deleted copies.
  ~TerminateNotifier() override { close(fd_); }
  TerminateNotifier(const TerminateNotifier&) = delete;
  TerminateNotifier& operator=(const TerminateNotifier&) = delete;

 private:
  int fd_;
};

}  // namespace

void HoldTerminateSignal() {
  const sigset_t set = TerminateSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::unique_ptr<QObject> CloseOnTerminate(tv::form::Form& form, std::function<void()> after) {
  const sigset_t set = TerminateSet();
  const int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  // Returns null when signalfd fails, and then no notifier watches the signals.
  if (fd < 0) return nullptr;
  return std::make_unique<TerminateNotifier>(fd, form, std::move(after));
}

}  // namespace tv::view

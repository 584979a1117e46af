#include "platform/print/print_pipeline.h"

#include <algorithm>
#include <exception>

namespace tv::print {

namespace {

constexpr int kMostJobsHeld = 8;

}  // namespace

int PrintPipeline::Ahead() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostJobsHeld);
}

PrintPipeline::PrintPipeline(TextPrinter& printer, int ahead, std::function<void(size_t)> sent)
    : printer_(printer), ahead_(static_cast<size_t>(std::max(1, ahead))), sent_(std::move(sent)) {
  sender_ = std::thread([this] { SendInOrder(); });
}

PrintPipeline::~PrintPipeline() { Finish(); }

bool PrintPipeline::Add(TextJob job, std::string title) {
  std::unique_lock lock(mutex_);
  // The first job is drawn alone, with the machine to itself, so that the printer can start as early as
  // it can; the others are drawn side by side once it is out.
  changed_.wait(lock, [this] { return failure_ || waiting_.size() < (first_out_ ? ahead_ : 1); });
  if (failure_ || closed_) return false;
  waiting_.push_back(std::async(std::launch::async, [this, job = std::move(job), title = std::move(title)]() mutable {
    return printer_.Prepare(std::move(job), std::move(title));
  }));
  changed_.notify_all();
  return true;
}

std::optional<PrintPipeline::Failure> PrintPipeline::Finish() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  if (sender_.joinable()) sender_.join();
  std::lock_guard lock(mutex_);
  return failure_;
}

void PrintPipeline::SendInOrder() {
  for (size_t n = 0;; ++n) {
    std::future<std::unique_ptr<TextPrinter::Prepared>> next;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      next = std::move(waiting_.front());
    }
    std::optional<std::string> error;
    try {
      std::unique_ptr<TextPrinter::Prepared> job = next.get();
      printer_.Send(*job);
    } catch (const std::exception& e) {
      error = e.what();
    }
    std::deque<std::future<std::unique_ptr<TextPrinter::Prepared>>> dropped;
    {
      std::lock_guard lock(mutex_);
      waiting_.pop_front();
      if (error) {
        failure_ = Failure{n, *error};
        dropped.swap(waiting_);
      }
      changed_.notify_all();
    }
    // The jobs after a failure are still being drawn: they are waited for here, outside the lock, and
    // thrown away.
    if (error) return;
    {
      std::lock_guard lock(mutex_);
      first_out_ = true;
      changed_.notify_all();
    }
    if (sent_) sent_(n);
  }
}

}  // namespace tv::print

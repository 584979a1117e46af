#pragma once
// The print jobs of a long run, handed over one after another: each is prepared (its pages drawn) on a
// thread of its own while earlier ones are still being drawn or sent, and they reach the printer in the
// order handed over. The first job that cannot be prepared or is refused stops the run: no later job is
// sent, and the caller learns it from Add so that it stops making jobs.
//
//   print::PrintPipeline jobs(printer, print::PrintPipeline::Ahead(), [](size_t sent) { ... });
//   while (...) if (!jobs.Add(std::move(job), title)) break;
//   if (auto failed = jobs.Finish()) ... failed->job, failed->error ...

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/print/text_printer.h"

namespace tv::print {

class PrintPipeline {
 public:
  // How many jobs the pipeline holds at once (drawn or being sent): one per core of the machine, since
  // making a job costs little beside drawing it, and no more than a few, since each holds its pages.
  static int Ahead();

  // sent(n) is told on the pipeline's own thread after the job numbered n (0-based) was accepted.
  PrintPipeline(TextPrinter& printer, int ahead, std::function<void(size_t)> sent = {});
  // Waits for the jobs handed over, as Finish does.
  ~PrintPipeline();
  PrintPipeline(const PrintPipeline&) = delete;
  PrintPipeline& operator=(const PrintPipeline&) = delete;

  // Hands a job over; waits while the pipeline holds `ahead` jobs already, or, until the first job is
  // out, any job. False once the run has stopped (the
  // job is then dropped).
  bool Add(TextJob job, std::string title);

  struct Failure {
    size_t job;         // the job that was not printed (0-based)
    std::string error;  // why, for the operator
  };
  // Waits until every job handed over is sent or the run has stopped; says where it stopped.
  std::optional<Failure> Finish();

 private:
  void SendInOrder();

  TextPrinter& printer_;
  const size_t ahead_;
  std::function<void(size_t)> sent_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::future<std::unique_ptr<TextPrinter::Prepared>>> waiting_;
  bool first_out_ = false;  // the first job was accepted
  bool closed_ = false;
  std::optional<Failure> failure_;
  std::thread sender_;
};

}  // namespace tv::print

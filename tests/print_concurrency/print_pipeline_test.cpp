// The print pipeline of long runs: jobs drawn side by side reach the printer in the order handed over,
// the first job is drawn alone, and the first job that cannot be drawn or is refused stops the run.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/print/print_error.h"
#include "platform/print/print_pipeline.h"

namespace tv::print {
namespace {

using namespace std::chrono_literals;

// A printer that keeps the titles it was sent. Jobs are named by their number; `drawn_last_first` makes
// jobs 1..3 finish drawing in reverse order (each waits for those after it), which only ends if they are
// drawn at once.
class OrderPrinter : public TextPrinter {
 public:
  struct Held : Prepared {
    std::string title;
  };
  void Print(const TextJob&, const std::string& title) override { sent.push_back(title); }
  std::unique_ptr<Prepared> Prepare(TextJob, std::string title) const override {
    const int n = std::stoi(title);
    std::unique_lock lock(mutex_);
    ++drawing_;
    if (sent.empty()) max_drawing_before_first = std::max(max_drawing_before_first, drawing_);
    if (drawn_last_first && n >= 1 && n <= 3) {
      const bool ended = changed_.wait_for(lock, 20s, [&] {
        for (int later = n + 1; later <= 3; ++later)
          if (!drawn_.count(later)) return false;
        return true;
      });
      if (!ended) waited_out = true;
    }
    drawn_.insert(n);
    --drawing_;
    changed_.notify_all();
    if (n == fail_drawing) throw PrintError("Шрифт не найден");
    auto held = std::make_unique<Held>();
    held->title = title;
    return held;
  }
  void Send(Prepared& job) override {
    const std::string& title = static_cast<Held&>(job).title;
    if (std::stoi(title) == refuse) throw PrintError("Принтер не принял задание");
    std::lock_guard lock(mutex_);
    sent.push_back(title);
  }

  bool drawn_last_first = false;
  int fail_drawing = -1, refuse = -1;
  std::vector<std::string> sent;
  mutable int max_drawing_before_first = 0;
  mutable bool waited_out = false;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable int drawing_ = 0;
  mutable std::set<int> drawn_;
};

TEST(PrintPipeline, JobsDrawnSideBySideArePrintedInTheirOrderAndTheFirstIsDrawnAlone) {
  OrderPrinter printer;
  printer.drawn_last_first = true;
  std::vector<size_t> told;
  {
    PrintPipeline pipeline(printer, 4, [&](size_t n) { told.push_back(n); });
    for (int n = 0; n < 6; ++n) ASSERT_TRUE(pipeline.Add(TextJob{}, std::to_string(n)));
    EXPECT_FALSE(pipeline.Finish().has_value());
  }
  EXPECT_FALSE(printer.waited_out) << "jobs 1 to 3 were not drawn at once";
  EXPECT_EQ(printer.sent, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(told, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(printer.max_drawing_before_first, 1);
}

struct StopCase {
  const char* name;
  int fail_drawing, refuse;
  const char* error;
};

class PrintPipelineStops : public testing::TestWithParam<StopCase> {};

TEST_P(PrintPipelineStops, AtTheFirstJobThatDoesNotGoOut) {
  OrderPrinter printer;
  printer.fail_drawing = GetParam().fail_drawing;
  printer.refuse = GetParam().refuse;
  std::vector<size_t> told;
  PrintPipeline pipeline(printer, 3, [&](size_t n) { told.push_back(n); });
  int handed = 0;
  // The run learns of the stop from Add at the latest when the pipeline is full behind it.
  while (handed < 50 && pipeline.Add(TextJob{}, std::to_string(handed))) ++handed;
  EXPECT_LT(handed, 50);
  const auto failed = pipeline.Finish();
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->job, 2u);
  EXPECT_EQ(failed->error, GetParam().error);
  EXPECT_EQ(printer.sent, (std::vector<std::string>{"0", "1"})) << "nothing after the failed job is printed";
  EXPECT_EQ(told, (std::vector<size_t>{0, 1}));
  EXPECT_FALSE(pipeline.Add(TextJob{}, "99"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintPipelineStops,
                         testing::Values(StopCase{"Refused", -1, 2, "Принтер не принял задание"},
                                         StopCase{"NotDrawn", 2, -1, "Шрифт не найден"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrintPipeline, ARunWithoutJobsPrintsNothing) {
  OrderPrinter printer;
  PrintPipeline pipeline(printer, PrintPipeline::Ahead());
  EXPECT_FALSE(pipeline.Finish().has_value());
  EXPECT_TRUE(printer.sent.empty());
}

// A printer that only says how to print (the default two steps) prints through Print, in order.
TEST(PrintPipeline, APrinterOfOneStepPrintsThroughPrint) {
  class OneStep : public TextPrinter {
   public:
    void Print(const TextJob& job, const std::string& title) override {
      titles.push_back(title + ":" + std::to_string(job.Pages().size()));
    }
    std::vector<std::string> titles;
  } printer;
  PrintPipeline pipeline(printer, 2);
  for (int n = 1; n <= 3; ++n) {
    TextJob job;
    for (int page = 0; page < n; ++page) job.AddText("страница");
    ASSERT_TRUE(pipeline.Add(std::move(job), "job" + std::to_string(n)));
  }
  EXPECT_FALSE(pipeline.Finish().has_value());
  EXPECT_EQ(printer.titles, (std::vector<std::string>{"job1:1", "job2:2", "job3:3"}));
}

}  // namespace
}  // namespace tv::print

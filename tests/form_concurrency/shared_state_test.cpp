// The shared control strings and the program's thread set under several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/form/shared_string.h"
#include "platform/form/thread_set.h"

namespace tv::form {
namespace {

using namespace std::chrono_literals;

// Four threads each write a 100-character run of their own letter, 'a' to 'd', 2000 times, and
// read it back straight away.
TEST(SharedStringTest, WholeReadsAndWritesFromManyThreads) {
  SharedString focus;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const std::string mine(100, static_cast<char>('a' + t));
      for (int i = 0; i < 2000; ++i) {
        // The read may return another thread's write, so the check asks only that all 100
        // characters are the same.
        focus = mine;
        std::string seen = focus.Get();
        // Never a mixture of two writes.
        EXPECT_TRUE(seen.empty() || seen == std::string(100, seen[0]));
      }
    });
  }
  threads.clear();
  // Whichever write came last, the string is one whole 100-character run.
  EXPECT_EQ(focus.Get().size(), 100u);
}

TEST(SharedStringTest, UpdateIsOneStep) {
  SharedString focusPr;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Each Update is one step, so 4 threads × 500 appends give exactly 2000 'f' only if no
      // append is lost between reading and writing.
      for (int i = 0; i < 500; ++i) focusPr.Update([](std::string& s) { s += 'f'; });
    });
  }
  threads.clear();
  EXPECT_EQ(focusPr.Get(), std::string(2000, 'f'));
}

TEST(SharedStringTest, LogKeepsEveryPostUntilTaken) {
  // With the log on, every assignment is also kept until TakePosted hands it over.
  SharedString mes(SharedString::Log::On);
  std::vector<std::jthread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      // 3 threads × 100 assignments make 300 posts, though each one overwrites the current text.
      for (int i = 0; i < 100; ++i) mes = "1message " + std::to_string(t);
    });
  }
  threads.clear();
  mes.Clear();  // the worker showing and clearing it is not a post
  EXPECT_EQ(mes.TakePosted().size(), 300u);
  // TakePosted empties the log, so a second call gets nothing.
  EXPECT_TRUE(mes.TakePosted().empty());
  EXPECT_TRUE(mes.Empty());
}

TEST(SharedStringTest, ComparisonsAndExchange) {
  SharedString focus;
  focus = "21";
  EXPECT_TRUE(focus == "21");
  EXPECT_TRUE(focus.StartsWith("2"));
  EXPECT_FALSE(focus.StartsWith("f"));
  // Exchange returns the earlier value and stores the new one.
  EXPECT_EQ(focus.Exchange("f21"), "21");
  EXPECT_EQ(std::string(focus), "f21");
}

TEST(ThreadSetTest, StopAllStopsAndJoinsEndlessThreads) {
  ThreadSet threads;
  std::atomic<int> turns{0};
  std::atomic<int> ended{0};
  for (int t = 0; t < 3; ++t) {
    threads.Start("poller", [&](std::stop_token stop) {
      while (SleepFor(stop, 300ms)) ++turns;
      ++ended;
    });
  }
  EXPECT_EQ(threads.Running(), 3);
  const auto start = std::chrono::steady_clock::now();
  // StopAll asks every thread to stop and returns only after joining them, so all three have ended
  // when it returns.
  threads.StopAll();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);  // the sleeps were cut short
  EXPECT_EQ(ended.load(), 3);
  EXPECT_EQ(threads.Running(), 0);
}

TEST(ThreadSetTest, ThreadsThatEndOnTheirOwnAreReleasedAndErrorsReported) {
  ThreadSet threads;
  std::mutex m;
  std::vector<std::string> errors;
  threads.SetExceptionHandler([&](const std::string& name, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::lock_guard lock(m);
      errors.push_back(name + ": " + ex.what());
    }
  });
  // Only this thread's error reaches the handler, prefixed with the name given to Start; "once"
  // ends normally and reports nothing.
  threads.Start("loader", [](std::stop_token) { throw std::runtime_error("no table"); });
  threads.Start("once", [](std::stop_token) {});
  // Polls for up to 60 s while both threads end on their own, which brings Running to 0 without
  // StopAll.
  for (auto until = std::chrono::steady_clock::now() + 60s; threads.Running() > 0 && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(2ms);
  EXPECT_EQ(threads.Running(), 0);
  threads.StopAll();
  std::lock_guard lock(m);
  EXPECT_EQ(errors, (std::vector<std::string>{"loader: no table"}));
}

TEST(ThreadSetTest, SleepForReturnsTrueWhenNotStopped) {
  std::stop_source source;
  // A sleep that runs its whole time without a stop returns true.
  EXPECT_TRUE(SleepFor(source.get_token(), 1ms));
  source.request_stop();
  // A token already stopped before the call makes SleepFor return false.
  EXPECT_FALSE(SleepFor(source.get_token(), 10s));
}

}  // namespace
}  // namespace tv::form

// Other threads hand work to the event thread: fire and forget, or waiting for the result.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/form/edit.h"
#include "platform/form/event_loop.h"
#include "platform/form/form.h"

namespace tv::form {
namespace {

using namespace std::chrono_literals;

// Runs the loop on the calling (event) thread until done() or a time limit.
template <class Done>
void RunLoopUntil(EventLoop& loop, Done done) {
  // The ten-second limit keeps a stuck loop from hanging the test; the checks that follow then
  // report what is missing.
  const auto deadline = EventLoop::Clock::now() + 10s;
  while (!done() && EventLoop::Clock::now() < deadline) {
    loop.RunPending();
    // The 5 ms cap means done() is checked again even when no post wakes the loop.
    loop.WaitForWork(EventLoop::Clock::now() + 5ms);
  }
  // One last pass runs whatever was queued after done() became true or the deadline passed.
  loop.RunPending();
}

TEST(PostingTest, FireAndForgetFromManyThreadsAllRunOnTheEventThread) {
  EventLoop loop;
  Form form{loop};
  Edit edit{"Memo1"};
  form.Adopt(edit, form.Root());
  const auto event_thread = std::this_thread::get_id();
  constexpr int kThreads = 4;
  constexpr int kPosts = 250;
  int ran = 0;  // touched on the event thread only
  bool all_on_event_thread = true;
  std::atomic<int> finished{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        loop.Post([&, t] {
          // Checked inside every closure, so a single closure run off the event thread makes the
          // flag false for good.
          all_on_event_thread = all_on_event_thread && std::this_thread::get_id() == event_thread;
          ++ran;
          // The edit is written only from inside posted closures, never directly from a worker.
          edit.SetText(std::to_string(t));
        });
      }
      ++finished;
    });
  }
  // Both counts are needed: finished alone could stop with closures still queued, and ran must
  // reach 4 × 250 = 1000.
  RunLoopUntil(loop, [&] { return finished == kThreads && ran == kThreads * kPosts; });
  // Clearing the vector joins every jthread, so no worker can post after this point.
  threads.clear();
  loop.RunPending();
  EXPECT_EQ(ran, kThreads * kPosts);
  EXPECT_TRUE(all_on_event_thread);
}

TEST(PostingTest, InvokeWaitsForTheResultAndPassesErrorsBack) {
  EventLoop loop;
  Form form{loop};
  Edit edit{"Edit2"};
  form.Adopt(edit, form.Root());
  edit.SetText("from the event thread");
  std::string read;
  bool error_came_back = false;
  std::atomic<bool> done{false};
  std::jthread worker([&] {
    // Invoke blocks the worker until the closure has run on the event thread, so read is set
    // before done.
    read = loop.Invoke([&] { return edit.Text(); });
    loop.Invoke([&] { edit.SetText("set by the worker"); });
    try {
      // The exception thrown inside the closure comes out of Invoke on the worker thread.
      loop.Invoke([]() -> int { throw std::runtime_error("no such row"); });
    } catch (const std::runtime_error& e) {
      error_came_back = std::string(e.what()) == "no such row";
    }
    done = true;
  });
  // The event thread has to keep running the loop, or each Invoke would wait forever.
  RunLoopUntil(loop, [&] { return done.load(); });
  worker.join();
  EXPECT_EQ(read, "from the event thread");
  EXPECT_EQ(edit.Text(), "set by the worker");
  EXPECT_TRUE(error_came_back);
}

TEST(PostingTest, InvokeFailsWhenTheLoopEndsBeforeItRuns) {
  EventLoop loop;
  std::atomic<bool> queued{false};
  bool closed_error = false;
  std::jthread worker([&] {
    try {
      // The main thread never runs the loop, so this closure is still queued when Close is
      // reached.
      loop.Invoke([&] { return 1; });
    } catch (const LoopClosed&) {
      closed_error = true;
    }
  });
  // Wait until the closure is in the queue, then end the loop without running it.
  while (!loop.HasQueuedTasks()) std::this_thread::sleep_for(1ms);
  // Close has to make the waiting Invoke throw LoopClosed; otherwise the join below would never
  // return.
  loop.Close();
  worker.join();
  EXPECT_TRUE(closed_error);
  bool refused = false;
  std::jthread late([&] {
    try {
      // Once the loop is closed, a new Invoke is refused with LoopClosed instead of being queued.
      loop.Invoke([] { return 2; });
    } catch (const LoopClosed&) {
      refused = true;
    }
  });
  late.join();
  EXPECT_TRUE(refused);
}

TEST(PostingTest, WaitForWorkWakesWhenAnotherThreadPosts) {
  EventLoop loop;
  bool ran = false;
  std::jthread poster([&] {
    std::this_thread::sleep_for(20ms);
    loop.Post([&] { ran = true; });
  });
  const auto start = EventLoop::Clock::now();
  // The deadline is 5 s, but the post after 20 ms should end the wait, so less than 4 s elapsed
  // shows a wake rather than a timeout.
  loop.WaitForWork(start + 5s);
  EXPECT_LT(EventLoop::Clock::now() - start, 4s);
  loop.RunPending();
  EXPECT_TRUE(ran);
}

TEST(PostingTest, WakeHookIsCalledFromThePostingThread) {
  EventLoop loop;
  std::atomic<int> wakes{0};
  // The counter is atomic because the hook runs on the posting thread.
  loop.SetWakeHook([&] { ++wakes; });
  std::jthread poster([&] {
    for (int i = 0; i < 10; ++i) loop.Post([] {});
  });
  poster.join();
  // One hook call for each post, 10 in all, counted before the loop has run anything.
  EXPECT_EQ(wakes.load(), 10);
  loop.RunPending();
}

}  // namespace
}  // namespace tv::form

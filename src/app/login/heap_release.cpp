#include "app/login/heap_release.h"

#include <malloc.h>

#include <chrono>
#include <memory>
#include <utility>

namespace tv::login {
namespace {

// How often the count is looked at while the loaders run.
constexpr std::chrono::milliseconds kLoadingPoll{100};

}  // namespace

void GiveBackFreeHeap() { malloc_trim(0); }

void ReleaseFreeHeapAfterLoading(program::Program& p, std::function<void()> release) {
  // The loaders build the tables on threads of their own and drop what they fetched: the pages those
  // runs left free stay with the allocator's arenas unless it is told to give them back.
  auto timer = std::make_shared<tv::form::EventLoop::TimerId>();
  *timer = p.loop.AddTimer(kLoadingPoll, [&p, timer, release = std::move(release)] {
    if (p.loading > 0) return;
    p.loop.RemoveTimer(*timer);
    release();
  });
}

}  // namespace tv::login

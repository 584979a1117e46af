// The free heap given back once the login's loaders have all ended.

#include <chrono>

#include "app/login/heap_release.h"
#include "login_fixture.h"
#include "program/loading_mark.h"

namespace tv::login::test {
namespace {

using namespace std::chrono_literals;
using HeapRelease = LoginTest;

// Each half-second wait runs the driver loop long enough for a due release to happen. The count
// must stay 0 while either mark is open, become 1 after the second Done, and stay 1 after one more
// wait.
TEST_F(HeapRelease, TheFreeHeapIsGivenBackOnceWhenTheLastLoaderHasEnded) {
  Workstation& w = Start();
  program::Program& p = w.program;
  int releases = 0;
  program::LoadingMark first(p), second(p);
  ReleaseFreeHeapAfterLoading(p, [&] { ++releases; });
  w.driver.Wait(500ms);
  EXPECT_EQ(releases, 0) << "two loaders run";
  first.Done();
  w.driver.Wait(500ms);
  EXPECT_EQ(releases, 0) << "one loader runs";
  second.Done();
  w.driver.Wait(500ms);
  EXPECT_EQ(releases, 1);
  w.driver.Wait(500ms);
  EXPECT_EQ(releases, 1) << "once only";
}

}  // namespace
}  // namespace tv::login::test

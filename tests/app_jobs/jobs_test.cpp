#include <gtest/gtest.h>

#include "program/jobs.h"

namespace tv::app {
using namespace tv::program;
namespace {

TEST(Jobs, DispatchRunsTheMarkedCodeOnly) {
  tv::form::SharedString focusPr;
  Jobs jobs(focusPr);
  std::vector<int> ran;
  for (int code : kDispatchOrder) jobs.Register(code, [&ran, code] { ran.push_back(code); });
  EXPECT_TRUE(jobs.Dispatch("f23"));
  EXPECT_FALSE(jobs.Dispatch("f27"));  // no job for it
  EXPECT_FALSE(jobs.Dispatch("23"));   // not marked
  EXPECT_FALSE(jobs.Dispatch("f2x"));
  EXPECT_EQ(ran, std::vector<int>{23});
}

TEST(Jobs, ACodeDuringAJobWaitsForIt) {
  tv::form::SharedString focusPr;
  Jobs jobs(focusPr);
  jobs.HandOver("34");
  EXPECT_EQ(focusPr.Get(), "34");
  focusPr = "f34";          // the worker took it
  jobs.HandOver("23");      // F4 while month closing runs
  jobs.HandOver("5");
  EXPECT_EQ(focusPr.Get(), "f34");
  EXPECT_EQ(jobs.Waiting(), 2u);
  focusPr.Clear();          // the job's end step
  jobs.TakeWaiting();
  EXPECT_EQ(focusPr.Get(), "23");
  jobs.HandOver("7");       // still pending: waits behind "5"
  focusPr.Clear();
  jobs.TakeWaiting();
  EXPECT_EQ(focusPr.Get(), "5");
  focusPr.Clear();
  jobs.TakeWaiting();
  EXPECT_EQ(focusPr.Get(), "7");
  EXPECT_EQ(jobs.Waiting(), 0u);
}

}  // namespace
}  // namespace tv::app

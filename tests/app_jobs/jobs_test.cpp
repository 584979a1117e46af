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

// Two renames saved before the first job ran: each job works on what its own hand-over carried.
TEST(Jobs, EachHandOverKeepsItsOwnParameters) {
  tv::form::SharedString focusPr;
  Jobs jobs(focusPr);
  jobs.HandOver("39", std::string("Сосновка"));
  jobs.HandOver("39", std::string("Берёзовка"));
  jobs.HandOver("38", std::string("Лесная"));
  EXPECT_EQ(jobs.Waiting(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(jobs.TakeParameters("39")), "Сосновка");
  EXPECT_EQ(std::any_cast<std::string>(jobs.TakeParameters("38")), "Лесная");
  EXPECT_EQ(std::any_cast<std::string>(jobs.TakeParameters("39")), "Берёзовка");
  EXPECT_FALSE(jobs.TakeParameters("39").has_value());
  EXPECT_FALSE(jobs.TakeParameters("23").has_value());
}

}  // namespace
}  // namespace tv::app

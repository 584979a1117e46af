// Every job code the worker tests has its job in place; the unused codes have none.

#include "worker/jobs/job_list.h"

#include <gtest/gtest.h>

#include "program/program.h"
#include "support/temp_dir.h"

namespace tv::jobs {
namespace {

TEST(JobList, EveryCodeOfTheDispatchOrderHasItsJob) {
  tv::test::TempDir dir;
  program::Program program(dir.Path(), nullptr);
  RegisterJobs(program);
  for (int code : program::kDispatchOrder) {
    EXPECT_TRUE(program.jobs.Has(code)) << code;
    // A job that finds nothing to work on in an empty folder (the reprint without a document) throws for
    // the worker's guard: it ran all the same.
    bool ran = false;
    try {
      ran = program.jobs.Dispatch("f" + std::to_string(code));
    } catch (const std::exception&) {
      ran = true;
    }
    EXPECT_TRUE(ran) << code;
  }
  for (int code : {27, 28, 29}) {
    EXPECT_FALSE(program.jobs.Has(code)) << code;
    EXPECT_FALSE(program.jobs.Dispatch("f" + std::to_string(code))) << code;
  }
  // An unmarked code is a job waiting, not one to run.
  EXPECT_FALSE(program.jobs.Dispatch("1"));
}

}  // namespace
}  // namespace tv::jobs

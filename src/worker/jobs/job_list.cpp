#include "worker/jobs/job_list.h"

#include <map>
#include <stdexcept>
#include <string>

namespace tv::jobs {
namespace {

using JobFunction = void (*)(program::Program&);

struct Entry {
  int code;  // 0: no job
  JobFunction job;
};

// Every job of the menu tables and of the jobs started elsewhere, in table order.
#define JOB(code, function, consumes) {code, function}
#define NO_JOB {0, nullptr}
#define ITEM(constant, code, tile, highlight, caption, job) job,
#define HANDOVER(constant, code, job) job,
#define STARTED_ELSEWHERE(code, function) {code, function},
constexpr Entry kEntries[] = {
#include "program/menus/all.inc"
};
#undef JOB
#undef NO_JOB
#undef ITEM
#undef HANDOVER
#undef STARTED_ELSEWHERE

}  // namespace

void RegisterJobs(program::Program& program) {
  std::map<int, JobFunction> jobs;
  for (const Entry& e : kEntries) {
    if (e.code == 0) continue;
    auto [it, added] = jobs.emplace(e.code, e.job);
    // Two items that share a code must run the same job.
    if (!added && it->second != e.job)
      throw std::logic_error("the menu tables give job " + std::to_string(e.code) + " two functions");
  }
  for (const auto& [code, job] : jobs) program.jobs.Register(code, [&program, job] { job(program); });
}

}  // namespace tv::jobs

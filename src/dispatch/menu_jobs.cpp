// Enter on a menu item that starts a long job hands the job's code to the worker.

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

struct HandOverRow {
  const char* item;  // the `focus` code whose Enter hands the job over
  int job;           // 0: the item starts no job
  Consumes consumes;
};

// Every item and run command of the menu tables, in table order.
#define JOB(code, function, consumes) code, consumes
#define NO_JOB 0, Consumes::No
#define ITEM(constant, code, tile, highlight, caption, job) {code, job},
#define HANDOVER(constant, code, job) {code, job},
constexpr HandOverRow kRows[] = {
#include "program/menus/all.inc"
};
#undef JOB
#undef NO_JOB
#undef ITEM
#undef HANDOVER

}  // namespace

// In order of job codes; items that share a job keep their tables' order.
void AddMenuJobs(Dispatcher& d, program::Program& p) {
  std::vector<HandOverRow> rows;
  for (const HandOverRow& row : kRows)
    if (row.job != 0) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(), [](const HandOverRow& a, const HandOverRow& b) { return a.job < b.job; });
  for (const HandOverRow& row : rows) {
    const std::string item = row.item;
    const std::string code = std::to_string(row.job);
    d.form_blocks.Add(FormKeySlot::JobHandOver, {"jobs: Enter on " + item + " hands over job " + code, vk::Enter,
                                                 [&p, item] { return p.g.focus == item; },
                                                 [&p, code](KeyPress&) { p.jobs.HandOver(code); }, row.consumes});
  }
}

}  // namespace tv::dispatch

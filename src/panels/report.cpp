/*
 * Records a job number and, when a month is given, that month's last day. ReportScope makes a
 * report the thread's active one and restores the previous one on destruction, so scopes nest.
 */
#include "panels/report.h"

namespace tv::panels {
namespace {

thread_local Report* active = nullptr;

}  // namespace

Report::Report(int job, std::optional<data::PeriodCode> month) : job_(job) {
  if (month) {
    using namespace std::chrono;
    month_end_ = year_month_day{year{month->Year()} / std::chrono::month{static_cast<unsigned>(month->Month())} / last};
  }
}

Report* Report::Active() { return active; }

ReportScope::ReportScope(Report& report) : previous_(active) { active = &report; }

ReportScope::~ReportScope() { active = previous_; }

}  // namespace tv::panels

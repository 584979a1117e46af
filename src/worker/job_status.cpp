/*
 * Hands a job's status text to the event thread, which shows it in lstop.
 */
#include "worker/job_status.h"

namespace tv::worker {

void ShowStatus(program::Program& p, std::string text) {
  program::TForm1& f = p.form;
  p.loop.Post([&f, text = std::move(text)] { f.lstop.SetText(text); });
}

}  // namespace tv::worker

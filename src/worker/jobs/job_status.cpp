/*
 * Posts a job's status text and its refusals to the event loop, which then updates the form on its
 * own thread.
 */
#include "worker/jobs/job_status.h"

namespace tv::worker {

void ShowStatus(program::Program& p, std::string text) {
  program::TForm1& f = p.form;
  // The text moves into the closure because the closure runs after this call has returned.
  p.loop.Post([&f, text = std::move(text)] { f.lstop.SetText(text); });
}

void Tell(program::Program& p, std::string text, std::string detail) {
  p.loop.Post([&p, text = std::move(text), detail = std::move(detail)] { p.Refuse(text, detail); });
}

}  // namespace tv::worker

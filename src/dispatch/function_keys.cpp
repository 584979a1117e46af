// F1 to F4 act in every state, also while a job runs.

#include "dispatch/families.h"
#include "dispatch/messages.h"
#include "platform/form/keys.h"
#include "platform/speech/voice.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

void AddFunctionKeys(Dispatcher& d, program::Program& p) {
  // F1 minimises; activating the window again gives the keyboard back to tmpp.
  d.form_blocks.Add(FormKeySlot::FunctionKeys, {"F1 minimises the window", vk::F1, nullptr,
                                                [&p](KeyPress&) {
                                                  p.tmpp = p.form.ActiveControl();
                                                  p.form.Minimize();
                                                },
                                                Consumes::No});
  // Quiet mode. Without a voice the mode alone decides which way the key switches.
  d.form_blocks.Add(FormKeySlot::FunctionKeys, {"F2 switches quiet mode", vk::F2, nullptr, [&p](KeyPress&) {
                                                  const bool loud =
                                                      p.voi ? p.voi->Volume() == speech::kMaxVolume : p.g.rejimex == 0;
                                                  if (loud) {
                                                    p.g.mes = kQuietOn;
                                                    p.g.rejimex = 1;
                                                    if (p.voi) p.voi->SetVolume(speech::kMinVolume);
                                                  } else {
                                                    if (p.voi) p.voi->SetVolume(speech::kMaxVolume);
                                                    p.g.mes = kQuietOff;
                                                    p.g.rejimex = 0;
                                                  }
                                                }});
  d.form_blocks.Add(FormKeySlot::FunctionKeys, {"F3 switches preview mode", vk::F3, nullptr, [&p](KeyPress&) {
                                                  if (p.g.rejimprint == 0) {
                                                    p.g.mes = kPreviewOn;
                                                    p.g.rejimprint = 1;
                                                  } else {
                                                    p.g.rejimprint = 0;
                                                    p.g.mes = kPreviewOff;
                                                  }
                                                }});
  // Print the last document again; a job pending or running keeps its place and this one waits for it.
  d.form_blocks.Add(FormKeySlot::FunctionKeys, {"F4 hands over job 23", vk::F4, nullptr,
                                                [&p](KeyPress&) { p.jobs.HandOver("23"); }, Consumes::No});
}

}  // namespace tv::dispatch

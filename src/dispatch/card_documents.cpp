// The card's print items that make their document at once (chronology, account statement, debt
// certificate) and the charges detail, which goes to the worker.

#include "cards/card_documents.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

namespace {

constexpr const char* kDetailJob = "5";

auto At(program::Program& p, const char* code) {
  return [&p, code] { return CardKeys(p) && p.g.focKart == code; };
}

}  // namespace

void AddCardDocuments(Dispatcher& d, program::Program& p) {
  d.form_blocks.Add(FormKeySlot::CardDocuments, {"card: Enter on 618 makes the chronology", vk::Enter, At(p, "618"),
                                                 [&p](KeyPress&) { cards::MakeChronology(p); }});
  // The statement is made with text in the message line too; the key goes on unconsumed.
  d.form_blocks.Add(FormKeySlot::CardDocuments,
                    {"card: Enter on 612 makes the account statement", vk::Enter,
                     [&p] { return CardShown(p) && p.g.focKart == "612"; },
                     [&p](KeyPress&) { cards::MakeAccountStatement(p); }, Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardDocuments,
                    {"card: Enter on 611 makes the debt certificate", vk::Enter, At(p, "611"),
                     [&p](KeyPress&) { cards::MakeDebtCertificate(p); }, Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardDocuments, {"card: Enter on 610 hands the charges detail over", vk::Enter,
                                                 At(p, "610"), [&p](KeyPress&) { p.jobs.HandOver(kDetailJob); },
                                                 Consumes::No});
}

}  // namespace tv::dispatch

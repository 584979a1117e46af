// F8 to F12 on the open card: the account's mark set or cleared, whatever panel of the card is open; the
// court mark also tells the account holder by SMS.

#include <string>

#include "cards/account_mark.h"
#include "cards/nach.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "notify/court_notice.h"
#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

namespace {

struct MarkKey {
  int key;
  const char* mark;
};

constexpr MarkKey kMarkKeys[] = {
    {vk::F8, cards::kMarkContract}, {vk::F9, cards::kMarkNotice},    {vk::F10, cards::kMarkCourt},
    {vk::F11, ""},                  {vk::F12, cards::kMarkBailiffs},
};

}  // namespace

void AddAccountMarks(Dispatcher& d, program::Program& p) {
  for (const MarkKey& m : kMarkKeys) {
    const std::string mark = m.mark;
    d.form_blocks.Add(FormKeySlot::CardMarks,
                      {"card: F" + std::to_string(m.key - vk::F1 + 1) + (mark.empty() ? " clears the account mark" : " marks the account " + mark),
                       m.key, [&p] { return CardShown(p); },
                       [&p, mark](KeyPress&) {
                         if (!cards::SetAccountMark(p, mark) || mark != cards::kMarkCourt) return;
                         // The notice names the balance as stored, not as the card read it.
                         cards::ShowStoredCard(p);
                         notify::SendCourtNoticeForCard(p);
                       },
                       Consumes::No});
  }
}

}  // namespace tv::dispatch

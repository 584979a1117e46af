// The card panels' command rows on Enter: "РЕДАКТИРОВАТЬ" opens the panel's fields, "ДОБАВИТЬ" and
// "УДАЛИТЬ" change the account's meters and services; and the fields' own keys.

#include "cards/account_operations.h"
#include "cards/meter_operations.h"
#include "cards/meter_panel.h"
#include "cards/service_panel.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

// Attaches the meter and service panels' field handlers, then adds one Enter block per command
// code. Each block acts only when CardKeys holds and focKart equals its code, and it runs the
// paired operation on the program.
void AddCardOperations(Dispatcher& d, program::Program& p) {
  cards::AttachMeterFields(p);
  cards::AttachServiceFields(p);
  struct Command {
    const char* code;
    const char* name;
    void (*run)(program::Program&);
  };
  // The codes match CommandHighlight's command rows, so Enter runs the command whose highlight
  // MoveCommand last showed. "511" and "512" act on the account, not on a meter or service.
  for (Command c : {Command{"111", "card: Enter on РЕДАКТИРОВАТЬ edits the meter", cards::EditMeter},
                    Command{"112", "card: Enter on ДОБАВИТЬ registers a meter", cards::RegisterMeter},
                    Command{"113", "card: Enter on УДАЛИТЬ closes the meter", cards::CloseMeter},
                    Command{"311", "card: Enter on РЕДАКТИРОВАТЬ edits the service", cards::EditService},
                    Command{"312", "card: Enter on ДОБАВИТЬ adds a service", cards::AddService},
                    Command{"313", "card: Enter on УДАЛИТЬ deletes the service", cards::DeleteService},
                    Command{"511", "card: Enter on ДУБЛИРОВАТЬ duplicates the account", cards::DuplicateAccount},
                    Command{"512", "card: Enter on УДАЛИТЬ deletes the account", cards::DeleteAccount}}) {
    // Copied into a string that the condition owns. focKart is compared with it on each Enter.
    const std::string code = c.code;
    d.form_blocks.Add(FormKeySlot::CardOperations, {c.name, vk::Enter, [&p, code] { return CardKeys(p) && p.g.focKart == code; },
                                                    [&p, run = c.run](KeyPress&) { run(p); }});
  }
}

}  // namespace tv::dispatch

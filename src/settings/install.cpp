/*
 * Attaches the entry panel's and the requisites panel's key handlers.
 */
#include "settings/install.h"

#include "settings/entry_fields.h"
#include "settings/requisites_panel.h"

namespace tv::settings {

void Install(program::Program& p) {
  AttachEntryFields(p);
  AttachRequisitesPanel(p);
}

}  // namespace tv::settings

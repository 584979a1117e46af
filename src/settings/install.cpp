#include "settings/install.h"

#include "settings/requisites_panel.h"

namespace tv::settings {

void Install(program::Program& p) { AttachRequisitesPanel(p); }

}  // namespace tv::settings

/*
 * Attaches every subsystem to the program in a fixed order. The key dispatcher and the pick lists
 * that earlier installs return are handed to later ones.
 */
#include "app/install_parts.h"

#include "app/login/install.h"
#include "cards/account_panel.h"
#include "cards/board_announcement.h"
#include "cards/card_pick_lists.h"
#include "cards/install_card_views.h"
#include "cards/pick_list.h"
#include "cards/search_fields.h"
#include "dispatch/dispatcher.h"
#include "notify/install.h"
#include "panels/install.h"
#include "settings/install.h"
#include "worker/jobs/job_list.h"

namespace tv::app {

// Each subsystem attaches its handlers and threads here, in the order of building.
void InstallParts(program::Program& program) {
  login::Install(program);
  notify::Install(program);
  dispatch::Dispatcher& keys = dispatch::Install(program);
  cards::InstallCardViews(program);
  cards::FollowBoardAnnouncements(program);
  cards::AttachCardPickLists(program);
  cards::AttachAccountPanel(program);
  settings::Install(program);
  // The pick lists must be built before the search fields and panels that take them, and the
  // panels also take the dispatcher. Moving those calls above these declarations would not
  // compile.
  cards::PickLists& lists = cards::InstallPickLists(program);
  cards::AttachSearchFields(program, lists);
  panels::Install(program, keys, lists);
  jobs::RegisterJobs(program);
}

}  // namespace tv::app

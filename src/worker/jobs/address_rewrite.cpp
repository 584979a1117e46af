// A renamed street or settlement written into the accounts.

#include "settings/address_rewrite.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StreetRename(program::Program& p) { settings::RunAddressRewrite(p, settings::kStreetRewriteJob); }
void SettlementRename(program::Program& p) { settings::RunAddressRewrite(p, settings::kSettlementRewriteJob); }

}  // namespace tv::jobs

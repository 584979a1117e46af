// Enter on a menu item that starts a long job hands the job's code to the worker.

#include <string>
#include <vector>

#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

struct MenuJob {
  std::vector<std::string> items;  // the `focus` codes whose Enter starts the job
  const char* code;
  Consumes consumes;
};

// The items of the legal entities' (3xx) and the individuals' (2xx) menus that share a job hand over the
// same code; the job tells them apart by the busy-marked `focus`.
const std::vector<MenuJob> kMenuJobs = {
    {{"212"}, "1", Consumes::No},            // walk-around sheet of individuals
    {{"314", "214"}, "2", Consumes::No},     // balance sheet
    {{"313", "213"}, "3", Consumes::No},     // realisation
    {{"316", "216"}, "4", Consumes::No},     // expired meter verifications
    {{"531"}, "6", Consumes::No},            // cash-desk export
    {{"412"}, "7", Consumes::Yes},           // bulk reassignment of accounts
    {{"432"}, "9", Consumes::Yes},           // controllers' salary
    {{"218"}, "10", Consumes::Yes},          // payment register
    {{"312", "2101"}, "11", Consumes::Yes},  // realisation by meters
    {{"318", "2102"}, "13", Consumes::Yes},  // imbalance
    {{"217"}, "16", Consumes::Yes},          // posting of current readings
    {{"2103"}, "17", Consumes::Yes},         // list of amenities
    {{"2104"}, "18", Consumes::Yes},         // pre-court claims in bulk
    {{"2105"}, "19", Consumes::Yes},         // receipts in bulk
    {{"2106"}, "20", Consumes::Yes},         // disconnection list
    {{"2107"}, "21", Consumes::Yes},         // analysis of violations
    {{"2108"}, "22", Consumes::Yes},         // tasks
    {{"317"}, "24", Consumes::No},           // walk-around sheet of legal entities
    {{"311"}, "25", Consumes::No},           // statement 62.01
    {{"45"}, "30", Consumes::Yes},           // data errors
    {{"46"}, "31", Consumes::Yes},           // payment errors
    {{"47"}, "32", Consumes::Yes},           // charge errors
    {{"54"}, "33", Consumes::No},            // re-indexing of accounts
    {{"56"}, "34", Consumes::No},            // month closing
    {{"538"}, "35", Consumes::Yes},          // application data file by mail
    {{"536"}, "36", Consumes::Yes},          // load from the state housing system
    {{"539"}, "37", Consumes::Yes},          // address register request
    {{"535"}, "40", Consumes::Yes},          // upload to the state housing system
    {{"537"}, "41", Consumes::Yes},          // first load from workbooks
    {{"532"}, "43", Consumes::Yes},          // load of the cash-collection centre's files
    {{"534"}, "44", Consumes::Yes},          // load of the bank's payment file
    {{"533"}, "45", Consumes::Yes},          // bank and post registers
};

}  // namespace

void AddMenuJobs(Dispatcher& d, program::Program& p) {
  for (const MenuJob& job : kMenuJobs) {
    for (const std::string& item : job.items) {
      d.form_blocks.Add(FormKeySlot::JobHandOver,
                        {"jobs: Enter on " + item + " hands over job " + job.code, vk::Enter,
                         [&p, item] { return p.g.focus == item; },
                         [&p, code = std::string(job.code)](KeyPress&) { p.jobs.HandOver(code); }, job.consumes});
    }
  }
}

}  // namespace tv::dispatch

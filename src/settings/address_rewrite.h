#pragma once
// A settlement or a street renamed in its reference book is written into the built addresses of the open
// month's accounts by a worker job: job 39 for a settlement (adr, npi and np of its accounts), job 38 for
// a street (adr, kod_ul and uli). The accounts are taken when the job is handed over, with the new names,
// so that what the job writes does not depend on what the screen does meanwhile; the job rewrites them
// all in one transaction, so a failure leaves every address as it was. The in-memory accounts keep their
// old texts until the month's accounts are loaded again.

#include <string>
#include <vector>

#include "program/program.h"

namespace tv::settings {

inline constexpr const char* kStreetRewriteJob = "38";
inline constexpr const char* kSettlementRewriteJob = "39";

struct AddressRewrite {
  std::string job;     // kStreetRewriteJob or kSettlementRewriteJob
  std::string month;   // the period code whose accounts are rewritten
  std::string settlement_id;
  std::string settlement_name;
  std::string street_kod;   // job 38
  std::string street_name;  // job 38
  std::vector<std::string> accounts;  // their ids
};

// Event thread, after the renamed row was saved in the open month: hands the job over when the settlement
// (its id) or the street (its code) has accounts in the open month. Returns whether it did.
bool HandOverSettlementRewrite(program::Program& p, const std::string& id, const std::string& name);
bool HandOverStreetRewrite(program::Program& p, const std::string& settlement_id, const std::string& settlement_name,
                           const std::string& kod, const std::string& name);

// Worker thread: the job handed over with code job (the oldest one not yet run). Throws when a statement
// fails, after everything was rolled back.
void RunAddressRewrite(program::Program& p, const std::string& job);
void RewriteAddresses(program::Program& p, const AddressRewrite& order);

}  // namespace tv::settings

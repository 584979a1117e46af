#pragma once
// The accounts of the demo company: holders (individuals and legal entities), addresses in the
// settlements and streets of the books, residents, phones, identity data and the services with their
// norms. Meters and money are added by the meter and money steps.

#include <vector>

#include "setup/demo_model.h"
#include "setup/demo_random.h"

namespace tv::dbsetup {

std::vector<Account> GenerateAccounts(const ReferenceBooks& books, const DemoMonth& month, int count,
                                      DemoRandom& random);

// Check digits as the tax office computes them, so that the demo's numbers pass a format check.
std::string LegalInn(DemoRandom& random);   // 10 digits
std::string PersonalInn(long long serial);  // 12 digits, unique for each serial below 10^8
std::string Snils(long long serial);        // "123-456-789 01", unique for each serial below 10^9

}  // namespace tv::dbsetup

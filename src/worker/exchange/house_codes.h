#pragma once
// The address register's house codes of the accounts that have none yet: one HTTPS request to the address
// service per house (the accounts of one house share its code), the answer read as JSON, and the code
// written into the identity table `fias` of each of the house's accounts (an update of its row, or a new
// row). Works on the open month's accounts read from the database, never on the screen's tables.
//
// The answer is a list of address elements, each holding objects with a `name`; an element is the
// house's when it names its settlement, its street and its house (with letter and building), and the
// house's code is the `objectGuid` of the object named as the house.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/sql/query.h"
#include "worker/month/address_index.h"

namespace tv::worker {

inline constexpr const char* kAddressServicePath = "/api/address/full-address/parse";
inline constexpr const char* kLimitReached = "Достигнут предел";

// An answer that is no list of addresses, or whose element for the house has no code.
class AddressReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The house's code in an answer; nothing when no element names the house. Throws AddressReplyError.
std::optional<std::string> HouseCodeIn(std::string_view reply, const Address& house);

// The text the service is asked about: "settlement, street, house" with ", корп. building" when there is one.
std::string AddressText(const Address& house);

struct HouseCodeSetup {
  std::string service;  // scheme, host and port of the address service
  net::HttpTimeouts timeouts{std::chrono::seconds(10), std::chrono::seconds(30)};
  std::chrono::milliseconds pause{100};  // after each request
  // Waits the time given; false when the program is closing (the walk then ends).
  std::function<bool(std::chrono::milliseconds)> sleep;
  // Told the number of requests sent so far, after each one.
  std::function<void(int)> progress;
};

struct HouseCodeResult {
  int added = 0, updated = 0, requests = 0;
  bool limit = false;         // the service said its limit is reached: the walk ended
  std::string unreachable;    // the service could not be reached: the walk ended
  bool stopped = false;
  std::vector<std::string> errors;  // one line per house that failed
};

// q: a query on the main database (its own reads and one statement per code written).
HouseCodeResult RequestHouseCodes(sql::Query& q, const HouseCodeSetup& setup);

}  // namespace tv::worker

/*
 * Fills the fias table with house codes for the open month's accounts that have none, asking an
 * address service once per house. Accounts are grouped by address, and each house's address text
 * goes to the service with the saved token. The JSON reply is searched for an element naming the
 * settlement, the street and the house, and its objectGuid is written to every account of that
 * house. An in-memory copy of fias decides between update and insert. The run ends early when the
 * service cannot be reached, when a reply holds the limit marker, or when the sleep callback
 * declines to go on.
 */
#include "worker/exchange/house_codes.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <unordered_map>

#include "data/tables.h"
#include "platform/memtable/memtable.h"
#include "platform/net/url.h"
#include "platform/text/text.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

using nlohmann::json;

// Real answers nest a few levels; a reply nested deeper is refused while it is read, so that neither the
// reader nor the walk over its objects goes down thousands of levels of the worker's stack.
constexpr int kDeepestReply = 64;

// A house code as the register gives it: a GUID, 8-4-4-4-12 hexadecimal digits. Anything else is refused
// before it is written.
bool IsHouseCode(std::string_view code) {
  // With 32 hexadecimal digits and 4 dashes the length is 36, so any other length fails before the
  // per-character check.
  static constexpr size_t kLength = 36;
  if (code.size() != kLength) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast keeps bytes above 0x7F from reaching std::isxdigit as negative values. Upper and
    // lower case digits both pass.
    if (dash ? code[i] != '-' : !std::isxdigit(static_cast<unsigned char>(code[i]))) return false;
  }
  return true;
}

// Points into the parsed reply, so it must not outlive the json it was collected from.
struct Named {
  std::string folded;
  const json* object;
};

// Depth first, a parent before its children. Every object with a string "name" is recorded, at any
// depth. The parser's depth bound also bounds this recursion.
void CollectNamed(const json& node, std::vector<Named>& out) {
  if (node.is_object()) {
    if (auto name = node.find("name"); name != node.end() && name->is_string())
      out.push_back({FoldAddressPart(name->get<std::string>()), &node});
    for (const auto& item : node.items()) CollectNamed(item.value(), out);
  } else if (node.is_array()) {
    for (const json& item : node) CollectNamed(item, out);
  }
}

// nlohmann::json keeps object members sorted by key, so the array taken is the one under the
// alphabetically first array-valued key. A reply with no array gives null, and no code is found.
const json* Elements(const json& reply) {
  if (reply.is_array()) return &reply;
  if (reply.is_object())
    for (const auto& item : reply.items())
      if (item.value().is_array()) return &item.value();
  return nullptr;
}

struct HouseAccount {
  std::string kod;
  Address address;
};

struct FiasRow {
  bool exists = false;
  std::string code;
};

std::string Describe(const HouseAccount& a) {
  return "Лицевой счет " + a.kod + " (" + AddressText(a.address) + ")";
}

}  // namespace

// The apartment is left out, so every account of one house gives the same text, and only that text
// is sent to the service.
std::string AddressText(const Address& house) {
  std::string text = house.settlement + ", " + house.street + ", " + house.house;
  if (!text::Trim(house.building).empty()) text += ", корп. " + house.building;
  return text;
}

std::optional<std::string> HouseCodeIn(std::string_view reply, const Address& house) {
  const json::parser_callback_t depth_bound = [](int depth, json::parse_event_t, json&) {
    if (depth > kDeepestReply)
      throw AddressReplyError("ответ адресного сервиса вложен глубже " + std::to_string(kDeepestReply) +
                              " уровней и не читается");
    return true;
  };
  // Parse errors come back as a discarded value because exceptions are off, but the callback's
  // AddressReplyError still leaves the parse.
  json parsed = json::parse(reply.begin(), reply.end(), depth_bound, false);
  if (parsed.is_discarded()) throw AddressReplyError("ответ адресного сервиса не читается");
  const json* elements = Elements(parsed);
  if (!elements) return std::nullopt;
  const std::string settlement = FoldAddressPart(house.settlement), street = FoldAddressPart(house.street);
  const std::string number = FoldHouse(house.house, house.building);
  // An element matches only when, among all its names, one is the settlement, one the street and
  // one folds to the house number. The first such element decides.
  for (const json& element : *elements) {
    std::vector<Named> named;
    CollectNamed(element, named);
    bool has_settlement = false, has_street = false;
    const json* house_object = nullptr;
    for (const Named& n : named) {
      has_settlement |= n.folded == settlement;
      has_street |= n.folded == street;
      // The building is folded into the number on the account's side, so a name like "5 к2" can
      // match house 5, building 2. Only the first matching object is kept.
      if (!house_object && FoldHouse(n.folded, "") == number) house_object = n.object;
    }
    if (!has_settlement || !has_street || !house_object) continue;
    auto guid = house_object->find("objectGuid");
    // A matched house with no usable code is an error, not a reason to try the next element.
    if (guid == house_object->end() || !guid->is_string() || guid->get<std::string>().empty())
      throw AddressReplyError("в ответе адресного сервиса у дома нет кода");
    const std::string& code = guid->get_ref<const std::string&>();
    if (!IsHouseCode(code))
      throw AddressReplyError("код дома в ответе адресного сервиса не GUID вида "
                              "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx: \"" + text::Head(code) + "\"");
    return code;
  }
  return std::nullopt;
}

HouseCodeResult RequestHouseCodes(sql::Query& q, const HouseCodeSetup& setup) {
  // Only the address columns of the open month's accounts: the job reads nothing else of them.
  data::Tables month;
  // The open month also names the Kart table the accounts are read from.
  const data::PeriodCode open = LoadPeriods(q, month);
  MemTable t("kart");
  {
    // The cursor is closed at the end of this block, once its rows are copied into t and before
    // the other queries run on q.
    auto cursor = q.Open({"select KOD, NPI, ULI, DOM, KORP, KV from " + open.Table("Kart"), {}});
    t.LoadFrom(*cursor);
  }

  std::unordered_map<std::string, FiasRow> fias;
  // Keyed by trimmed account code. exists makes a later code update the row instead of inserting a
  // second one. With duplicate IDs, the first non-empty code is kept.
  for (const auto& row : q.Select({"select ID, FIAS from fias", {}}).rows) {
    FiasRow& r = fias[std::string(text::Trim(row[0].AsText()))];
    r.exists = true;
    if (r.code.empty()) r.code = std::string(text::Trim(row[1].AsText()));
  }
  std::string token;
  // With no row in last, the token is sent empty.
  if (const ResultSet last = q.Select({"select token from last", {}}); !last.rows.empty())
    token = last.rows[0][0].AsText();

  // The accounts without a code, by house.
  std::vector<HouseAccount> accounts;
  AddressIndex houses;
  {
    auto hold = t.Hold();
    // An empty or inactive table leaves accounts empty, so no request is sent.
    if (t.Active() && t.FieldCount() > 0) {
      tv::Field kod = t.FieldByName("kod"), npi = t.FieldByName("npi"), uli = t.FieldByName("uli"),
                dom = t.FieldByName("dom"), korp = t.FieldByName("korp"), kv = t.FieldByName("kv");
      for (t.First(); !t.Eof(); t.Next()) {
        std::string account(text::Trim(kod.AsString()));
        // Only accounts with a non-empty code are skipped. A fias row with an empty code is still
        // asked for, and later updated.
        if (auto it = fias.find(account); it != fias.end() && !it->second.code.empty()) continue;
        accounts.push_back({std::move(account),
                            {npi.AsString(), uli.AsString(), dom.AsString(), korp.AsString(), kv.AsString()}});
        houses.Add(accounts.back().address, accounts.size() - 1);
      }
    }
  }

  HouseCodeResult result;
  const net::HttpClient client(setup.timeouts);
  const std::string url = setup.service + kAddressServicePath;
  // One request per house, sent with the address of its first account.
  for (size_t first : houses.FirstOfEachHouse()) {
    const HouseAccount& house = accounts[first];
    std::string reply;
    bool answered = true;
    try {
      // Counted before the call, so failed requests are counted and reported through progress too.
      ++result.requests;
      reply = client.Get(net::BuildUrl(url, {{"token", token}, {"addressText", AddressText(house.address)}})).body;
    } catch (const net::HttpError& e) {
      // No HTTP status means no answer at all, so the run stops with what it has done so far.
      if (e.GetKind() != net::HttpError::Kind::Status) {
        result.unreachable = e.what();
        return result;
      }
      // A status error's body may still carry the limit marker. Any other status error is recorded
      // for this house and the loop moves on.
      reply = e.Body();
      if (reply.find(kLimitReached) == std::string::npos) {
        result.errors.push_back(Describe(house) + ": " + e.what());
        answered = false;
      }
    }
    if (setup.progress) setup.progress(result.requests);
    // The limit is checked on successful bodies as well, and it ends the whole run.
    if (reply.find(kLimitReached) != std::string::npos) {
      result.limit = true;
      return result;
    }
    try {
      // The code goes to every account at the address. A house whose request failed is skipped.
      if (const std::optional<std::string> code = answered ? HouseCodeIn(reply, house.address) : std::nullopt) {
        for (size_t row : houses.House(house.address)) {
          const std::string& kod = accounts[row].kod;
          FiasRow& r = fias[kod];
          if (r.exists) {
            q.Execute({"update fias set fias=? where Id=?", {*code, kod}});
            ++result.updated;
          } else {
            q.Execute({"insert into fias (ID, fias) values (?, ?)", {kod, *code}});
            r.exists = true;
            ++result.added;
          }
          // Keeps the map in step with the table, so another row for the same account updates
          // instead of inserting.
          r.code = *code;
        }
      }
    } catch (const std::exception& e) {
      // Reply and database errors are charged to this house alone, and the next house is still
      // asked.
      result.errors.push_back(Describe(house) + ": " + e.what());
    }
    // No sleep callback means no pause between requests. A callback that returns false ends the
    // run as stopped.
    if (setup.sleep && !setup.sleep(setup.pause)) {
      result.stopped = true;
      return result;
    }
  }
  return result;
}

}  // namespace tv::worker

// The address register's house codes against a service of the test's own: which accounts are asked about
// and how, how an answer is matched to the house, what is written into `fias`, and what the operator is
// told when the limit is reached, an answer cannot be used or the service cannot be reached.

#include <gtest/gtest.h>

#include <map>

#include "exchange_fixture.h"
#include "support/fake_http_server.h"
#include "support/owned_port.h"
#include "worker/exchange/house_codes.h"
#include "worker/jobs/job_list.h"

namespace tv::exchange::test {
namespace {

using tv::test::FakeHttpServer;
using tv::test::HttpReply;
using tv::test::HttpRequest;
using worker::Address;

// House codes as the register gives them: GUIDs.
const std::string kCode12A_2 = "000000a1-0000-4000-8000-000000000001";
const std::string kCode12A = "000000a2-0000-4000-8000-000000000002";
const std::string kCode12 = "000000a3-0000-4000-8000-000000000003";
const std::string kCode5K2 = "000000a4-0000-4000-8000-000000000004";
const std::string kCodeX = "000000a5-0000-4000-8000-000000000005";
const std::string kCode1 = "000000a6-0000-4000-8000-000000000006";
const std::string kCode2 = "000000a7-0000-4000-8000-000000000007";
const std::string kCode3 = "000000a8-0000-4000-8000-000000000008";
const std::string kCode7 = "000000a9-0000-4000-8000-000000000009";

// One element of an answer: the settlement, the street and the house, each with its code.
std::string Element(const std::string& settlement, const std::string& street, const std::string& house,
                    const std::string& guid, bool with_guid = true) {
  // Builds one answer element by pasting text into JSON without escaping, so names must hold no
  // quotes or backslashes. Levels 1, 7 and 10 carry the settlement, street and house, and
  // with_guid false drops the house's objectGuid.
  return R"({"fullName":"...","addressElements":[{"level":1,"objectGuid":"np-1","name":")" + settlement +
         R"("},{"level":7,"objectGuid":"ul-1","name":")" + street + R"("},{"level":10,)" +
         (with_guid ? R"("objectGuid":")" + guid + R"(",)" : "") + R"("name":")" + house + R"("}]})";
}

// Entries 0 and 1 fold to one house across letter case, a trailing space and the space in 12 а.
// Entry 4 differs only by ё and folds too. So only 0, 2 and 3 start houses, with 3 apart from 2 by
// its building.
TEST(AddressIndex, HousesMeetFoldedWithTheirLetterAndBuilding) {
  worker::AddressIndex index;
  index.Add({"Сосновка", "Лесная", "12А", "", "1"}, 0);
  index.Add({"сосновка", "Лесная ", "12 а", "", "2"}, 1);
  index.Add({"Сосновка", "Лесная", "12", "", "1"}, 2);
  index.Add({"Сосновка", "Лесная", "12", "2", "1"}, 3);
  index.Add({"Сосновка", "Лёсная", "12А", "", "1."}, 4);
  EXPECT_EQ(index.FirstOfEachHouse(), (std::vector<size_t>{0, 2, 3}));
  EXPECT_EQ(index.House({"Сосновка", "Лесная", "12а", "", ""}), (std::vector<size_t>{0, 1, 4}));
  // A building written in the house text as корп. 2 meets the entry whose KORP field is 2.
  EXPECT_EQ(index.House({"Сосновка", "Лесная", "12 корп. 2", "", ""}), (std::vector<size_t>{3}));
  // Entry 4's flat 1. meets flat 1 as well, while entry 1's flat 2 is left out.
  EXPECT_EQ(index.Flat({"Сосновка", "Лесная", "12А", "", "1"}), (std::vector<size_t>{0, 4}));
  EXPECT_TRUE(index.House({"Сосновка", "Лесная", "13", "", ""}).empty());
}

TEST(HouseCodeIn, TheFirstElementThatNamesTheWholeHouse) {
  const Address a{"Сосновка", "Лесная", "12А", "", ""};
  const std::string both = "[" + Element("Сосновка", "Лесная", "12", kCode12) + "," +
                           Element("Сосновка", "Лесная", "12 а", kCode12A) + "," +
                           Element("Сосновка", "Лесная", "12А", kCode12A_2) + "]";
  // 12 а and 12А fold alike and the first such element wins, so the result is kCode12A, not
  // kCode12A_2; the bare 12 element is never taken for 12А.
  EXPECT_EQ(worker::HouseCodeIn(both, a), kCode12A);
  EXPECT_EQ(worker::HouseCodeIn(both, {"Сосновка", "Лесная", "12", "", ""}), kCode12);
  EXPECT_EQ(worker::HouseCodeIn(both, {"Сосновка", "Лесная", "13", "", ""}), std::nullopt);
  EXPECT_EQ(worker::HouseCodeIn(both, {"Ивановка", "Лесная", "12", "", ""}), std::nullopt);
  EXPECT_EQ(worker::HouseCodeIn("[" + Element("Сосновка", "Лесная", "5 корп. 2", kCode5K2) + "]",
                                {"Сосновка", "Лесная", "5", "2", ""}),
            kCode5K2);
  // An answer may also come as an object whose addresses array holds the elements.
  EXPECT_EQ(worker::HouseCodeIn(R"({"addresses":[)" + Element("Сосновка", "Лесная", "12А", kCodeX) + "]}", a), kCodeX);
  // A matching house without objectGuid, or a reply that is not JSON, raises an error instead of
  // giving no code.
  EXPECT_THROW(worker::HouseCodeIn("[" + Element("Сосновка", "Лесная", "12А", "", false) + "]", a),
               worker::AddressReplyError);
  EXPECT_THROW(worker::HouseCodeIn("Internal error", a), worker::AddressReplyError);
}

// A reply nested past any real answer is refused as it is read, never walked level by level down the
// worker's stack; a code that is no GUID is never handed on to be stored. Each is said in words, a long
// value quoted by its first characters.
TEST(HouseCodeIn, DeepRepliesAndCodesThatAreNoGuidAreRefusedInWords) {
  const Address a{"Сосновка", "Лесная", "12А", "", ""};
  // nested(d) puts d empty arrays inside the addresses array, so the reply's depth is d plus two:
  // 30 000 goes far past 64, and nested(60) is 62 and still read.
  const auto nested = [](int depth) {
    return R"({"addresses":[)" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "]}";
  };
  // Each case gives the reply and the exact message expected. A long code is quoted by its first
  // 40 characters and an ellipsis; the 35-character cut GUID is quoted in full.
  struct Case {
    std::string what, reply, said;
  } cases[] = {
      {"30 000 levels", nested(30000), "ответ адресного сервиса вложен глубже 64 уровней и не читается"},
      {"a million levels", std::string(1'000'000, '['), "ответ адресного сервиса вложен глубже 64 уровней и не читается"},
      {"SQL for a code", "[" + Element("Сосновка", "Лесная", "12А", "x'); delete from fias; --") + "]",
       "код дома в ответе адресного сервиса не GUID вида xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx: "
       "\"x'); delete from fias; --\""},
      {"a long code", "[" + Element("Сосновка", "Лесная", "12А", std::string(100000, 'a')) + "]",
       "код дома в ответе адресного сервиса не GUID вида xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx: \"" +
           std::string(40, 'a') + "…\""},
      {"a GUID cut short", "[" + Element("Сосновка", "Лесная", "12А", kCode12A.substr(1)) + "]",
       "код дома в ответе адресного сервиса не GUID вида xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx: \"" +
           kCode12A.substr(1) + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      worker::HouseCodeIn(c.reply, a);
      // Reaching this line means the reply was accepted, which every case must prevent.
      ADD_FAILURE() << "taken";
    } catch (const worker::AddressReplyError& e) {
      EXPECT_EQ(std::string(e.what()), c.said);
    }
  }
  // Nesting a real answer can have is read; a code in capitals is a GUID too.
  EXPECT_EQ(worker::HouseCodeIn(nested(60), a), std::nullopt);
  // Uppercase hex digits pass the GUID check and are returned as given, not lowercased.
  const std::string upper = "8A2F0C1E-0000-4000-8000-00000000ABCD";
  EXPECT_EQ(worker::HouseCodeIn("[" + Element("Сосновка", "Лесная", "12А", upper) + "]", a), upper);
}

class HouseCodes : public ::testing::Test {
 protected:
  // The token holds an ampersand, so it arrives intact only if the client encodes it in the query
  // string.
  HouseCodes() {
    f.Setting("address.service", service.BaseUrl());
    f.Q().Execute({"update last set token=?", {"tok&en"}});
  }
  // Each account's ID equals its KOD, the flat is always 1, and KORP defaults to empty.
  void Account(const std::string& kod, const std::string& npi, const std::string& uli, const std::string& dom,
               const std::string& korp = "") {
    f.Q().Execute({"insert into " + f.Table("kart") + " (ID, KOD, NPI, ULI, DOM, KORP, KV) values (?, ?, ?, ?, ?, ?, '1')",
                   {kod, kod, npi, uli, dom, korp}});
  }
  std::map<std::string, std::string> Codes() {
    std::map<std::string, std::string> out;
    for (const auto& row : f.Q().Select({"select ID, FIAS from fias", {}}).rows) out[row[0].AsText()] = row[1].AsText();
    return out;
  }
  std::vector<std::string> Asked() {
    std::vector<std::string> out;
    for (const HttpRequest& r : service.Requests()) out.push_back(r.Query("addressText"));
    return out;
  }
  // The service knows these houses: each answer lists every element whose street is in the question.
  void Knows(std::vector<std::vector<std::string>> houses) {
    service.SetHandler([houses](const HttpRequest& r) {
      std::string body = "[";
      for (const auto& h : houses)
        if (r.Query("addressText").find(h[1]) != std::string::npos)
          body += (body.size() > 1 ? "," : "") + Element(h[0], h[1], h[2], h[3]);
      return HttpReply{200, body + "]", "application/json"};
    });
  }
  // Calls the walk directly with the service URL; every pause is counted instead of waited out,
  // and returns true.
  worker::HouseCodeResult Request() {
    worker::HouseCodeSetup setup;
    setup.service = service.BaseUrl();
    setup.sleep = [this](std::chrono::milliseconds) {
      ++pauses;
      return true;
    };
    return worker::RequestHouseCodes(f.Q(), setup);
  }

  FakeHttpServer service;
  ExchangeFixture f;
  int pauses = 0;
};

// Account 101 already has a code and 104 shares 103's house, so four questions go out. 103 to 106
// are added and 102's empty code is updated, giving 4, 1 and 4, with one pause per question.
TEST_F(HouseCodes, AsksOncePerHouseWithoutACodeAndWritesEachAccount) {
  Account("101", "Сосновка", "Лесная", "1");   // has its code: never asked
  Account("102", "Сосновка", "Лесная", "2");   // row without a code: updated
  Account("103", "Сосновка", "Лесная", "3");   // no row: added
  Account("104", "Сосновка", "Лесная", "3");   // the same house: no second question
  Account("105", "Сосновка", "Лесная", "12А");
  Account("106", "Сосновка", "Мира & Труда #2", "7", "1");
  f.Q().Execute({"insert into fias (ID, fias) values ('101', 'old-1')", {}});
  f.Q().Execute({"insert into fias (ID, fias, els) values ('102', '', 'E102')", {}});
  Knows({{"Сосновка", "Лесная", "2", kCode2},
         {"Сосновка", "Лесная", "3", kCode3},
         {"Сосновка", "Лесная", "12", kCode12},
         {"Сосновка", "Лесная", "12А", kCode12A},
         {"Сосновка", "Мира & Труда #2", "7 к1", kCode7}});
  const worker::HouseCodeResult r = Request();
  // Each question joins settlement, street and house with commas, followed by корп. 1 for a
  // building. The ampersand and hash in the street arrive as written, and the element 7 к1 is
  // taken for house 7, building 1.
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Сосновка, Лесная, 2", "Сосновка, Лесная, 3", "Сосновка, Лесная, 12А",
                                               "Сосновка, Мира & Труда #2, 7, корп. 1"}));
  EXPECT_EQ(service.Requests().at(0).Query("token"), "tok&en");
  EXPECT_EQ(service.Requests().at(0).path, "/api/address/full-address/parse");
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{
                         {"101", "old-1"}, {"102", kCode2}, {"103", kCode3}, {"104", kCode3}, {"105", kCode12A}, {"106", kCode7}}));
  EXPECT_EQ(r.added, 4);
  EXPECT_EQ(r.updated, 1);
  EXPECT_EQ(r.requests, 4);
  EXPECT_EQ(pauses, 4);
  EXPECT_TRUE(r.errors.empty());
}

// The only account already has its code, so no request goes out and the message reports zeros; the
// in-memory fias table still holds the one stored row.
TEST_F(HouseCodes, TheJobTellsTheFiguresAndNothingToAskCostsNoPause) {
  Account("101", "Сосновка", "Лесная", "1");
  f.Q().Execute({"insert into fias (ID, fias) values ('101', 'old-1')", {}});
  jobs::AddressRegisterRequest(f.P());
  f.Settle();
  EXPECT_TRUE(service.Requests().empty());
  EXPECT_EQ(f.P().g.mes.Get(), "1Запрос кода ФИАС выполнен!\nДобавлено записей  0\nОбновлено 0");
  EXPECT_EQ(f.P().tables.FiasMemTable.RecordCount(), 1);
}

TEST_F(HouseCodes, TheLimitMidwayEndsTheWalkAndIsTold) {
  for (int i = 1; i <= 3; ++i) Account(std::to_string(100 + i), "Сосновка", "Лесная", std::to_string(i));
  int answered = 0;
  service.SetHandler([&answered](const HttpRequest&) {
    // The second answer is plain text about the limit. The walk stops there, the third house is
    // never asked, and only 101's code from the first answer is kept.
    if (++answered == 2) return HttpReply{200, "Достигнут предел обращений на сегодня"};
    return HttpReply{200, "[" + Element("Сосновка", "Лесная", "1", kCode1) + "]"};
  });
  jobs::AddressRegisterRequest(f.P());
  f.Settle();
  EXPECT_EQ(service.Requests().size(), 2u);
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{{"101", kCode1}}));
  EXPECT_EQ(f.P().g.mes.Get(), "1Достигнут предел обращений\nДобавлено записей  1\nОбновлено 0");
}

TEST_F(HouseCodes, UnusableAnswersAreListedAndAServiceThatIsDownStopsTheWalk) {
  Account("101", "Сосновка", "Лесная", "1");
  Account("102", "Сосновка", "Лесная", "2");
  Account("103", "Сосновка", "Лесная", "3");
  service.SetHandler([](const HttpRequest& r) {
    const std::string asked = r.Query("addressText");
    // House 1's element has no code and house 2 gets HTTP 500. Both count as errors, yet the walk
    // still reaches house 3, whose code alone is stored.
    if (asked.ends_with("1")) return HttpReply{200, "[" + Element("Сосновка", "Лесная", "1", "", false) + "]"};
    if (asked.ends_with("2")) return HttpReply{500, "broken"};
    return HttpReply{200, "[" + Element("Сосновка", "Лесная", "3", kCode3) + "]"};
  });
  jobs::AddressRegisterRequest(f.P());
  f.Settle();
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{{"103", kCode3}}));
  EXPECT_EQ(f.P().g.mes.Get(), "1Запрос кода ФИАС выполнен с ошибками\nОшибок: 2\nДобавлено записей  1\nОбновлено 0");
  // The memo lists each failed account with its address and its reason.
  const std::string memo = f.P().form.Memo1.Text();
  EXPECT_NE(memo.find("Лицевой счет 101 (Сосновка, Лесная, 1): в ответе адресного сервиса у дома нет кода"),
            std::string::npos) << memo;
  EXPECT_NE(memo.find("Лицевой счет 102"), std::string::npos) << memo;

  // A reply nested 30 000 deep and a code that is SQL: each house listed with its reason, nothing stored,
  // the program alive to read the next answer.
  ExchangeFixture hostile;
  // A second program and service, so the first fixture's data cannot mix in: one house is answered
  // 30 000 levels deep, another with SQL text as its code.
  FakeHttpServer peer([](const HttpRequest& r) {
    const std::string asked = r.Query("addressText");
    if (asked.ends_with("1"))
      return HttpReply{200, R"({"addresses":[)" + std::string(30000, '[') + std::string(30000, ']') + "]}"};
    if (asked.ends_with("2"))
      return HttpReply{200, "[" + Element("Сосновка", "Лесная", "2", "x'); delete from fias; --") + "]"};
    return HttpReply{200, "[" + Element("Сосновка", "Лесная", "3", kCode3) + "]"};
  });
  hostile.Setting("address.service", peer.BaseUrl());
  for (const char* house : {"1", "2", "3"})
    hostile.Q().Execute({"insert into " + hostile.Table("kart") + " (ID, KOD, NPI, ULI, DOM, KV) values (?, ?, "
                         "'Сосновка', 'Лесная', ?, '1')",
                         {std::string("20") + house, std::string("20") + house, house}});
  jobs::AddressRegisterRequest(hostile.P());
  hostile.Settle();
  std::map<std::string, std::string> stored;
  for (const auto& row : hostile.Q().Select({"select ID, FIAS from fias", {}}).rows)
    stored[row[0].AsText()] = row[1].AsText();
  // Both bad answers are only listed; 203 is stored, so the walk went on after them.
  EXPECT_EQ(stored, (std::map<std::string, std::string>{{"203", kCode3}}));
  const std::string listed = hostile.P().form.Memo1.Text();
  EXPECT_NE(listed.find("Лицевой счет 201 (Сосновка, Лесная, 1): ответ адресного сервиса вложен глубже 64 уровней"),
            std::string::npos) << listed;
  EXPECT_NE(listed.find("Лицевой счет 202 (Сосновка, Лесная, 2): код дома в ответе адресного сервиса не GUID"),
            std::string::npos) << listed;

  ExchangeFixture down;
  const tv::test::ReservedPort closed;  // nothing listens on it
  // A third program whose service address points at the reserved port, so its request cannot
  // connect.
  down.Setting("address.service", "http://127.0.0.1:" + std::to_string(closed.Port()));
  down.Q().Execute({"insert into " + down.Table("kart") + " (ID, KOD, NPI, ULI, DOM) values ('1', '1', 'А', 'Б', '1')", {}});
  jobs::AddressRegisterRequest(down.P());
  down.Settle();
  // The message must start with the unavailability notice, followed by the connection error, whose
  // wording is not fixed.
  EXPECT_EQ(down.P().g.mes.Get().rfind("1Адресный сервис недоступен\nНет соединения с ", 0), 0u) << down.P().g.mes.Get();
}

}  // namespace
}  // namespace tv::exchange::test

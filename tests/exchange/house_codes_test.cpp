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

// One element of an answer: the settlement, the street and the house, each with its code.
std::string Element(const std::string& settlement, const std::string& street, const std::string& house,
                    const std::string& guid, bool with_guid = true) {
  return R"({"fullName":"...","addressElements":[{"level":1,"objectGuid":"np-1","name":")" + settlement +
         R"("},{"level":7,"objectGuid":"ul-1","name":")" + street + R"("},{"level":10,)" +
         (with_guid ? R"("objectGuid":")" + guid + R"(",)" : "") + R"("name":")" + house + R"("}]})";
}

TEST(AddressIndex, HousesMeetFoldedWithTheirLetterAndBuilding) {
  worker::AddressIndex index;
  index.Add({"Сосновка", "Лесная", "12А", "", "1"}, 0);
  index.Add({"сосновка", "Лесная ", "12 а", "", "2"}, 1);
  index.Add({"Сосновка", "Лесная", "12", "", "1"}, 2);
  index.Add({"Сосновка", "Лесная", "12", "2", "1"}, 3);
  index.Add({"Сосновка", "Лёсная", "12А", "", "1."}, 4);
  EXPECT_EQ(index.FirstOfEachHouse(), (std::vector<size_t>{0, 2, 3}));
  EXPECT_EQ(index.House({"Сосновка", "Лесная", "12а", "", ""}), (std::vector<size_t>{0, 1, 4}));
  EXPECT_EQ(index.House({"Сосновка", "Лесная", "12 корп. 2", "", ""}), (std::vector<size_t>{3}));
  EXPECT_EQ(index.Flat({"Сосновка", "Лесная", "12А", "", "1"}), (std::vector<size_t>{0, 4}));
  EXPECT_TRUE(index.House({"Сосновка", "Лесная", "13", "", ""}).empty());
}

TEST(HouseCodeIn, TheFirstElementThatNamesTheWholeHouse) {
  const Address a{"Сосновка", "Лесная", "12А", "", ""};
  const std::string both = "[" + Element("Сосновка", "Лесная", "12", "g12") + "," +
                           Element("Сосновка", "Лесная", "12 а", "g12a") + "," +
                           Element("Сосновка", "Лесная", "12А", "g12a-2") + "]";
  EXPECT_EQ(worker::HouseCodeIn(both, a), "g12a");
  EXPECT_EQ(worker::HouseCodeIn(both, {"Сосновка", "Лесная", "12", "", ""}), "g12");
  EXPECT_EQ(worker::HouseCodeIn(both, {"Сосновка", "Лесная", "13", "", ""}), std::nullopt);
  EXPECT_EQ(worker::HouseCodeIn(both, {"Ивановка", "Лесная", "12", "", ""}), std::nullopt);
  EXPECT_EQ(worker::HouseCodeIn("[" + Element("Сосновка", "Лесная", "5 корп. 2", "g5k2") + "]",
                                {"Сосновка", "Лесная", "5", "2", ""}),
            "g5k2");
  EXPECT_EQ(worker::HouseCodeIn(R"({"addresses":[)" + Element("Сосновка", "Лесная", "12А", "gx") + "]}", a), "gx");
  EXPECT_THROW(worker::HouseCodeIn("[" + Element("Сосновка", "Лесная", "12А", "", false) + "]", a),
               worker::AddressReplyError);
  EXPECT_THROW(worker::HouseCodeIn("Internal error", a), worker::AddressReplyError);
}

class HouseCodes : public ::testing::Test {
 protected:
  HouseCodes() {
    f.Setting("address.service", service.BaseUrl());
    f.Q().Execute({"update last set token=?", {"tok&en"}});
  }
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

TEST_F(HouseCodes, AsksOncePerHouseWithoutACodeAndWritesEachAccount) {
  Account("101", "Сосновка", "Лесная", "1");   // has its code: never asked
  Account("102", "Сосновка", "Лесная", "2");   // row without a code: updated
  Account("103", "Сосновка", "Лесная", "3");   // no row: added
  Account("104", "Сосновка", "Лесная", "3");   // the same house: no second question
  Account("105", "Сосновка", "Лесная", "12А");
  Account("106", "Сосновка", "Мира & Труда #2", "7", "1");
  f.Q().Execute({"insert into fias (ID, fias) values ('101', 'old-1')", {}});
  f.Q().Execute({"insert into fias (ID, fias, els) values ('102', '', 'E102')", {}});
  Knows({{"Сосновка", "Лесная", "2", "g2"},
         {"Сосновка", "Лесная", "3", "g3"},
         {"Сосновка", "Лесная", "12", "g12"},
         {"Сосновка", "Лесная", "12А", "g12a"},
         {"Сосновка", "Мира & Труда #2", "7 к1", "g7"}});
  const worker::HouseCodeResult r = Request();
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Сосновка, Лесная, 2", "Сосновка, Лесная, 3", "Сосновка, Лесная, 12А",
                                               "Сосновка, Мира & Труда #2, 7, корп. 1"}));
  EXPECT_EQ(service.Requests().at(0).Query("token"), "tok&en");
  EXPECT_EQ(service.Requests().at(0).path, "/api/address/full-address/parse");
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{
                         {"101", "old-1"}, {"102", "g2"}, {"103", "g3"}, {"104", "g3"}, {"105", "g12a"}, {"106", "g7"}}));
  EXPECT_EQ(r.added, 4);
  EXPECT_EQ(r.updated, 1);
  EXPECT_EQ(r.requests, 4);
  EXPECT_EQ(pauses, 4);
  EXPECT_TRUE(r.errors.empty());
}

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
    if (++answered == 2) return HttpReply{200, "Достигнут предел обращений на сегодня"};
    return HttpReply{200, "[" + Element("Сосновка", "Лесная", "1", "g1") + "]"};
  });
  jobs::AddressRegisterRequest(f.P());
  f.Settle();
  EXPECT_EQ(service.Requests().size(), 2u);
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{{"101", "g1"}}));
  EXPECT_EQ(f.P().g.mes.Get(), "1Достигнут предел обращений\nДобавлено записей  1\nОбновлено 0");
}

TEST_F(HouseCodes, UnusableAnswersAreListedAndAServiceThatIsDownStopsTheWalk) {
  Account("101", "Сосновка", "Лесная", "1");
  Account("102", "Сосновка", "Лесная", "2");
  Account("103", "Сосновка", "Лесная", "3");
  service.SetHandler([](const HttpRequest& r) {
    const std::string asked = r.Query("addressText");
    if (asked.ends_with("1")) return HttpReply{200, "[" + Element("Сосновка", "Лесная", "1", "", false) + "]"};
    if (asked.ends_with("2")) return HttpReply{500, "broken"};
    return HttpReply{200, "[" + Element("Сосновка", "Лесная", "3", "g3") + "]"};
  });
  jobs::AddressRegisterRequest(f.P());
  f.Settle();
  EXPECT_EQ(Codes(), (std::map<std::string, std::string>{{"103", "g3"}}));
  EXPECT_EQ(f.P().g.mes.Get(), "1Запрос кода ФИАС выполнен с ошибками\nОшибок: 2\nДобавлено записей  1\nОбновлено 0");
  const std::string memo = f.P().form.Memo1.Text();
  EXPECT_NE(memo.find("Лицевой счет 101 (Сосновка, Лесная, 1): в ответе адресного сервиса у дома нет кода"),
            std::string::npos) << memo;
  EXPECT_NE(memo.find("Лицевой счет 102"), std::string::npos) << memo;

  ExchangeFixture down;
  const tv::test::ReservedPort closed;  // nothing listens on it
  down.Setting("address.service", "http://127.0.0.1:" + std::to_string(closed.Port()));
  down.Q().Execute({"insert into " + down.Table("kart") + " (ID, KOD, NPI, ULI, DOM) values ('1', '1', 'А', 'Б', '1')", {}});
  jobs::AddressRegisterRequest(down.P());
  down.Settle();
  EXPECT_EQ(down.P().g.mes.Get().rfind("1Адресный сервис недоступен\nНет соединения с ", 0), 0u) << down.P().g.mes.Get();
}

}  // namespace
}  // namespace tv::exchange::test

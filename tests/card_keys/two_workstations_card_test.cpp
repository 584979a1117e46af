// Two workstations on one account through a Firebird server, each with the card open before the other
// wrote: the stale one acting second never overwrites what the other stored unseen, its address text follows
// the stored parts, the balance it stores follows the rows as stored, and the due it offers is the stored one.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "two_stations.h"
#include "cards/account_mark.h"
#include "cards/account_panel.h"
#include "cards/built_address.h"
#include "cards/card_write.h"
#include "cards/meter_save.h"
#include "cards/receipts.h"
#include "cards/service_write.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "notify/board_feed.h"
#include "platform/os/workstation_format.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "support/driver_script.h"
#include "support/fake_preview.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"

namespace tv::cards::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TwoWorkstationsOnACard : public TwoStations {
 protected:
  TwoWorkstationsOnACard()
      : TwoStations({}, {"delete from korr", "insert into korr (ID, kod, name, kvit) values (1, '1', 'Наличные', '')"}) {}

  // The stored balance of account 1 less what its rows make of it (opening balances, charges, payments).
  std::string BalanceGap() {
    return One("select cast(k.saldo - ((select coalesce(sum(summa), 0) from saldo0325 where id = k.id) + "
               "(select coalesce(sum(summa), 0) from nach0325 where id = k.id) - "
               "(select coalesce(sum(summa), 0) from plat0325 where id = k.id)) as numeric(18, 2)) from kart0325 k "
               "where k.id = '1'");
  }
  static void OpenAccountPanel(Station& s) {
    s.Open("101");
    ASSERT_EQ(s.Run("key Down x4\nkey Enter\nfocused\n"), "Edit35\n");
  }
  // Opens the payment panel of the open card, picks the first kind and leaves the amount field as filled in.
  static void OpenPaymentPanel(Station& s) {
    ASSERT_EQ(s.Run("key Down\nkey Enter\nget focKart\n"), "focKart=21\n");
    s.program->form.Edit18.Clear();
    ASSERT_EQ(s.Run("key Enter\nkey Enter\nshow StringGrid4 Visible\n"), "StringGrid4.Visible=False\n");
  }
  static std::string Pay(Station& s, const std::string& amount) {
    s.program->form.Edit22.SetText(amount);
    return s.Run("key Enter\nkey Enter\nkey Enter\nmessages\n");
  }
  double StoredBalance() { return std::stod(One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'")); }
  // "К оплате" as the card shows it, a number.
  static double ShownBalance(Station& s) {
    std::string shown = s.Show("LO");
    std::replace(shown.begin(), shown.end(), ',', '.');
    return std::stod(shown);
  }
  static std::string ShownMark(Station& s) {
    MemTable& list = s.program->tables.KartMemTable;
    auto hold = list.Hold();
    return list.FieldByName("SOOD").AsString();
  }
};

TEST_F(TwoWorkstationsOnACard, AStaleOwnerSaveIsRefusedTheCardShowsTheStoredOwnerAndTheRepeatIsStored) {
  OpenAccountPanel(*a);
  OpenAccountPanel(*b);
  EXPECT_EQ(a->Run("type Альфа Первая\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(b->Run("type Бета Вторая\nkey Enter\nmessages\nfocused\n"),
            std::string("1") + kChangedElsewhere + "\nEdit35\n");
  EXPECT_EQ(One("select name from kart0325 where id = '1'"), "Альфа Первая");
  EXPECT_EQ(b->Show("Edit35"), "Альфа Первая");
  EXPECT_EQ(b->Show("L2"), "Альфа Первая");
  EXPECT_EQ(One("select count(*) from NEW_TABLE where dei starting with 'Смена владельца'"), "1");
  // The operator repeats the step on the values now shown.
  EXPECT_EQ(b->Run("type Бета Вторая\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(One("select name from kart0325 where id = '1'"), "Бета Вторая");
  EXPECT_EQ(One("select count(*) from NEW_TABLE where oper = 'Смирнова' and dei = 'Смена владельца Альфа Первая'"),
            "1");
  EXPECT_EQ(One("select count(*) from NEW_TABLE where oper = 'Петрова' and dei = 'Смена владельца Бета Вторая'"),
            "1");
}

// One workstation saves a part of the address, the stale one another part: both parts are kept and the
// address text is built from the columns as stored.
TEST_F(TwoWorkstationsOnACard, TheAddressTextFollowsThePartsAsStored) {
  OpenAccountPanel(*a);
  OpenAccountPanel(*b);
  // Enter walks owner, passport, identity, settlement and street to the house (Edit46), then to the flat.
  ASSERT_EQ(a->Run("key Enter x5\nfocused\ntype 7\nkey Enter\nmessages\n"), "Edit46\n");
  ASSERT_EQ(b->Run("key Enter x7\nfocused\ntype 15\nkey Enter\nmessages\n"), "Edit48\n");
  EXPECT_EQ(One("select dom || '|' || kv from kart0325 where id = '1'"), "7|15");
  const std::string address = BuiltAddress({"Лесной", "Садовая", "7", "", "15"});
  EXPECT_EQ(One("select adr from kart0325 where id = '1'"), address);
  EXPECT_EQ(b->Show("Edit44"), address);
  // The first workstation's next part (the building, where the keyboard went) is built over the flat it never
  // saw; its own stale flat is refused.
  EXPECT_EQ(a->Run("focused\ntype 2\nkey Enter\nmessages\nfocused\ntype 16\nkey Enter\nmessages\n"),
            std::string("Edit47\nEdit48\n1") + kChangedElsewhere + "\n");
  EXPECT_EQ(a->Show("Edit48"), "15");
  EXPECT_EQ(One("select adr from kart0325 where id = '1'"), BuiltAddress({"Лесной", "Садовая", "7", "2", "15"}));
}

// The stale workstation takes a payment after the other one stored a reading the charges follow: the balance
// it stores is the rows' balance, not one from the reading its card still held.
TEST_F(TwoWorkstationsOnACard, APaymentOnAStaleCardStoresTheBalanceOfTheStoredRows) {
  a->Open("101");
  b->Open("101");
  const std::string before = One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'");
  ASSERT_EQ(b->Run("key Enter\ntype 190\nkey Enter\nmessages\n"), "");
  const std::string changed = One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'");
  ASSERT_NE(changed, before);
  ASSERT_EQ(BalanceGap(), "0");
  OpenPaymentPanel(*a);
  EXPECT_EQ(Pay(*a, "1000"), "");
  EXPECT_EQ(One("select count(*) from plat0325 where id = '1'"), "1");
  // The payment takes 1000 off the balance the other workstation's reading left, the charges unchanged.
  EXPECT_DOUBLE_EQ(std::stod(One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'")),
                   std::stod(changed) - 1000);
  EXPECT_EQ(BalanceGap(), "0");
  EXPECT_EQ(One("select vm_pokk from counts0325 where ind_cou = 'm1'"), "190");
  // The card that took the payment shows the stored balance.
  std::string shown = a->Show("LO");
  std::replace(shown.begin(), shown.end(), ',', '.');
  EXPECT_DOUBLE_EQ(std::stod(shown), std::stod(One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'")));
}

// A payment on one workstation; the other, whose card was open before, offers the stored due.
TEST_F(TwoWorkstationsOnACard, ThePaymentPanelFillsInTheStoredDue) {
  a->Open("101");
  b->Open("101");
  const std::string shown_before = b->Show("LO");
  OpenPaymentPanel(*a);
  ASSERT_EQ(Pay(*a, "500"), "");
  const std::string due = a->Show("LO");
  ASSERT_NE(due, shown_before);
  OpenPaymentPanel(*b);
  EXPECT_EQ(b->Show("Edit22"), due);
  EXPECT_EQ(b->Show("LO"), due);
}

// A row a cash desk posts on the board with an account's number, as another workstation's change of it: the
// card open on that account before the change shows the stored balance without a key pressed; a row of
// another account leaves it as it is.
TEST_F(TwoWorkstationsOnACard, ACardShowsTheStoredBalanceOnceTheBoardAnnouncesItsAccount) {
  a->Open("101");
  b->Open("101");
  b->FollowBoard();
  const std::string shown_before = b->Show("LO");
  OpenPaymentPanel(*a);
  ASSERT_EQ(Pay(*a, "500"), "");
  const std::string due = a->Show("LO");
  ASSERT_NE(due, shown_before);
  auto announce = [&](const std::string& account) {
    const ResultSet last = board_rows.Select({"select coalesce(max(id), 0) + 1 from stopi0325", {}});
    const std::string id = std::string(last.rows.at(0).at(0).AsText());
    board_rows.Execute({"insert into stopi0325 (id, polz, text, ls, summ) values (?, 'Касса', 'оплата', ?, '500.00')",
                        {Value(id), Value(account)}});
    // The feed has shown the row once it waits for the next id.
    b->driver->WaitUntil("idsms", std::to_string(std::stoll(id) + 1));
  };
  announce("102");
  EXPECT_EQ(b->Show("LO"), shown_before);
  announce("101");
  EXPECT_EQ(b->Show("LO"), due);
  EXPECT_EQ(b->Run("get focKart\nfocused\nmessages\n"), "focKart=1\nEdit2\n");
  // The payment panel it opens next offers the stored due too.
  OpenPaymentPanel(*b);
  EXPECT_EQ(b->Show("Edit22"), due);
}

// The stale workstation's reading over one it never saw is refused; the panel shows the stored reading, and
// a reading entered over it is stored.
TEST_F(TwoWorkstationsOnACard, AStaleReadingIsRefusedAndTheStoredOneShown) {
  a->Open("101");
  b->Open("101");
  ASSERT_EQ(a->Run("key Enter\ntype 150\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(b->Run("key Enter\ntype 130\nkey Enter\nmessages\nshow Edit32\n"),
            std::string("1") + kMeterChanged + "\nEdit32.Text=150\n");
  EXPECT_EQ(One("select vm_pokk from counts0325 where ind_cou = 'm1'"), "150");
  EXPECT_EQ(BalanceGap(), "0");
  EXPECT_EQ(b->Run("type 160\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(One("select vm_pokk from counts0325 where ind_cou = 'm1'"), "160");
  EXPECT_EQ(BalanceGap(), "0");
}

// The user a workstation is logged in as is deleted on another: its next payment and its next change are
// refused in words, and nothing is written under the name.
TEST_F(TwoWorkstationsOnACard, AUserDeletedMeanwhileWritesNothing) {
  Sql("insert into pass (ID, name, dolj, numkvit) values (77, 'Петрова', 'Кассир', '1')");
  b->program->g.polzovatelid = "77";
  b->Open("101");
  OpenPaymentPanel(*b);
  Sql("delete from pass where ID = 77");  // the users' book on the other workstation
  EXPECT_EQ(Pay(*b, "100"), std::string("1") + kUserGone + "\n");
  EXPECT_EQ(b->Run("get focKart\n"), "focKart=21\n");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  ASSERT_EQ(b->Run("key Esc\nkey Down x3\nkey Enter\nfocused\n"), "Edit35\n");
  EXPECT_EQ(b->Run("type Бета Вторая\nkey Enter\nmessages\nfocused\n"), std::string("1") + kUserGone + "\nEdit35\n");
  EXPECT_EQ(One("select name from kart0325 where id = '1'"), "Иванов И.И.");
  EXPECT_EQ(One("select count(*) from NEW_TABLE where oper = 'Петрова'"), "0");
}

// The month closed on another workstation: the payment is refused in words that say so, and the engine's
// text stays out of them.
TEST_F(TwoWorkstationsOnACard, APaymentIntoAMonthClosedMeanwhileIsRefusedInWords) {
  b->Open("101");
  OpenPaymentPanel(*b);
  // The closing's guard on the month's payments, as a closing leaves it.
  Sql("create exception TV_MONTH_CLOSED 'month closed'");
  Sql("create trigger TV_CLOSED_PLAT0325 for plat0325 before insert as begin exception TV_MONTH_CLOSED; end");
  EXPECT_EQ(Pay(*b, "100"), std::string("1") + kMonthClosedMeanwhile + "\n");
  EXPECT_EQ(One("select count(*) from plat0325"), "0");
  // The panel stays up with the keyboard in its first field, and Esc closes it.
  EXPECT_EQ(b->Run("focused\nget focKart\nkey Esc\nget focKart\n"), "Edit18\nfocKart=21\nfocKart=2\n");
}

// A closing on another workstation while this one has its card open and has written through it already, so
// that the statements of its payment, its reading and its owner's change were prepared before the closing
// made the month's guard: each of them after the closing is refused in the closed month's words and nothing
// more lands in the closed month, nor does the court mark; the payment panel opened after the closing says so
// and the keyboard stays on the card's menu.
TEST_F(TwoWorkstationsOnACard, WritesAfterAClosingElsewhereAreRefusedAndNothingLandsInTheClosedMonth) {
  b->Open("101");
  OpenPaymentPanel(*b);
  ASSERT_EQ(Pay(*b, "100"), "");
  ASSERT_EQ(b->Run("key Down x3\nkey Enter\nfocused\n"), "Edit35\n");
  ASSERT_EQ(b->Run("type Бета Вторая\nkey Enter\nmessages\nkey Esc\nget focKart\n"), "focKart=5\n");
  ASSERT_EQ(b->Run("key Up x4\nkey Enter\ntype 150\nkey Enter\nmessages\nget focKart\n"), "focKart=1\n");
  OpenPaymentPanel(*b);
  const auto closed_month = [this] {
    return One("select count(*) || '|' || cast(coalesce(sum(summa), 0) as numeric(18, 2)) from plat0325") + " " +
           One("select vm_pokk from counts0325 where ind_cou = 'm1'") + " " +
           One("select name || '|' || coalesce(sood, '') from kart0325 where id = '1'") + " " +
           One("select count(*) from NEW_TABLE");
  };
  const std::string before = closed_month();
  ASSERT_EQ(before.substr(0, before.find(' ')), "1|100.00");
  CloseMonthElsewhere();
  ASSERT_EQ(One("select per from period where id = (select max(id) from period)"), "k0425");

  const std::string refused = std::string("1") + kMonthClosedMeanwhile + "\n";
  EXPECT_EQ(Pay(*b, "5"), refused);
  EXPECT_EQ(b->Run("get focKart\nkey Esc\nkey Down x3\nkey Enter\nfocused\n"), "focKart=21\nEdit35\n");
  EXPECT_EQ(b->Run("type Гамма Третья\nkey Enter\nmessages\nkey Esc\n"), refused);
  EXPECT_EQ(b->Run("key Up x4\nkey Enter\ntype 190\nkey Enter\nmessages\nkey Esc\nget focKart\nfocused\n"),
            refused + "focKart=1\nEdit2\n");
  // The payment panel opened now says the same; the keyboard stays on the card's menu.
  EXPECT_EQ(b->Run("key Down\nkey Enter\nmessages\nget focKart\nfocused\n"), refused + "focKart=2\nEdit2\n");
  EXPECT_EQ(b->Run("key F10\nmessages\n"), refused);  // the court mark
  EXPECT_EQ(closed_month(), before);
  EXPECT_EQ(One("select count(*) from plat0425"), "0");

  // The card opened again after the closing, its stored balance set off in the closed month as only the
  // closing may: its recomputation would put the balance right, and writes nothing into the closed month.
  {
    sql::Transaction closing(check);
    query.Select({"select rdb$set_context('USER_TRANSACTION', 'TV_MONTH_CLOSING', '1') from rdb$database", {}});
    Sql("update kart0325 set saldo = 0 where id = '1'");
    closing.Commit();
  }
  ASSERT_EQ(b->Run("key Esc\nget focus\n"), "focus=111\n");
  b->Open("101");
  EXPECT_EQ(b->Run("messages\n"), refused);
  EXPECT_EQ(One("select saldo from kart0325 where id = '1'"), "0");
}

// The stale workstation's service step after the other one changed the first service's factor: refused with
// nothing written, the panel showing the services as stored, and the same step repeated over them is stored.
struct StaleServiceStep {
  const char* name;
  const char* keys;      // on the service panel, on the first service
  const char* repeated;  // the stored rows' keys and factors after the repeat
};

class StaleServiceWrite : public TwoWorkstationsOnACard, public ::testing::WithParamInterface<StaleServiceStep> {
 protected:
  static void OpenServicePanel(Station& s) {
    s.Open("101");
    ASSERT_EQ(s.Run("key Down x2\nkey Enter\nget focKart\nfocused\n"), "focKart=31\nEdit41\n");
  }
  std::string Services() {
    std::string rows;
    for (const auto& row : query.Select({"select I, KOIF from kart_u0325 where ID = '1' order by I", {}}).rows)
      rows += std::string(row[0].AsText()) + "=" + std::string(row[1].AsText()) + " ";
    return rows;
  }
};

TEST_P(StaleServiceWrite, IsRefusedTheStoredServicesShownAndTheRepeatIsStored) {
  OpenServicePanel(*a);
  OpenServicePanel(*b);
  ASSERT_EQ(a->Run("type 2,5\nkey Enter\nmessages\n"), "");
  const std::string tokens = One("select udob from kart0325 where id = '1'");
  EXPECT_EQ(b->Run(std::string(GetParam().keys) + "messages\nfocused\nshow Edit41\n"),
            std::string("1") + kServicesChanged + "\nEdit41\nEdit41.Text=2,5\n");
  EXPECT_EQ(Services(), "s1=2,5 s2=1 ");
  EXPECT_EQ(One("select udob from kart0325 where id = '1'"), tokens);
  EXPECT_EQ(One("select count(*) from NEW_TABLE where oper = 'Петрова'"), "0");
  EXPECT_EQ(b->Run(std::string(GetParam().keys) + "messages\n"), "");
  EXPECT_EQ(Services(), GetParam().repeated);
  EXPECT_EQ(BalanceGap(), "0");
}

INSTANTIATE_TEST_SUITE_P(Steps, StaleServiceWrite,
                         ::testing::Values(StaleServiceStep{"Save", "type 3\nkey Enter\n", "s1=3 s2=1 "},
                                           StaleServiceStep{"Delete", "key Right\nkey Down x2\nkey Enter\n", "s2=1 "}),
                         [](const auto& test) { return std::string(test.param.name); });

// The stale workstation stores a reading after the other one deleted a service: the charges it stores follow
// the services as stored, not its card's copy.
TEST_F(TwoWorkstationsOnACard, AReadingOnAStaleCardIsChargedOnTheStoredServices) {
  a->Open("101");
  b->Open("101");
  ASSERT_EQ(a->Run("key Down x2\nkey Enter\nkey Right\nkey Down x2\nkey Enter\nmessages\n"), "");
  ASSERT_EQ(One("select count(*) from kart_u0325 where id = '1' and pr_nach = '1'"), "0");
  EXPECT_EQ(b->Run("key Enter\ntype 190\nkey Enter\nmessages\n"), "");
  EXPECT_EQ(One("select vm_pokk from counts0325 where ind_cou = 'm1'"), "190");
  EXPECT_EQ(One("select count(*) from nach0325 where id = '1' and pr_nach = '1'"), "0");
  EXPECT_NE(One("select count(*) from nach0325 where id = '1' and pr_nach = '2'"), "0");
  EXPECT_EQ(BalanceGap(), "0");
  // The card that stored the reading shows the stored balance.
  std::string shown = b->Show("LO");
  std::replace(shown.begin(), shown.end(), ',', '.');
  EXPECT_DOUBLE_EQ(std::stod(shown), std::stod(One("select cast(saldo as numeric(18, 2)) from kart0325 where id = '1'")));
}

// A meter's reading, a meter registered or closed, or a service's change into a month the other workstation closed meanwhile: refused in
// words that say so, nothing stored, the engine's text kept out of them.
struct ClosedMonthStep {
  const char* name;
  const char* table;   // the table whose rows the closing's guard refuses
  const char* column;  // and its column the step would change
  const char* keys;    // from the open card
  const char* stored;  // what the column still holds
  const char* after;   // the one control with the keyboard after the refusal, and what Down then does
};

class WriteIntoAClosedMonth : public TwoWorkstationsOnACard, public ::testing::WithParamInterface<ClosedMonthStep> {};

TEST_P(WriteIntoAClosedMonth, IsRefusedInWords) {
  const ClosedMonthStep& step = GetParam();
  b->Open("101");
  Sql("create exception TV_MONTH_CLOSED 'month closed'");
  Sql(std::string("create trigger TV_CLOSED_GUARD for ") + step.table +
      " before insert or update or delete as begin exception TV_MONTH_CLOSED; end");
  EXPECT_EQ(b->Run(std::string(step.keys) + "messages\n"), std::string("1") + kMonthClosedMeanwhile + "\n");
  // The refusal leaves the keyboard on one control where the next key works: the field the operator was in,
  // or the meter's operations menu, where Down moves on.
  EXPECT_EQ(b->Run("focused\nget focKart\nkey Down\nfocused\nget focKart\n"), step.after);
  EXPECT_EQ(One(std::string("select cast(list(") + step.column + ", '|') as varchar(100)) from " + step.table +
                " where id = '1'"),
            step.stored);
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteIntoAClosedMonth,
                         ::testing::Values(ClosedMonthStep{"Reading", "counts0325", "vm_pokk", "key Enter\ntype 190\nkey Enter\n", "112",
                                                           "Edit32\nfocKart=11\nEdit32\nfocKart=11\n"},
                                           ClosedMonthStep{"NewMeter", "counts0325", "vm_pokk",
                                                           "key Enter\nkey Right\nkey Down\nkey Enter\n", "112",
                                                           "Edit2\nfocKart=112\nEdit2\nfocKart=113\n"},
                                           ClosedMonthStep{"ClosedMeter", "counts0325", "vm_pokk",
                                                           "key Enter\nkey Right\nkey Down x2\nkey Enter\n", "112",
                                                           "Edit32\nfocKart=11\nEdit32\nfocKart=11\n"},
                                           ClosedMonthStep{"Service", "kart_u0325", "koif",
                                                           "key Down x2\nkey Enter\ntype 3\nkey Enter\n", "1|1",
                                                           "Edit41\nfocKart=31\nEdit41\nfocKart=31\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The water's price changed in the tariffs book of another workstation while this card, and its payment panel,
// were open: what the card writes next is charged at the stored price, and the card shows that price.
enum class WriteAfterPrice { Reading, Payment };
struct PriceChangeStep {
  const char* name;
  WriteAfterPrice write;
  const char* water;  // the quantity of water the stored charge counts
};

class WriteAfterAPriceChange : public TwoWorkstationsOnACard, public ::testing::WithParamInterface<PriceChangeStep> {};

TEST_P(WriteAfterAPriceChange, IsChargedAtTheStoredPrice) {
  const PriceChangeStep& step = GetParam();
  b->Open("101");
  if (step.write == WriteAfterPrice::Payment) OpenPaymentPanel(*b);
  // Water at 40 and sewage at 25,50.
  ASSERT_EQ(b->Show("LabelTar"), "ТАРИФ В СУММЕ " + os::FormatMoney(65.5));
  Sql("update tarif0325 set tarif = 60 where kod = '1'");
  const std::string told =
      step.write == WriteAfterPrice::Reading ? b->Run("key Enter\ntype 190\nkey Enter\nmessages\n") : Pay(*b, "100");
  EXPECT_EQ(told, "");
  EXPECT_EQ(One("select cast(kol as integer) from nach0325 where id = '1' and pr_nach = '1'"), step.water);
  EXPECT_EQ(One("select cast(summa - kol * 60 as numeric(18, 2)) from nach0325 where id = '1' and pr_nach = '1'"), "0");
  EXPECT_EQ(BalanceGap(), "0");
  EXPECT_EQ(b->Show("LabelTar"), "ТАРИФ В СУММЕ " + os::FormatMoney(85.5));
  EXPECT_DOUBLE_EQ(ShownBalance(*b), StoredBalance());
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteAfterAPriceChange,
                         ::testing::Values(PriceChangeStep{"Reading", WriteAfterPrice::Reading, "90"},
                                           PriceChangeStep{"Payment", WriteAfterPrice::Payment, "12"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The court mark set on another workstation while this card's payment panel was open: the payment clears it
// when the stored balance falls below the mark's threshold and keeps it above, as the stored rows decide, and
// the card holds the mark stored.
struct MarkAfterPayment {
  const char* name;
  double left;       // the balance the payment leaves
  const char* mark;  // stored afterwards
};

class APaymentUnderAMarkSetElsewhere : public TwoWorkstationsOnACard,
                                       public ::testing::WithParamInterface<MarkAfterPayment> {};

TEST_P(APaymentUnderAMarkSetElsewhere, LeavesTheMarkTheStoredBalanceDecides) {
  const MarkAfterPayment& step = GetParam();
  b->Open("101");
  OpenPaymentPanel(*b);
  const double due = StoredBalance();
  ASSERT_GT(due, step.left + 1);
  ASSERT_EQ(ShownMark(*b), "");
  Sql(std::string("update kart0325 set sood = '") + kMarkCourt + "' where id = '1'");  // F10 on the other one
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f", due - step.left);
  EXPECT_EQ(Pay(*b, amount), "");
  EXPECT_EQ(One("select sood from kart0325 where id = '1'"), step.mark);
  EXPECT_DOUBLE_EQ(StoredBalance(), step.left);
  EXPECT_EQ(BalanceGap(), "0");
  EXPECT_EQ(ShownMark(*b), step.mark);
}

INSTANTIATE_TEST_SUITE_P(Payments, APaymentUnderAMarkSetElsewhere,
                         ::testing::Values(MarkAfterPayment{"BelowTheThreshold", 100, ""},
                                           MarkAfterPayment{"AboveTheThreshold", 600, kMarkCourt}),
                         [](const auto& test) { return std::string(test.param.name); });

// A payment cancelled on another workstation while this card was open: the receipt printed from the card
// lists the payments and the debt as stored, not as the card read them.
TEST_F(TwoWorkstationsOnACard, AReceiptAfterACancellationElsewhereShowsTheStoredRows) {
  a->Open("101");
  OpenPaymentPanel(*a);
  ASSERT_EQ(Pay(*a, "500"), "");
  b->Open("101");
  const double paid_down = StoredBalance();
  // The cancellation: the row goes, and that workstation's recomputation stores the balance without it.
  Sql("delete from plat0325 where id = '1'");
  ASSERT_EQ(a->Run("key Enter\nget focKart\nkey Esc\n"), "focKart=21\n");
  ASSERT_DOUBLE_EQ(StoredBalance(), paid_down + 500);
  program::Program& p = *b->program;
  const std::optional<ReceiptData> receipt =
      p.loop.Invoke([&] { return StoredReceipt(p, ReceiptCaller::PrintMenu); });
  ASSERT_TRUE(receipt.has_value());
  EXPECT_TRUE(receipt->payments.empty());
  EXPECT_DOUBLE_EQ(receipt->closing, StoredBalance());
  EXPECT_THAT(TextReceipt(*receipt), Not(HasSubstr(os::FormatMoney(500))));
  // The card shows what the receipt was built from.
  EXPECT_DOUBLE_EQ(ShownBalance(*b), StoredBalance());
}

// A write of the stale card refused (a reading over one it never saw, a reading of a meter another workstation
// deleted) after the other workstation changed the meter and took a payment: the card shows the balance stored,
// and keeps showing it once its panel is left.
struct RefusedReading {
  const char* name;
  const char* keys;  // on the other workstation's open card, changing the meter
  const char* sql;   // or the meter's change as stored there
  const char* told;
};

class ARefusedReading : public TwoWorkstationsOnACard, public ::testing::WithParamInterface<RefusedReading> {};

TEST_P(ARefusedReading, LeavesTheCardShowingTheStoredBalance) {
  const RefusedReading& step = GetParam();
  a->Open("101");
  b->Open("101");
  ASSERT_EQ(a->Run(std::string(step.keys) + "messages\n"), "");
  if (*step.sql != '\0') Sql(step.sql);
  OpenPaymentPanel(*a);  // its recomputation stores the balance that follows the meter's change
  ASSERT_EQ(Pay(*a, "700"), "");
  ASSERT_EQ(BalanceGap(), "0");
  ASSERT_NE(ShownBalance(*b), StoredBalance());
  EXPECT_EQ(b->Run("key Enter\ntype 130\nkey Enter\nmessages\n"), std::string("1") + step.told + "\n");
  EXPECT_DOUBLE_EQ(ShownBalance(*b), StoredBalance());
  EXPECT_EQ(b->Run("key Esc\nmessages\n"), "");
  EXPECT_DOUBLE_EQ(ShownBalance(*b), StoredBalance());
}

INSTANTIATE_TEST_SUITE_P(Steps, ARefusedReading,
                         ::testing::Values(RefusedReading{"Stale", "key Enter\ntype 150\nkey Enter\n", "", kMeterChanged},
                                           RefusedReading{"MeterDeleted", "",
                                                          "delete from counts0325 where ind_cou = 'm1'", kMeterGone}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tv::cards::test

// The account panel's commands through the keys: deleting an account (refused with an opening balance or
// payments, all or nothing) and duplicating one under a number and id no month has used.

#include <gtest/gtest.h>

#include <set>

#include "card_fixture.h"
#include "cards/account_operations.h"
#include "platform/os/workstation_format.h"

namespace tv::cards::test {
namespace {

// Numbers 251 and 252 are taken, so the number search stops at 253. With no id taken, the expected
// id is 100001 plus 254, one past where that search stopped: 100255.
TEST(NextAccountKeys, TheIdSearchGoesOnFromTheNumberSearchsCounter) {
  const std::set<std::string> kods = {"251", "252"};
  const std::set<std::string> none;
  const auto keys = NextAccountKeys(
      250, [&](const std::string& k) { return kods.count(k) > 0; }, [&](const std::string& k) { return none.count(k) > 0; });
  EXPECT_EQ(keys.kod, "253");
  EXPECT_EQ(keys.id, std::to_string(250 + 100001 + 4));
}

class AccountOperations : public CardFixture {
 protected:
  AccountOperations() { program.g.polzovatel = "Смирнова"; }
  std::vector<std::string> Sql(const std::string& statement) { return driver.Sql(statement); }
  // The account panel of the card with its command row on `code` ("511", "512").
  void OnCommand(const std::string& kod, const std::string& code) {
    Open(kod);
    ASSERT_EQ(Run("key Down x4\nkey Enter\nget focKart\n"), "focKart=51\n");
    program.g.focKart = code;
    program.form.Edit2.SetFocus();
  }
  // One count per March table, concatenated in the order kart, counts, kart_u, nach, saldo, plat.
  // For example, "000000" means no row is left, and "112…" means one account row, one meter row
  // and two kart_u rows.
  std::string AccountRows(const std::string& id) {
    std::string counts;
    for (const char* t : {"kart", "counts", "kart_u", "nach", "saldo", "plat"})
      counts += Sql(std::string("select count(*) from ") + t + "0325 where ID = '" + id + "'").at(0);
    return counts;
  }
};

TEST_F(AccountOperations, DeletingAnAccountWithAZeroBalanceRemovesItsRowsOfTheMonth) {
  OnCommand("101", "512");
  EXPECT_EQ(Run("key Enter\nmessages\nget focus\nget focKart\nshow ImKart\nshow ImLS\n"),
            "2Карточка удалена.\nfocus=111\nfocKart=5\nImKart.Visible=False\nImLS.Visible=False\n");
  // Every March table lost the account's rows.
  EXPECT_EQ(AccountRows("1"), "000000");
  // Other months stay, and with them the identity row their cards show.
  EXPECT_EQ(Sql("select count(*) from fias where ID = '101'"), std::vector<std::string>{"1"});
  EXPECT_EQ(Sql("select count(*) from kart0225 where ID = '1'"), std::vector<std::string>{"1"});
  EXPECT_EQ(Sql("select OPER, DEI from NEW_TABLE where DEI starting with 'Удаление'"),
            std::vector<std::string>{"Смирнова\tУдаление карточки абонента лицевой счет 101"});
  EXPECT_FALSE(program.tables.KartMemTable.Locate("KOD", {Value("101")}));
  // The list lost its row too: Enter on the list's row opens the account shown there.
  EXPECT_EQ(Run("show Grid1 RowCount\nshow Grid1 Cells[0,0]\nshow Labgrid Text\nkey Enter\nshow L1 Text\n"),
            "Grid1.RowCount=1\nGrid1.Cells[0,0]=102\nLabgrid.Text=Найдено лицевых счетов 1. Количество проживающих 2. "
            "Общая сумма долга 0,00.\nL1.Text=ЛИЦЕВОЙ СЧЕТ № 102\n");
}

TEST_F(AccountOperations, AnOpeningBalanceOrAPaymentKeepsTheAccount) {
  // A balance of -0.01 is not zero, so the delete is refused and focus goes to 112 instead of back
  // to the list.
  Sql("insert into saldo0325 (ID, SUMMA, PR_NACH) values ('1', -0.01, '1')");
  OnCommand("101", "512");
  const std::string rows = AccountRows("1");
  EXPECT_EQ(Run("key Enter\nmessages\nget focus\n"),
            "1Для удаления карточки входящее сальдо должно быть нулевым.\nfocus=112\n");
  EXPECT_EQ(AccountRows("1"), rows);

  Sql("insert into plat0325 (ID, SUMMA, DAT) values ('2', 100, '05.03.2025')");
  // Two Esc presses leave the panel and the card for the list (focus 111) before the second
  // account is opened.
  ASSERT_EQ(Run("key Esc\nkey Esc\nget focus\n"), "focus=111\n");
  OnCommand("102", "512");
  const std::string payer = AccountRows("2");
  // The first digit is the kart count and the sixth the plat count. "11" means the account row and
  // the payment inserted above are both there.
  EXPECT_EQ(payer.substr(0, 1) + payer.substr(5), "11");
  EXPECT_EQ(Run("key Enter\nmessages\nget focus\n"),
            "1У лицевого счета есть оплаты в этом месяце: карточка не удалена.\nfocus=112\n");
  EXPECT_EQ(AccountRows("2"), payer);
}

TEST_F(AccountOperations, AFailureHalfWayThroughADeleteLeavesEveryRow) {
  Sql("create exception no_delete 'no delete'");
  // The trigger makes every delete from saldo0325 fail. A delete that already removed rows from
  // the tables before saldo must end with all of them back.
  Sql("create trigger saldo_kept for saldo0325 before delete as begin exception no_delete; end");
  Sql("insert into saldo0325 (ID, SUMMA, PR_NACH) values ('1', 0, '1')");
  OnCommand("101", "512");
  const std::string rows = AccountRows("1");
  // The kart, counts and kart_u counts are 1, 1 and 2. The saldo count (fifth place) is nonzero
  // because of the row inserted above, so the trigger is reached.
  EXPECT_EQ(rows.substr(0, 3), "112");
  EXPECT_NE(rows.substr(4, 1), "0");
  EXPECT_NE(Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(AccountRows("1"), rows);
  EXPECT_EQ(Sql("select count(*) from fias where ID = '101'"), std::vector<std::string>{"1"});
  // A failed delete writes no chronology row, and the account stays in the in-memory list.
  EXPECT_EQ(Sql("select count(*) from NEW_TABLE where DEI starting with 'Удаление'"), std::vector<std::string>{"0"});
  EXPECT_TRUE(program.tables.KartMemTable.Locate("KOD", {Value("101")}));
}

TEST_F(AccountOperations, ADuplicateTakesANumberAndIdNoMonthHasUsed) {
  // Number 3 is taken in January only, id 100006 by a chronology row of a deleted account.
  Sql("insert into kart0125 (ID, KOD, SALDO, KVI, DOMI) values ('100099', '3', 0, 0, 0)");
  Sql("insert into NEW_TABLE (ID, dat, oper, dei) values ('100006', '01.02.2025', 'x', 'Удаление карточки')");
  OnCommand("101", "511");
  EXPECT_EQ(Run("key Enter\nget focKart\nfocused\nshow L1 Text\nshow Edit44\nshow Edit35\nshow Label34 Text\n"
                "show Labgrid Text\n"),
            "focKart=51\nEdit35\nL1.Text=ЛИЦЕВОЙ СЧЕТ № 4\nEdit44.Text=Лесной ул.Садовая\nEdit35.Text=\n"
            "Label34.Text=ПРИБОРЫ УЧЕТА НЕ НАЙДЕНЫ\nLabgrid.Text=Найдено лицевых счетов 3. Количество проживающих 5. "
            "Общая сумма долга 786,00.\n");
  const std::chrono::year_month_day today = os::Today();
  // The copy keeps the address and the area fields. It starts with zero residents, a zero balance
  // and a charge schedule of twelve zeros, and its start date is the first day of the current
  // month.
  EXPECT_EQ(Sql("select ID, NP, NPI, KOD_UL, ULI, RAUTE, RAION, KONT, UF, GRAF, DATA_N, K_CHEL, SALDO, UDOB from "
                "kart0325 where KOD = '4'"),
            std::vector<std::string>{"100007\t1\tЛесной\t7\tСадовая\t2\t1\t1\tФиз. Лицо\t0,0,0,0,0,0,0,0,0,0,0,0,\t" +
                                     os::FormatShortDate(today.year() / today.month() / 1) + "\t0\t0\t"});
  EXPECT_EQ(Sql("select ID, DEI from NEW_TABLE where DEI starting with 'Регистрация'"),
            std::vector<std::string>{"100007\tРегистрация абонента лицевой счет 4"});
  // The in-memory list gains the new account and now holds three.
  EXPECT_EQ(program.tables.KartMemTable.RecordCount(), 3);
}

}  // namespace
}  // namespace tv::cards::test

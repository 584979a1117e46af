// A settlement or street renamed in its book rewrites the built addresses of its accounts in the book's own
// transaction: all of them with the book's row, none when one fails, and the in-memory accounts untouched.

#include <string>
#include <vector>

#include "books_fixture.h"

namespace tv::dispatch::test {
namespace {

using Strings = std::vector<std::string>;

class AddressRewrite : public BooksFixture {
 protected:
  AddressRewrite() : BooksFixture(std::chrono::milliseconds(5)) {
    Sql("insert into kart0325 (ID, KOD, NAME, UF, np, npi, kod_ul, uli, dom, korp, adr) values "
        "('3', '103', 'Сидоров', 'Ф', '2', 'Берёзовка', '42', 'Речная', '1', 'А', 'Берёзовка ул. Речная д.1 кор.А')");
    Sql("insert into kart0325 (ID, KOD, NAME, UF, np, npi, kod_ul, uli, adr) values "
        "('4', '104', 'Кузнецов', 'Ф', '1', 'Сосновка', '', '', 'Сосновка')");
    OpenSettings();
  }
  Strings Addresses() { return Rows("select ID, adr, np, npi, kod_ul, uli from kart0325 order by ID"); }
  std::string InMemoryAddress(const std::string& id) {
    MemTable& t = program.tables.KartMemTable;
    auto hold = t.Hold();
    EXPECT_TRUE(t.Locate("ID", {Value(id)}));
    return t.FieldByName("adr").AsString();
  }
};

TEST_F(AddressRewrite, ARenamedSettlementRewritesItsAccountsOnly) {
  const std::string before = InMemoryAddress("1");
  EXPECT_EQ(Run("key Enter\nkey Down\nkey Enter\nkey Enter\ntype Сосновый Бор\nkey Enter\nwait idle\nmessages\n"), "");
  EXPECT_EQ(Addresses(), (Strings{"1|Сосновый Бор ул. Лесная д.5 кв.12|1|Сосновый Бор|40|Лесная",
                                  "2|Сосновый Бор пер. Садовый д.3|1|Сосновый Бор|41|Садовый",
                                  "3|Берёзовка ул. Речная д.1 кор.А|2|Берёзовка|42|Речная",
                                  "4|Сосновый Бор|1|Сосновый Бор||"}));
  EXPECT_EQ(Rows("select name from np where ID = 1"), (Strings{"Сосновый Бор"}));
  EXPECT_EQ(program.form.StringGrid10.Cells(1, 1), "Сосновый Бор");
  // The account list in memory keeps what it loaded, and is not left filtered.
  EXPECT_EQ(InMemoryAddress("1"), before);
  EXPECT_FALSE(program.tables.KartMemTable.Filtered());
}

TEST_F(AddressRewrite, SavingASettlementUnderItsOwnNameStartsNoJob) {
  EXPECT_EQ(Run("key Enter\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Enter\nget focusPr\n"), "focusPr=\n");
  EXPECT_EQ(program.jobs.Waiting(), 0u);
}

TEST_F(AddressRewrite, ARenamedStreetRewritesItsAccountsOnly) {
  EXPECT_EQ(Run("key Enter\nkey Down x4\nkey Enter\nkey Enter\ntype Лесная Новая\nkey Enter\nkey Enter\nkey Enter\n"
                "wait idle\nmessages\n"),
            "");
  EXPECT_EQ(Addresses(), (Strings{"1|Сосновка ул. Лесная Новая д.5 кв.12|1|Сосновка|40|Лесная Новая",
                                  "2|Сосновка пер. Садовый д.3|1|Сосновка|41|Садовый",
                                  "3|Берёзовка ул. Речная д.1 кор.А|2|Берёзовка|42|Речная", "4|Сосновка|1|Сосновка||"}));
}

TEST_F(AddressRewrite, AStreetMovedToASettlementThatDoesNotExistIsRefusedAndTouchesNoAccount) {
  EXPECT_EQ(Run("key Enter\nkey Down x4\nkey Enter\nkey Enter\ntype Лесная Новая\nkey Enter\nkey Enter\ntype 9\n"
                "key Enter\nget focusPr\nwait idle\nmessages\n"),
            "focusPr=\n1Населённого пункта с кодом 9 нет в справочнике!\n");
  EXPECT_EQ(program.jobs.Waiting(), 0u);
  EXPECT_EQ(Rows("select name, punkt from ulic where ID = 12"), (Strings{"Лесная|1"}));
  EXPECT_EQ(Rows("select adr from kart0325 where ID = '1'"), (Strings{"Сосновка ул. Лесная д.5 кв.12"}));
}

TEST_F(AddressRewrite, AFailureLeavesEveryAddressAsItWas) {
  // The database refuses the second account's new address.
  Sql("create exception no_rewrite 'адрес не меняется'");
  Sql("create trigger kart0325_no_rewrite for kart0325 before update as begin "
      "if (new.ID = '2') then exception no_rewrite; end");
  const Strings before = Addresses();
  EXPECT_EQ(Run("key Enter\nkey Down\nkey Enter\nkey Enter\ntype Сосновый Бор\nkey Enter\nwait idle\n"), "");
  EXPECT_EQ(Addresses(), before);
  const std::vector<std::string> messages = driver.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // The operator reads the kind of failure; the trigger's words are the database's, for the log.
  EXPECT_NE(messages[0].find("Ошибка базы данных."), std::string::npos) << messages[0];
  // The book keeps the old name too: the rename and its accounts are one write.
  EXPECT_EQ(Rows("select name from np where ID = 1"), (Strings{"Сосновка"}));
}

}  // namespace
}  // namespace tv::dispatch::test

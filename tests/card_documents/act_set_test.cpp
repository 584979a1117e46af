// The act and invoice set of legal entity 102 (February and March 2025 charged, a meter in March): the
// writers' cells on the real templates, the set through the driver to a CUPS printer of the test's own,
// its refusals, and the act number reserved before printing.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "act_keys.h"
#include "card_fixture.h"
#include "data/text_helpers.h"
#include "panels/act_number.h"
#include "panels/act_set.h"
#include "panels/court_panels.h"
#include "panels/print_periods.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "platform/text/text.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::cards::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::year_month_day;

// The account the set is printed for in the reservations below: 102, internal id 2.
const panels::ActAccount kThis{"2", "102"};

class ActSet : public CardFixture {
 protected:
  ActSet()
      : CardFixture([](program::Program& p, dispatch::Dispatcher& keys) {
          panels::AttachCourtPanels(p, keys);
          panels::AttachPrintPeriods(p);
        }) {
    for (const char* name : {panels::kActTemplate, panels::kBillTemplate, panels::kInvoiceTemplate, panels::kMeterActTemplate})
      fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / name, dir.Path() / name);
    for (const char* s : {
             "update last set pred = 'МУП Водоканал', inn = '5001', kpp = '5002', adresall = 'г. Лесной, ул. Мира, 1', "
             "telur = '22-33-44', rc = '40702', bank = 'Банк Лесной', bik = '044', kcoun = '30101', dir = 'Директор', "
             "fiodir = 'Сидоров С.С.', gbuh = 'Кузнецова К.К.', aktnum = '0042'",
             "update kart0325 set unameall = 'ООО Ромашка', inn = '7701', kpp = '7702', uadres = 'г. Лесной, ул. "
             "Лесная, 7', n_tel = '55-66', rc = '40817', bank = 'Банк Север', dog = 'Договор № 5' where id = '2'",
             "delete from vid_nachis",
             "insert into vid_nachis (ID, name) values (1, 'Холодное водоснабжение')",
             "insert into vid_nachis (ID, name) values (2, 'Водоотведение')",
             "insert into kart_u0225 (ID, KOD_UD, PR_NACH, KOIF) values ('2', '1', '1', '1')",
             "insert into kart_u0325 (ID, KOD_UD, PR_NACH, KOIF) values ('2', '1', '1', '1')",
             "insert into kart_u0325 (ID, KOD_UD, PR_NACH, KOIF) values ('2', '2', '2', '1')",
             "insert into nach0225 (ID, KOL, SUMMA, PR_NACH) values ('2', 10, 480, '1')",
             "insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values ('2', 12, 576, '1')",
             "insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values ('2', 5, 153, '2')",
             "insert into counts0325 (ID, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, DATA_POKK) values ('2', '1', '01.01.2024', "
             "'01.01.2031', '10,5', '20.5', '25.03.2025')",
         })
      driver.Sql(s);
    for (const char* m : {"0125", "0225", "0325"}) {
      driver.Sql(std::string("update tarif") + m + " set tnds = 40, tarif = 48 where kod = '1'");
      driver.Sql(std::string("update tarif") + m + " set tnds = 25.5, tarif = 30.6 where kod = '2'");
    }
    Reload(program.tables.vid_nachisMemTable, "vid_nachis");
    Reload(program.tables.lastMemTable, "last");
    Reload(program.tables.KartMemTable, "Kart0325");
  }

  void Reload(MemTable& table, const std::string& name) {
    auto rows = program.db.PassTable.Open({"SELECT * FROM " + name, {}});
    table.LoadFrom(*rows);
  }
  std::string Stored() { return driver.Sql("select aktnum from last").at(0); }

  // The set of February and March as the panel makes it, numbered 12 and dated 31 March 2025.
  panels::ActSet Set() {
    const auto rows = data::ReadAccountMonths(program.db.PassTable, "2",
                                              {data::PeriodCode::Require("k0225"), data::PeriodCode::Require("k0325")},
                                              panels::kActParts);
    panels::ActSet set;
    set.months = panels::ActMonths(rows, program.tables.vid_nachisMemTable, program.tables.pribuchMemTable);
    set.number = 12;
    set.date = year_month_day{std::chrono::year(2025), std::chrono::March, std::chrono::day(31)};
    set.supplier = {"МУП Водоканал", "5001", "5002", "г. Лесной", "22-33", "40702", "Банк", "044", "30101",
                    "Директор", "Сидоров С.С.", "Кузнецова К.К."};
    set.customer = {"Ромашка", "ООО Ромашка", "Ромашка", "7701", "7702", "", "ул. Лесная, 7", "", "", "", "Дог. 5"};
    return set;
  }

  // The set with the longest values the books hold: full names of 25 to 36 letters, 9-digit registration
  // codes, 20-digit accounts, the longest charge kind, addresses of three lines' length.
  panels::ActSet LongestSet() {
    panels::ActSet set = Set();
    set.supplier = {"МУП «Водоканал городского округа Лесной»", "6630001234", "663001001",
                    "624200, Свердловская область, г. Лесной, ул. Коммунистическая, д. 12, корп. 3, офис 105",
                    "8 (34342) 2-33-44", "40702810716540001234", "Уральский банк ПАО Сбербанк г. Екатеринбург",
                    "046577674", "30101810500000000674", "Директор", "Сидоров Святослав Сергеевич",
                    "Кузнецова Ксения Петровна"};
    set.customer = {"Ромашка-Северо-Запад", "Общество с ограниченной ответственностью «Ромашка-Северо-Запад»",
                    "ООО «Ромашка-Северо-Запад»", "7701123456", "770101001",
                    "119334, г. Москва, ул. Вавилова, д. 81, корп. 1, стр. 2, офис 305",
                    "624200, Свердловская область, г. Лесной, ул. Коммунистическая, д. 12, кв. 105", "8 (495) 555-66-77",
                    "40702810938000012345", "ПАО Сбербанк", "Договор холодного водоснабжения и водоотведения № 1234-В"};
    // The widest figures a row holds: a price before tax of four places, amounts of ten digits.
    for (panels::ActMonth& m : set.months)
      for (panels::ActCharge& c : m.charges) {
        c.kind = "Холодное водоснабжение (прочие)";
        c.tarif = 54.46;
        c.rate = 20;
        c.kol = 183620.271;
        c.summa = 9999999.96;
      }
    return set;
  }

  template <class Write>
  office::Worksheet& Filled(const char* name, Write write) {
    book_ = office::Workbook::Open(dir.Path() / name);
    write(book_->ActiveSheet(), Set());
    return book_->ActiveSheet();
  }

  // The document filled with the longest values and converted to PDF as it is printed.
  template <class Write>
  ::testing::AssertionResult PrintsWhole(const char* name, Write write) {
    return PrintsWhole(name, write, LongestSet());
  }
  template <class Write>
  ::testing::AssertionResult PrintsWhole(const char* name, Write write, const panels::ActSet& set) {
    book_ = office::Workbook::Open(dir.Path() / name);
    write(book_->ActiveSheet(), set);
    const fs::path pdf = dir.Path() / (fs::path(name).stem().string() + ".pdf");
    office::SaveAs(*book_, pdf, office::FileFormat::Pdf, office::LibreOffice::Shared());
    return tv::test::PdfLayoutIsClean(pdf, tv::test::SheetTexts(book_->ActiveSheet()));
  }

 private:
  std::unique_ptr<office::Workbook> book_;
};

TEST_F(ActSet, ActListsBothMonthsNumberedOnWithTheirTotals) {
  office::Worksheet& s = Filled(panels::kActTemplate, panels::WriteAct);
  EXPECT_EQ(s.Cells(2, 2).Text(), "Акт № 12 от 31 марта 2025 г.");
  EXPECT_EQ(s.Cells(4, 4).Text(), "МУП Водоканал, ИНН 5001, г. Лесной, тел.:22-33, p/c 40702, в банке Банк, БИК 044, к/с 30101");
  EXPECT_EQ(s.Cells(10, 4).Text(), "Ромашка, ИНН 7701, ул. Лесная, 7");
  EXPECT_EQ(s.Cells(15, 4).Text(), "Дог. 5");
  EXPECT_EQ(s.Cells(18, 2).Text(), "Февраль 2025");
  EXPECT_EQ(s.Cells(19, 2).Text(), "1");
  EXPECT_EQ(s.Cells(19, 3).Text(), " Холодное водоснабжение");
  EXPECT_EQ(s.Cells(19, 8).Text(), "10,000");
  EXPECT_EQ(s.Cells(19, 9).Text(), "m3");
  EXPECT_EQ(s.Cells(19, 10).Text(), "40,00");
  EXPECT_EQ(s.Cells(19, 11).Text(), "400,00");
  EXPECT_EQ(s.Cells(20, 2).Text(), "Март 2025");
  EXPECT_EQ(s.Cells(22, 2).Text(), "3");
  EXPECT_EQ(s.Cells(22, 3).Text(), " Водоотведение");
  EXPECT_EQ(s.Cells(22, 11).Text(), "127,50");
  // T = 400 + 480 + 127.50, S = 480 + 576 + 153.
  EXPECT_EQ(s.Cells(23, 10).Text(), "Итого:");
  EXPECT_EQ(s.Cells(23, 11).Text(), "1007,50");
  EXPECT_EQ(s.Cells(24, 11).Text(), "201,50");
  EXPECT_EQ(s.Cells(25, 2).Text(), "Всего оказано услуг 3, на сумму 1209,00 руб.");
  const std::string words = data::SumNumToFull(1209);
  EXPECT_EQ(s.Cells(26, 2).Text(), text::ToUpper(text::Substr(words, 0, 1)) + text::Substr(words, 1));
  EXPECT_EQ(s.Cells(33, 2).Text(), "Директор МУП Водоканал");
  EXPECT_EQ(s.Cells(33, 8).Text(), "Ромашка");
  EXPECT_EQ(s.Cells(37, 2).Text(), "Сидоров С.С.");
}

TEST_F(ActSet, BillCarriesTheBankBlockAndTheTotalToPay) {
  office::Worksheet& s = Filled(panels::kBillTemplate, panels::WriteBill);
  EXPECT_EQ(s.Cells(2, 2).Text(), "Банк");
  EXPECT_EQ(s.Cells(2, 9).Text(), "044");
  EXPECT_EQ(s.Cells(5, 3).Text(), "5001");
  EXPECT_EQ(s.Cells(5, 9).Text(), "40702");
  EXPECT_EQ(s.Cells(10, 2).Text(), "Счет на оплату № 12 от 31 марта 2025 г.");
  EXPECT_EQ(s.Cells(26, 2).Text(), "Февраль 2025");
  EXPECT_EQ(s.Cells(33, 10).Text(), "Всего к оплате:");
  EXPECT_EQ(s.Cells(33, 11).Text(), "1209,00");
  EXPECT_EQ(s.Cells(40, 4).Text(), "Сидоров С.С.");  // on its signature line D:F
  EXPECT_EQ(s.Cells(40, 9).Text(), "Кузнецова К.К.");  // I:K
}

TEST_F(ActSet, InvoiceListsTheLastPeriodOnly) {
  office::Worksheet& s = Filled(panels::kInvoiceTemplate, panels::WriteInvoice);
  EXPECT_EQ(s.Cells(2, 6).Text(), "12");
  EXPECT_EQ(s.Cells(4, 20).Text(), "Ромашка");
  EXPECT_EQ(s.Cells(5, 20).Text(), "ул. Лесная, 7");
  EXPECT_EQ(s.Cells(6, 20).Text(), "7701/7702");
  EXPECT_EQ(s.Cells(10, 6).Text(), "№ п/п 1-2 №12 от 31.03.2025 г.");
  EXPECT_EQ(s.Cells(21, 1).Text(), "1");
  EXPECT_EQ(s.Cells(21, 11).Text(), "м3");
  EXPECT_EQ(s.Cells(21, 14).Text(), "12,000");
  EXPECT_EQ(s.Cells(21, 16).Text(), "480,00");
  EXPECT_EQ(s.Cells(21, 19).Text(), "96,00");
  EXPECT_EQ(s.Cells(21, 20).Text(), "576,00");
  EXPECT_EQ(s.Cells(22, 1).Text(), "2");
  EXPECT_EQ(s.Cells(23, 1).Text(), "Всего к оплате");
  EXPECT_EQ(s.Cells(23, 16).Text(), "607,50");
  EXPECT_EQ(s.Cells(23, 19).Text(), "121,50");
  EXPECT_EQ(s.Cells(23, 20).Text(), "729,00");
  EXPECT_EQ(s.Cells(26, 12).Text(), "Сидоров С.С.");
}

// March's water has a second service under another norm at another tariff (45,38 before tax, 54,46 with
// it), the kind's last: its charge was computed at that tariff, 16,8 m3 for 914,93. The act, the bill and
// the invoice print the price before tax that charge was computed at (54,46 less its 20 %: 45,3833), the
// charge less its tax (20/120 of it, 152,49) as the amount before tax; not the price of the kind's first
// service.
TEST_F(ActSet, EachRowPrintsThePriceItsChargeWasComputedAt) {
  for (const char* s : {
           "insert into tarif0325 (ID, KOD, NAME, TNDS, TARIF) values (3, '3', 'Полив', 45.38, 54.46)",
           "insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (5, '5', '1', '3', 'Полив "
           "земельного участка', 1, '1')",
           "insert into kart_u0325 (ID, KOD_UD, PR_NACH, KOIF) values ('2', '5', '1', '1')",
           "update nach0325 set kol = 16.8, summa = 914.93 where id = '2' and pr_nach = '1'",
       })
    driver.Sql(s);
  // February, its one service at the first tariff, keeps its price.
  office::Worksheet& act = Filled(panels::kActTemplate, panels::WriteAct);
  EXPECT_EQ(act.Cells(19, 10).Text(), "40,00");
  EXPECT_EQ(act.Cells(21, 8).Text(), "16,800");
  EXPECT_EQ(act.Cells(21, 10).Text(), "45,3833");
  EXPECT_EQ(act.Cells(21, 11).Text(), "762,44");
  // T = 400 + 762.44 + 127.50, S = 480 + 914.93 + 153.
  EXPECT_EQ(act.Cells(23, 11).Text(), "1289,94");
  EXPECT_EQ(act.Cells(24, 11).Text(), "257,99");
  office::Worksheet& bill = Filled(panels::kBillTemplate, panels::WriteBill);
  EXPECT_EQ(bill.Cells(29, 10).Text(), "45,3833");
  EXPECT_EQ(bill.Cells(29, 11).Text(), "762,44");
  office::Worksheet& invoice = Filled(panels::kInvoiceTemplate, panels::WriteInvoice);
  for (const auto& [col, text] : {std::pair{14, "16,800"}, {15, "45,3833"}, {16, "762,44"}, {18, "20%"}, {19, "152,49"},
                                  {20, "914,93"}})
    EXPECT_EQ(invoice.Cells(21, col).Text(), text) << col;
}

// The invoice's rate is the rate of the tariff pair the charge was computed at, and its tax is that rate's
// share of the charge: with the amount before tax it adds up to the charge, and it is the rate of that
// amount to the kopeck. A tariff whose two prices are equal bears no tax: "без НДС" in the rate's and the
// tax's places, on the act and the bill too. The demo's 45,38 and 54,46 (54,456 rounded up) charge 73 m3
// 3975,58: 20 % of 3312,98 is 662,60, where 20 % of 73 x 45,38 = 3312,74 is 662,55 and the rest 662,84.
TEST_F(ActSet, TheInvoiceStatesTheRateItsTariffChargesAndTheTaxOfThatRate) {
  struct Case {
    const char* name;
    double tnds, tarif, kol, summa;
    const char *price, *untaxed, *rate, *tax;
    double percent;        // 0: none
    const char* fraction;  // the calculated rate the page names
  } cases[] = {
      {"Тариф без НДС", 53.04, 53.04, 73, 3871.92, "53,04", "3871,92", "без НДС", "без НДС", 0, ""},
      {"Демо", 45.38, 54.46, 73, 3975.58, "45,3833", "3312,98", "20%", "662,60", 20, "20/120"},
      {"Десять процентов", 50, 55, 10, 550, "50,00", "500,00", "10%", "50,00", 10, "10/110"},
      {"Ставка как начислена", 45, 53.55, 10, 535.5, "45,00", "450,00", "19%", "85,50", 19, "19/119"},
      {"Ставка не целая", 45.38, 54.5, 73, 3978.5, "45,3789", "3312,66", "20,10%", "665,84", 20.1, "20,10/120,10"},
  };
  driver.Sql("delete from nach0325 where id = '2' and pr_nach = '2'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.Sql("update tarif0325 set tnds = " + std::to_string(c.tnds) + ", tarif = " + std::to_string(c.tarif) +
               " where kod = '1'");
    driver.Sql("update nach0325 set kol = " + std::to_string(c.kol) + ", summa = " + std::to_string(c.summa) +
               " where id = '2' and pr_nach = '1'");
    office::Worksheet& invoice = Filled(panels::kInvoiceTemplate, panels::WriteInvoice);
    for (const auto& [col, text] : {std::pair{15, c.price}, {16, c.untaxed}, {18, c.rate}, {19, c.tax}})
      EXPECT_EQ(invoice.Cells(21, col).Text(), text) << col;
    EXPECT_EQ(invoice.Cells(21, 20).Text(), os::FormatMoney(c.summa));
    EXPECT_EQ(invoice.Cells(22, 19).Text(), c.tax) << "the total's tax";
    if (c.percent != 0) {
      const double untaxed = *ParseDecimal(c.untaxed), tax = *ParseDecimal(c.tax);
      EXPECT_EQ(os::FormatMoney(untaxed + tax), os::FormatMoney(c.summa));
      EXPECT_EQ(os::FormatMoney(untaxed * c.percent / 100), c.tax) << "the tax is the rate of the amount before it";
      EXPECT_EQ(invoice.Cells(23, 1).Text(),
                std::string("Сумма налога исчислена от стоимости с налогом по расчётной ставке ") + c.fraction);
    } else {
      EXPECT_EQ(invoice.Cells(23, 1).Text(), "");
    }
    office::Worksheet& act = Filled(panels::kActTemplate, panels::WriteAct);
    // March's one row under February's: the act's tax is the invoice's, and so is the bill's.
    EXPECT_EQ(act.Cells(21, 11).Text(), c.untaxed);
    const std::string act_tax = c.percent == 0 ? "80,00" : os::FormatMoney(80 + *ParseDecimal(c.tax));
    EXPECT_EQ(act.Cells(23, 11).Text(), act_tax) << "February's 80,00 and March's";
    office::Worksheet& bill = Filled(panels::kBillTemplate, panels::WriteBill);
    EXPECT_EQ(bill.Cells(31, 11).Text(), act_tax);
  }
  // Every row without tax: the act and the bill say so in the tax's place.
  driver.Sql("update tarif0225 set tarif = tnds where kod = '1'");
  driver.Sql("update tarif0325 set tnds = 53.04, tarif = 53.04 where kod = '1'");
  driver.Sql("update nach0225 set summa = 400 where id = '2'");
  EXPECT_EQ(Filled(panels::kActTemplate, panels::WriteAct).Cells(23, 11).Text(), "без НДС");
  EXPECT_EQ(Filled(panels::kBillTemplate, panels::WriteBill).Cells(31, 11).Text(), "без НДС");
}

// A tariff whose prices give no rate (the price with tax below the price before it, or a price before tax
// of nothing under one with tax) cannot be put on a tax document: the set is refused naming the month, the
// kind and the prices, before any number is used.
TEST_F(ActSet, ATariffWhosePricesGiveNoRateIsRefusedInWords) {
  for (const auto& [tnds, tarif, prices] : {std::tuple{60.0, 54.46, "без НДС 60,00 и с НДС 54,46"},
                                            {0.0, 54.46, "без НДС 0,00 и с НДС 54,46"}}) {
    driver.Sql("update tarif0325 set tnds = " + std::to_string(tnds) + ", tarif = " + std::to_string(tarif) +
               " where kod = '1'");
    try {
      Set();
      ADD_FAILURE() << prices;
    } catch (const panels::ActRefusal& refused) {
      EXPECT_EQ(std::string(refused.what()), std::string("Цены тарифа за Март 2025 для вида начисления \"Холодное "
                                                         "водоснабжение\" ") + prices +
                                                 " не дают ставки НДС: акт и счет не напечатаны");
    }
  }
}

TEST_F(ActSet, TheFourDocumentsPrintTheLongestValuesWhole) {
  EXPECT_TRUE(PrintsWhole(panels::kActTemplate, panels::WriteAct));
  EXPECT_TRUE(PrintsWhole(panels::kBillTemplate, panels::WriteBill));
  EXPECT_TRUE(PrintsWhole(panels::kInvoiceTemplate, panels::WriteInvoice));
  EXPECT_TRUE(PrintsWhole(panels::kMeterActTemplate, panels::WriteMeterAct));
}

// The customer's names, address and bank at a common long name (94 letters, the name of a school) and at
// the 200 letters their columns hold.
TEST_F(ActSet, TheFourDocumentsPrintTheCustomerWholeAtItsColumnsLength) {
  for (size_t length : {94u, 200u}) {
    SCOPED_TRACE(length);
    panels::ActSet set = LongestSet();
    set.customer.uname = tv::test::LongText(
        "Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 1» ", length);
    set.customer.unameall = set.customer.uname;
    set.customer.uadres = tv::test::LongText("630000, Российская Федерация, Новосибирская область, г. Новосибирск, ", length);
    set.customer.n_tel = "8 495 555 66 77";  // a hyphen of a phone number is a place to break a line
    set.customer.bank = tv::test::LongText("Сибирский банк ПАО Сбербанк, филиал «Таёжный» г. Новосибирск ", length);
    EXPECT_TRUE(PrintsWhole(panels::kInvoiceTemplate, panels::WriteInvoice, set));
    EXPECT_TRUE(PrintsWhole(panels::kActTemplate, panels::WriteAct, set));
    EXPECT_TRUE(PrintsWhole(panels::kBillTemplate, panels::WriteBill, set));
    EXPECT_TRUE(PrintsWhole(panels::kMeterActTemplate, panels::WriteMeterAct, set));
  }
}

// The supplier's requisites at their columns' length: the name (200 letters), the bank (500), the codes and
// accounts (20 and 30 characters; the registration code at its nine digits), the positions and names of
// the signatories (100).
TEST_F(ActSet, TheFourDocumentsPrintTheSupplierWholeAtItsColumnsLength) {
  using tv::test::LongText;
  panels::ActSet set = LongestSet();
  set.supplier.pred = LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200);
  set.supplier.bank = LongText("Уральский банк ПАО Сбербанк, дополнительный офис № 7003/0123 г. Екатеринбург ", 500);
  set.supplier.inn = LongText("6630001234", 20);
  set.supplier.kpp = "663001001";  // nine digits, as every registration code has
  set.supplier.bik = LongText("046577674", 20);
  set.supplier.rc = LongText("40702810716540001234", 30);
  set.supplier.kcoun = LongText("30101810500000000674", 30);
  set.supplier.dir = LongText("Исполняющий обязанности генерального директора по общим вопросам ", 100);
  set.supplier.fiodir = LongText("Константинопольский Святослав Александрович ", 100);
  set.supplier.gbuh = LongText("Константинопольская Анастасия Владимировна ", 100);
  EXPECT_TRUE(PrintsWhole(panels::kBillTemplate, panels::WriteBill, set));
  EXPECT_TRUE(PrintsWhole(panels::kActTemplate, panels::WriteAct, set));
  EXPECT_TRUE(PrintsWhole(panels::kInvoiceTemplate, panels::WriteInvoice, set));
  EXPECT_TRUE(PrintsWhole(panels::kMeterActTemplate, panels::WriteMeterAct, set));
}

// Service names at a real length and at the 50 letters their column holds: on the act and the bill each
// stands in the list's cells merged to the heading's width, wrapped between words, its row grown; the
// invoice's list too.
TEST_F(ActSet, TheListsPrintLongServiceNamesWhole) {
  for (const std::string& kind : {std::string("Водоотведение централизованное (сточные воды)"),
                                  tv::test::LongText("Водоснабжение холодное централизованное для нужд ", 50)}) {
    SCOPED_TRACE(kind);
    panels::ActSet set = LongestSet();
    for (panels::ActMonth& m : set.months)
      for (panels::ActCharge& c : m.charges) c.kind = kind;
    EXPECT_TRUE(PrintsWhole(panels::kActTemplate, panels::WriteAct, set));
    EXPECT_TRUE(PrintsWhole(panels::kBillTemplate, panels::WriteBill, set));
    EXPECT_TRUE(PrintsWhole(panels::kInvoiceTemplate, panels::WriteInvoice, set));
  }
  // The act of meter readings' meter kinds, up to the 50 letters of their book's column.
  for (const std::string& kind : {std::string("Счётчик холодной воды промышленный"),
                                  tv::test::LongText("Счётчик холодной воды промышленный ", 50)}) {
    SCOPED_TRACE(kind);
    panels::ActSet set = LongestSet();
    for (panels::ActMonth& m : set.months)
      for (panels::ActMeter& meter : m.meters) meter.kind = kind;
    EXPECT_TRUE(PrintsWhole(panels::kMeterActTemplate, panels::WriteMeterAct, set));
  }
}

// The buyer's address stands beside its caption "Адрес:" on the invoice: the legal address when the
// account has one, its own address otherwise; no line of its own below the heading.
TEST_F(ActSet, InvoicePutsTheBuyersAddressBesideItsCaption) {
  const struct {
    const char* uadres;
    const char* shown;
  } cases[] = {{"", "ул. Лесная, 7"}, {"г. Лесной, ул. Мира, 1", "г. Лесной, ул. Мира, 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uadres);
    panels::ActSet set = Set();
    set.customer.uadres = c.uadres;
    auto book = office::Workbook::Open(dir.Path() / panels::kInvoiceTemplate);
    office::Worksheet& s = book->ActiveSheet();
    panels::WriteInvoice(s, set);
    EXPECT_EQ(s.Cells(5, 16).Text(), "Адрес:");
    EXPECT_EQ(s.Cells(5, 20).Text(), c.shown);
    EXPECT_EQ(s.Cells(11, 2).Text(), "");
  }
}

TEST_F(ActSet, MeterActListsTheReadingsOfBothSeparators) {
  office::Worksheet& s = Filled(panels::kMeterActTemplate, panels::WriteMeterAct);
  EXPECT_EQ(s.Cells(2, 2).Text(), "Акт снятия показаний № 12 от 31 марта 2025 г.");
  EXPECT_EQ(s.Cells(10, 4).Text(), "Ромашка, ИНН 7701, ул. Лесная, 7, ");
  EXPECT_EQ(s.Cells(18, 2).Text(), "Март 2025");
  EXPECT_EQ(s.Cells(19, 3).Text(), "ХВС");
  EXPECT_EQ(s.Cells(19, 5).Text(), "01.01.2031");
  EXPECT_EQ(s.Cells(19, 6).Text(), "10,500");
  EXPECT_EQ(s.Cells(19, 7).Text(), "20,500");
  EXPECT_EQ(s.Cells(19, 8).Text(), "10,000");
  EXPECT_EQ(s.Cells(19, 9).Text(), "25.03.2025");
}

TEST(ActDocumentDate, IsTodayWithinTheMonthAndItsLastDayAfterIt) {
  const auto march = data::PeriodCode::Require("k0325");
  auto at = [](int d, int m, int h) {
    return std::chrono::local_days(year_month_day{std::chrono::year(2025), std::chrono::month(static_cast<unsigned>(m)),
                                                  std::chrono::day(static_cast<unsigned>(d))}) +
           std::chrono::hours(h);
  };
  auto text = [](year_month_day d) { return os::FormatShortDate(d); };
  EXPECT_EQ(text(panels::ActDocumentDate(march, at(15, 3, 10))), "15.03.2025");
  EXPECT_EQ(text(panels::ActDocumentDate(march, at(31, 3, 23))), "31.03.2025");
  EXPECT_EQ(text(panels::ActDocumentDate(march, at(2, 4, 9))), "31.03.2025");
}

TEST_F(ActSet, TypedNumbersAreCheckedAndTheOfferedOneIsTakenFromTheDatabase) {
  for (const char* bad : {"", "2147483647", "99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(panels::ParseActNumber(bad), panels::ActRefusal);
  }
  EXPECT_EQ(panels::ParseActNumber("2147483646"), 2147483646);
  sql::Connection& c = program.db.DataConnection;
  EXPECT_EQ(panels::ReserveActNumber(c, program.db.PassTable, "0050", "42", kThis).number, 50);
  EXPECT_EQ(Stored(), "51");
  // The offered 42 left as it was: another workstation has moved on to 51 meanwhile.
  EXPECT_EQ(panels::ReserveActNumber(c, program.db.PassTable, "42", "42", kThis).number, 51);
  EXPECT_EQ(Stored(), "52");
  EXPECT_EQ(driver.Sql("select num, id, kod from act_numbers order by num"),
            (std::vector<std::string>{"50\t2\t102", "51\t2\t102"}));
}

// The counter stands at 42. Account 102 (this one) was given 41, account 107 was given 15; 1 was passed
// over. A number of this account's is a repeat, one below the counter that nobody holds is asked about in
// its own words; both print only under the number the operator confirmed, the counter staying where it
// stands. Another account's number is refused whatever was confirmed. A number at or above the counter is
// new, written down as this account's, and moves the counter past it.
TEST_F(ActSet, ANumberBelongsToItsAccountAndTheCounterNeverGoesDown) {
  driver.Sql("insert into act_numbers (num, id, kod) values (41, '2', '102')");
  driver.Sql("insert into act_numbers (num, id, kod) values (15, '7', '107')");
  enum Outcome { kPrinted, kRepeatAsked, kUnrecordedAsked, kRefused };
  struct Case {
    const char* typed;
    std::optional<int> repeat;  // the number the operator confirmed
    Outcome outcome;
    const char* stored;  // aktnum afterwards
  };
  for (const Case& c : {Case{"41", std::nullopt, kRepeatAsked, "0042"},
                        Case{"41", 40, kRepeatAsked, "0042"},  // confirmed another number
                        Case{"41", 41, kPrinted, "0042"},
                        Case{"15", std::nullopt, kRefused, "0042"},
                        Case{"15", 15, kRefused, "0042"},
                        Case{"1", std::nullopt, kUnrecordedAsked, "0042"},
                        Case{"0001", 1, kPrinted, "0042"},
                        Case{"1", std::nullopt, kRepeatAsked, "0042"},  // now this account's
                        Case{"42", std::nullopt, kPrinted, "43"},
                        Case{"60", std::nullopt, kPrinted, "61"}}) {
    SCOPED_TRACE(std::string(c.typed) + " repeat " + std::to_string(c.repeat.value_or(-1)));
    driver.Sql("update last set aktnum = '0042'");
    const int typed = std::stoi(c.typed);
    std::string asked;
    try {
      const panels::ActNumber got =
          panels::ReserveActNumber(program.db.DataConnection, program.db.PassTable, c.typed, "7", kThis, c.repeat);
      EXPECT_EQ(c.outcome, kPrinted);
      EXPECT_EQ(got.number, typed);
      EXPECT_EQ(got.next, std::max(42, typed + 1));
    } catch (const panels::ActNumberGiven& given) {
      EXPECT_EQ(given.Next(), 42);
      asked = given.what();
    } catch (const panels::ActRefusal& refused) {
      EXPECT_EQ(c.outcome, kRefused);
      EXPECT_EQ(std::string(refused.what()), "Акт № 15 выдан лицевому счёту 107, под этим номером документы "
                                             "другого счёта не печатаются, следующий свободный номер 42");
    }
    const std::string n = std::to_string(typed);
    if (c.outcome == kRepeatAsked) {
      EXPECT_EQ(asked, "Акт № " + n + " уже выдавался, следующий свободный номер 42. Enter — напечатать документы "
                                      "ещё раз под № " + n + ", Esc — отказаться");
    }
    if (c.outcome == kUnrecordedAsked) {
      EXPECT_EQ(asked, "Акт № " + n + " не записан ни за одним лицевым счётом, следующий свободный номер 42. "
                                      "Enter — напечатать документы под № " + n + ", Esc — отказаться");
    }
    EXPECT_EQ(Stored(), c.stored);
    const auto owner = driver.Sql("select id from act_numbers where num = " + n);
    if (c.outcome == kUnrecordedAsked)
      EXPECT_TRUE(owner.empty()) << "nobody's until printed";
    else
      EXPECT_EQ(owner, (std::vector<std::string>{typed == 15 ? "7" : "2"})) << "the number's account";
  }
}

// No set is numbered 0: typed (leading zeros too, confirmed or not) or left in the counter, it is refused
// in words before anything is written, and the counter and the numbers given stay as they were.
TEST_F(ActSet, NumberZeroIsRefusedInWords) {
  const std::string words = "Акт № 0 не выдаётся: номера актов начинаются с 1, введите другой номер";
  struct Case {
    const char* stored;
    const char* typed;
    const char* offered;
    std::optional<int> repeat;
  };
  for (const Case& c : {Case{"0042", "0", "42", std::nullopt}, Case{"0042", "000", "42", 0},
                        Case{"0", "0", "0", std::nullopt}, Case{"0", "7", "7", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.stored) + " typed " + c.typed);
    driver.Sql(std::string("update last set aktnum = '") + c.stored + "'");
    try {
      panels::ReserveActNumber(program.db.DataConnection, program.db.PassTable, c.typed, c.offered, kThis, c.repeat);
      ADD_FAILURE() << "printed";
    } catch (const panels::ActRefusal& refused) {
      EXPECT_EQ(std::string(refused.what()), words);
    }
    EXPECT_EQ(Stored(), c.stored);
  }
  EXPECT_EQ(driver.Sql("select count(*) from act_numbers"), std::vector<std::string>{"0"});
}

// The counter can reach the largest number: the set printed under the one below it leaves the counter
// there, a new number is then refused in words, and the account's own numbers and those passed over are
// still printed.
TEST_F(ActSet, TheCounterHoldsTheLargestNumber) {
  sql::Connection& c = program.db.DataConnection;
  driver.Sql("update last set aktnum = '2147483646'");
  EXPECT_EQ(panels::ReserveActNumber(c, program.db.PassTable, "2147483646", "2147483646", kThis).number, 2147483646);
  EXPECT_EQ(Stored(), "2147483647");
  const std::string exhausted =
      "Номера актов исчерпаны: 2147483647 наибольший, под ним документы не печатаются; введите номер, выданный "
      "этому лицевому счёту";
  for (const char* offered : {"2147483647", "2147483646"}) {
    try {
      panels::ReserveActNumber(c, program.db.PassTable, offered, offered, kThis);
      ADD_FAILURE() << offered << " printed";
    } catch (const panels::ActRefusal& refused) {
      EXPECT_EQ(std::string(refused.what()), exhausted) << offered;
    }
  }
  EXPECT_EQ(panels::ReserveActNumber(c, program.db.PassTable, "2147483646", "7", kThis, 2147483646).number, 2147483646);
  EXPECT_EQ(panels::ReserveActNumber(c, program.db.PassTable, "5", "7", kThis, 5).number, 5);
  EXPECT_EQ(Stored(), "2147483647");
}

TEST_F(ActSet, PrintsTheFourDocumentsAndAdvancesTheNumber) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  Open("102");
  ASSERT_EQ(Run(kToActNumber), "");
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Show("Edit60"), "42");
  ASSERT_EQ(Run("key Enter\nmessages\n"), "");
  EXPECT_EQ(Get("focKart"), "615");
  EXPECT_EQ(Show("Image144"), "False");
  EXPECT_EQ(Stored(), "43");
  EXPECT_FALSE(fs::exists(dir.Path() / "buf.xls"));
  // Two copies of each of the four documents, one job each; the last is the act of meter readings (the
  // account has a meter in March). Each job is read once the printer has finished them all.
  ASSERT_TRUE(cups.WaitForOutputs(4 * panels::kActCopies, 60)) << cups.Outputs().size() << " jobs printed";
  const auto jobs = cups.Outputs();
  ASSERT_EQ(jobs.size(), 4u * panels::kActCopies);
  for (const auto& job : jobs) EXPECT_TRUE(tv::test::PdfLayoutIsClean(job));
  const std::string text = tv::test::PdfText(jobs.back());
  EXPECT_NE(text.find("Акт снятия показаний № 42"), std::string::npos) << text;
  ASSERT_EQ(Run("key Enter\n"), "");
  EXPECT_EQ(Show("Edit60"), "43");
}

// Act 41 was printed for account 102. On the card of 101 the number is refused in words: nothing is
// printed, the counter stays and the panel stays open for another number.
TEST_F(ActSet, AnotherAccountsNumberIsRefusedOnTheCard) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  driver.Sql("insert into act_numbers (num, id, kod) values (41, '2', '102')");
  Open("101");
  ASSERT_EQ(Run(kToActNumber), "");
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Run("type 41\nkey Enter\nmessages\n"),
            "1Акт № 41 выдан лицевому счёту 102, под этим номером документы другого счёта не печатаются, "
            "следующий свободный номер 42\n");
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Stored(), "0042");
  EXPECT_TRUE(cups.Outputs().empty());
}

TEST_F(ActSet, MissingTariffOrABusyDocumentRefusesAndKeepsTheNumber) {
  driver.Sql("update tarif0325 set tnds = null where kod = '2'");
  Open("102");
  ASSERT_EQ(Run(kToActNumber), "");
  std::string shown = Run("key Enter\nmessages\n");
  EXPECT_NE(shown.find("Нет тарифа за Март 2025 для вида начисления \"Водоотведение\""), std::string::npos) << shown;
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Stored(), "0042");

  driver.Sql("update tarif0325 set tnds = 25.5 where kod = '2'");
  program.documents.OpenTemplate(panels::kActTemplate);
  shown = Run("key Enter\nmessages\n");
  program.documents.CloseSpreadsheet();
  EXPECT_NE(shown.find("дождитесь"), std::string::npos) << shown;
  EXPECT_EQ(Get("focKart"), "6151");
  EXPECT_EQ(Stored(), "0042");
}

// A set cut off by the printer has used its number: the operator is told so, with the next free number,
// and the same number typed again is a repeat asked about like any other.
TEST_F(ActSet, APrinterFailureTellsTheNumberItUsedUp) {
  tv::test::CupsServerScope nowhere("127.0.0.1:9");
  Open("102");
  ASSERT_EQ(Run(kToActNumber), "");
  std::string shown = Run("key Enter\nmessages\n");
  EXPECT_NE(shown.find("1Документы № 42 не напечатаны: "), std::string::npos) << shown;
  EXPECT_NE(shown.find(". Номер 42 израсходован, следующий свободный номер 43; чтобы повторить печать под № 42, введите 42"),
            std::string::npos)
      << shown;
  EXPECT_EQ(Stored(), "43");
  EXPECT_EQ(Show("Edit60"), "43");
  EXPECT_EQ(Get("focKart"), "6151");

  shown = Run("type 42\nkey Enter\nmessages\n");
  EXPECT_NE(shown.find("1Акт № 42 уже выдавался, следующий свободный номер 43"), std::string::npos) << shown;
  shown = Run("key Enter\nmessages\n");
  EXPECT_NE(shown.find("1Документы № 42 не напечатаны: "), std::string::npos) << shown;
  EXPECT_EQ(Stored(), "43");
}

// The operator types numbers below the counter (42), 1 passed over and 41 printed for this account before:
// each is asked about and nothing is printed or stored; a key other than Enter takes the question back;
// Enter straight after the question prints the set under that number once, and the counter stays at 42.
TEST_F(ActSet, ANumberTypedBelowTheCounterPrintsOnlyWhenConfirmed) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  driver.Sql("insert into act_numbers (num, id, kod) values (41, '2', '102')");
  Open("102");
  ASSERT_EQ(Run(kToActNumber), "");
  struct Step {
    const char* keys;
    const char* message;  // the start of mes afterwards
    const char* focKart;
  };
  for (const Step& step : {Step{"type 1\nkey Enter\n", "1Акт № 1 не записан ни за одним лицевым счётом, следующий свободный номер 42. Enter",
                                "6151"},
                           Step{"key Backspace\ntype 41\nkey Enter\n", "1Акт № 41 уже выдавался", "6151"},
                           // Backspace and the same number again: the question is asked anew.
                           Step{"key Backspace\ntype 1\nkey Enter\n", "1Акт № 41 уже выдавался", "6151"},
                           Step{"key End\nkey Enter\n", "1Акт № 41 уже выдавался", "6151"}}) {
    SCOPED_TRACE(step.keys);
    const std::string shown = Run(std::string(step.keys) + "messages\n");
    EXPECT_EQ(shown.rfind(step.message, 0), 0u) << shown;
    EXPECT_EQ(Get("focKart"), step.focKart);
    EXPECT_EQ(Stored(), "0042");
  }
  EXPECT_TRUE(cups.Outputs().empty());

  ASSERT_EQ(Run("key Enter\n"), "");
  EXPECT_EQ(Get("focKart"), "615");
  EXPECT_EQ(Stored(), "0042");
  ASSERT_TRUE(cups.WaitForOutputs(4 * panels::kActCopies, 60)) << cups.Outputs().size() << " jobs printed";
  const std::string act = tv::test::PdfText(cups.Outputs().front());
  EXPECT_NE(act.find("Акт № 41 от"), std::string::npos) << act;

  // The panel opens again on the next free number, and Enter prints the set under it.
  ASSERT_EQ(Run("key Enter\n"), "");
  EXPECT_EQ(Show("Edit60"), "42");
  ASSERT_EQ(Run("key Enter\n"), "");
  EXPECT_EQ(Stored(), "43");
}

}  // namespace
}  // namespace tv::cards::test

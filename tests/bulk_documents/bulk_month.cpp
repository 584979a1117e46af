/*
 * Fills March 2025 of the test database with four accounts and with 1001's balance, charge,
 * payment, meter and service rows, writes the supplier's requisites, loads these into the
 * program's memory tables, and sets the user, work date and receipt printer the bulk documents
 * use. The constructor runs before a derived fixture's constructor, so a fixture that adds
 * KART0325 rows must reload KartMemTable itself. Pages reads a printed PDF back as trimmed lines
 * per page.
 */
#include "bulk_month.h"

#include <fstream>

#include "data/db_settings.h"
#include "memtable/rows.h"
#include "platform/os/date_serial.h"
#include "platform/print/text_printer.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::panels::test {

namespace {

// Short names for the column types of the book loaded below.
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;
using namespace std::chrono;

}  // namespace

BulkMonth::BulkMonth() {
  // Addresses put 1003 first, then 1001, then 1002; 2001 is a legal entity and never selected.
  const char* accounts[] = {
      "('1', '1001', 'Иванов Иван', 'Сосновка, Лесная 2-1', '3', 1150.5, 'Физ. Лицо', 'Сосновка', 'Лесная', 2, 1, "
      "'', '01.02.1960')",
      "('2', '1002', 'Петров Пётр', 'Сосновка, Лесная 3-1', '1', -12.5, 'Физ. Лицо', 'Сосновка', 'Лесная', 3, 1, "
      "'', '')",
      "('3', '1003', 'Сидоров Семён', 'Сосновка, Лесная 1-1', '2', 0, 'Физ. Лицо', 'Сосновка', 'Лесная', 1, 1, "
      "'', '')",
      "('4', '2001', 'ООО Ромашка', 'Сосновка, Мира 1', '0', 9000, 'Юр. Лицо', 'Сосновка', 'Мира', 1, 0, '', '')",
  };
  for (const char* a : accounts)
    Sql(std::string("insert into KART0325 (ID, KOD, NAME, ADR, K_CHEL, SALDO, UF, NPI, ULI, DOMI, KVI, SOOD, DATA_R) "
                    "values ") +
        a);
  // 1001: two kinds, a charge of the first only, a meter, a service, a refund and a payment.
  Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 1000, '1', '1')");
  Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('1', 0, 50.5, '2', '2')");
  // 1003 owes nothing but still has a balance row under tariff 1, so its receipt has one charge
  // row.
  Sql("insert into SALDO0325 (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values ('3', 0, 0, '1', '1')");
  Sql("insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values ('1', 5, 150, '1')");
  // The -50 is the refund; with the 100 payment the signed total on 1001's receipt comes to 50.
  Sql("insert into PLAT0325 (ID, SUMMA, DAT) values ('1', -50, '03.03.2025')");
  Sql("insert into PLAT0325 (ID, SUMMA, DAT) values ('1', 100, '04.03.2025')");
  // Readings 120 and 125 are stored as text; the receipt shows the consumption 5 from them.
  Sql("insert into COUNTS0325 (ID, PR_COUNT, VM_POKN, VM_POKK, VM_DK) values ('1', '1', '120', '125', '01.01.2030')");
  Sql("insert into KART_U0325 (ID, KOD_UD, KOIF) values ('1', '1', '1.5')");
  Sql("insert into UDOB0325 (ID, KOD, NAME, NORM) values (1, '1', 'Водопровод', 5.1)");
  Sql("insert into TARIF0325 (ID, KOD, NAME, TARIF) values (1, '1', 'ХВС', 30)");
  Sql("insert into TARIF0325 (ID, KOD, NAME, TARIF) values (2, '2', 'Стоки', 20.25)");
  // The supplier's requisites a receipt or blank prints; the row is loaded into lastMemTable right
  // after, as a login leaves it.
  Sql("update last set predpri = 'МУП \"Водоканал\"', pred = 'МУП Водоканал', inn = '7700000001', "
      "adres = 'ул. Мира, 1', telfiz = '22-33-44', adresall = 'Сосновка, ул. Мира, 1', telur = '22-33-45', "
      "mail = 'vk@example.ru'");
  {
    auto rows = program.db.PassTable.Open({"select * from last", {}});
    program.tables.lastMemTable.LoadFrom(*rows);
  }
  tv::testing::Load(program.tables.pribuchMemTable, {{"ID", F}, {"PRIB", T}}, {{1.0, "ХВС"}});
  {
    // Loaded after every KART0325 insert of this constructor, so the memory copy holds all four
    // accounts.
    auto rows = program.db.PassTable.Open({"select * from KART0325", {}});
    program.tables.KartMemTable.LoadFrom(*rows);
  }
  // The user's name and role appear in the receipt's signature line, and 5 March 2025 becomes the
  // date each receipt is issued on.
  program.g.polzovatel = "Смирнова";
  program.g.polzovateld = "Бухгалтер";
  program.g.myDate = os::ToSerial(2025y / March / 5d);
  // Appended to the ini file so receipts go to the second queue of the test's CUPS, the one the
  // receipt tests read back.
  std::ofstream(dir.Path() / data::kIniFileName, std::ios::app)
      << print::kPrinterKey << " = " << tv::test::PrivateCups::kSecondPrinter << "\n";
}

std::vector<std::vector<std::string>> BulkMonth::Pages(const std::filesystem::path& pdf) {
  auto pages = tv::test::PdfFixedWidthPages(pdf);
  for (auto& page : pages)
    for (std::string& line : page) line.erase(line.find_last_not_of(' ') + 1);
  return pages;
}

}  // namespace tv::panels::test

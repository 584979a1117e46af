// The three card documents of a demo account, end to end: the operator logs in on the demo company, turns
// preview on, opens the first account's card and makes each document from its print menu. The work file
// is read back through the workbook engine and held against what SQL says of the same account.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "panel_fixture.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "program/document_output.h"
#include "setup/tool_cli.h"
#include "support/prepared_folder.h"

namespace tv::cards {
namespace {

namespace fs = std::filesystem;

void CopyDemo(const fs::path& dir) {
  const fs::path made = tv::test::PreparedFolder("demo of 20 accounts", [](const fs::path& to) {
    std::ostringstream out, err;
    const int status = dbsetup::RunTool({"create", (to / "demo").string(), "--accounts", "20", "--seed", "7"}, out, err);
    if (status != dbsetup::kExitOk) throw std::runtime_error("the demo could not be made: " + err.str());
  });
  panels::test::CopyProgramFolder(made / "demo", dir);
  for (const char* name : {"k2.xlsx", "с17.xlsx"}) fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / name, dir / name);
}

class DemoCard : public panels::test::DrivenProgram {
 protected:
  DemoCard() : DrivenProgram(CopyDemo) {
    driver.Start();
    EXPECT_EQ(Run("wait idle\nkey Enter\ntype 1234\nkey Enter\nwait idle\nget focus\n"), "focus=1\n");
    program.g.mes.TakePosted();
    // Preview on; the list of every account, the first one's card, its print menu on "ДЕТАЛИЗАЦИЯ".
    EXPECT_EQ(Run("key F3\nkey Enter\nkey Up\nkey Enter\nkey Enter\nwait idle\nkey Down x5\nkey Enter\nkey Enter\n"
                  "key Enter\nget focKart\n"),
              "focKart=610\n");
    program.g.mes.TakePosted();
    auto hold = program.tables.KartMemTable.Hold();
    id = program.tables.KartMemTable.FieldByName("id").AsString();
    kod = program.tables.KartMemTable.FieldByName("kod").AsString();
  }

  office::Worksheet& WorkFile() {
    const fs::path xlsx = back_.Path() / "buf.xlsx";
    fs::remove(xlsx);
    office::LibreOffice::Shared().Convert(dir.Path() / program::kBufXls, xlsx, office::FileFormat::Xlsx);
    book_ = office::Workbook::Open(xlsx);
    return book_->ActiveSheet();
  }

  std::string One(const std::string& statement) {
    const auto rows = driver.Sql(statement);
    return rows.empty() ? std::string() : rows[0];
  }

  std::string id, kod;

 private:
  tv::test::TempDir back_;
  std::unique_ptr<office::Workbook> book_;
};

TEST_F(DemoCard, EachDocumentOfTheCardInPreview) {
  const std::string month = One("select per from period order by ID desc rows 1").substr(1);
  const std::string where = " where id = '" + id + "'";
  const std::string name = One("select name from kart" + month + where);
  const std::string adr = One("select adr from kart" + month + where);
  const std::string pred = One("select pred from last");

  // The debt certificate.
  ASSERT_EQ(Run("key Down\nkey Enter\nmessages\nget focKart\n"), "focKart=611\n");
  EXPECT_TRUE(fs::exists(dir.Path() / program::kBufHtm));
  EXPECT_TRUE(fs::exists(dir.Path() / program::kBufTxt));
  {
    office::Worksheet& s = WorkFile();
    EXPECT_EQ(s.Cells(4, 7).Text(), pred + "\nЛицевой счет № " + kod);
    const std::string text = s.Cells(9, 2).Text();
    EXPECT_TRUE(text.starts_with(" Дана " + name + "\nпроживающему(ей) по адресу " + adr + " в том что ")) << text;
  }

  // The account statement: one row per meter of the account under the meters' header.
  ASSERT_EQ(Run("key Down\nkey Enter\nmessages\nget focKart\n"), "focKart=612\n");
  {
    office::Worksheet& s = WorkFile();
    EXPECT_EQ(s.Cells(1, 2).Text(), name);
    EXPECT_EQ(s.Cells(1, 10).Text(), "Л/С: " + kod);
    EXPECT_EQ(s.Cells(2, 2).Text(), "Адрес: " + adr);
    const auto meters = driver.Sql("select vm_nomer from counts" + month + where);
    int row = 5;
    if (!meters.empty()) {
      EXPECT_EQ(s.Cells(row, 2).Text(), "Прибор учета");
      for (const std::string& number : meters) EXPECT_EQ(s.Cells(++row, 5).Text(), number);
      row += 2;
    }
    if (!driver.Sql("select id from saldo" + month + where).empty()) {
      EXPECT_EQ(s.Cells(row, 2).Text(), "Услуга");
    }
  }

  // The chronology: two rows for each of the account's entries.
  ASSERT_EQ(Run("key Down x6\nkey Enter\nmessages\nget focKart\n"), "focKart=618\n");
  {
    office::Worksheet& s = WorkFile();
    EXPECT_EQ(s.Cells(5, 2).Text(), "ИСТОРИЯ СОБЫТИЙ");
    const int entries = std::stoi(One("select count(*) from NEW_TABLE" + where));
    if (entries == 0) {
      EXPECT_EQ(s.Cells(6, 2).Text(), "Нет данных");
    }
    EXPECT_EQ(s.Cells(entries == 0 ? 9 : 2 * entries + 8, 2).Text(), pred) << entries;
  }
}

}  // namespace
}  // namespace tv::cards

// The panels of the service menu: receipt blanks with the next batch offered and stored in conn.txt, the
// users' activity report, and the salary and reassignment panels.

#include <string>
#include <vector>

#include "data/conn_file.h"
#include "dispatch/receipt_blanks.h"
#include "platform/os/date_serial.h"
#include "program/connection_settings.h"
#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using std::chrono::March;
using std::chrono::year;

// Three Downs from the main menu's first item and Enter open the service menu; every item's script
// here starts with them.
constexpr const char* kService = "key Down x3\nkey Enter\n";

class ServicePanels : public ScreenFixture {
 protected:
  // Appends the Downs inside the service menu and the Enter that opens the item, so OpenItem(7)
  // runs key Down x3, Enter, key Down x7, Enter.
  std::string OpenItem(int downs) { return Run(std::string(kService) + "key Down x" + std::to_string(downs) + "\nkey Enter\n"); }
  // Sets the numbers in program.parconn, the conn.txt held in memory, which is where the panel
  // opened next reads its batch from.
  void StoreBlanks(const std::string& first, const std::string& last) {
    program.parconn.SetLine(data::ConnFile::kFirstBlank, first);
    program.parconn.SetLine(data::ConnFile::kLastBlank, last);
  }
  // Reads conn.txt back from disk, so checks see what the panel saved and not what program.parconn
  // holds.
  std::vector<std::string> ConnFileLines() { return data::ConnFile::Load(program::ConnFilePath(program)).Lines(); }
  void Exec(const std::string& statement, std::vector<Value> params = {}) {
    program.db.PassTable.Execute({statement, std::move(params)});
  }
};

// The offer starts at the last number and adds last minus first: 101 and 200 give 200 to 299, and
// 0 and 0 give 0 to 0. Blanks around a number are allowed; an empty or non-numeric number gives no
// offer.
TEST(NextBlankBatch, OffersABatchOfTheSameSizeFromTheLastNumber) {
  using Batch = std::optional<std::pair<std::int64_t, std::int64_t>>;
  const struct {
    const char* first;
    const char* last;
    Batch offer;
  } cases[] = {{"101", "200", Batch({200, 299})}, {"0", "0", Batch({0, 0})},  {" 1 ", "50", Batch({50, 99})},
               {"", "200", std::nullopt},         {"1", "сто", std::nullopt}, {"1", "2x", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(NextBlankBatch(c.first, c.last), c.offer) << c.first << " " << c.last;
}

TEST_F(ServicePanels, ReceiptBlanksOfferTheNextBatchAndStoreItBeforeHandingOverTheJob) {
  StoreBlanks("101", "200");
  OpenItem(7);
  // From 101 and 200 the panel offers 200 to 299 on focus 491. The first field's three characters
  // are all selected, so typing replaces them.
  EXPECT_EQ(Run("get focus\nshow Edit146\nshow Edit147\nfocused\nshow Edit146 SelLength\n"),
            "focus=491\nEdit146.Text=200\nEdit147.Text=299\nEdit146\nEdit146.SelLength=3\n");
  // Up on the command goes back to the last field; Enter there returns to the command.
  EXPECT_EQ(Run("type 250\nkey Down\ntype 300\nkey Enter\nget focus\nshow Image413\nfocused\n"),
            "focus=492\nImage413.Visible=True\nEdit2\n");
  EXPECT_EQ(Run("key Up\nget focus\nshow Image413\nfocused\nkey Enter\n"), "focus=491\nImage413.Visible=False\nEdit147\n");
  // Enter on the command hands the job over: focus becomes f49 and focusPr keeps f42, since the
  // fixture's worker polls too rarely to take it.
  EXPECT_EQ(Run("key Enter\nget focus\nget focusPr\nshow Image408\nshow Image413\n"),
            "focus=f49\nfocusPr=f42\nImage408.Visible=False\nImage413.Visible=False\n");
  // Disk already holds 250 and 300 at indexes 3 and 4 while the job still waits, so the batch was
  // stored before the handing over.
  const std::vector<std::string> lines = ConnFileLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "250");
  EXPECT_EQ(lines[4], "300");
  // The next opening offers the batch after the one just stored.
  EndHandedOverJob();
  // The next offer is 300 to 300 + (300 − 250) = 350.
  EXPECT_EQ(Run("key Enter\nshow Edit146\nshow Edit147\n"), "Edit146.Text=300\nEdit147.Text=350\n");
}

TEST_F(ServicePanels, EscLeavesTheReceiptBlanksWithoutStoringAnything) {
  StoreBlanks("0", "0");
  OpenItem(7);
  EXPECT_EQ(Run("show Edit146\nshow Edit147\n"), "Edit146.Text=0\nEdit147.Text=0\n");
  // Esc after both fields are typed hands nothing over, leaving focusPr empty, and returns to
  // focus 49.
  EXPECT_EQ(Run("type 5\nkey Enter\ntype 9\nkey Enter\nkey Esc\nget focus\nget focusPr\nshow Image408\nfocused\n"),
            "focus=49\nfocusPr=\nImage408.Visible=False\nEdit2\n");
  EXPECT_EQ(ConnFileLines()[3], "0");
  EXPECT_EQ(ConnFileLines()[4], "0");
}

TEST_F(ServicePanels, UnreadableBlankNumbersStillOpenThePanelWithAMessage) {
  StoreBlanks("abc", "200");
  // The field is filled first to show that the panel leaves it as it was when no batch can be
  // offered.
  program.form.Edit146.SetText("7");
  OpenItem(7);
  EXPECT_EQ(Run("show Image408\nget focus\nshow Edit146\nmessages\n"),
            "Image408.Visible=True\nfocus=491\nEdit146.Text=7\n1Номера бланков квитанций в conn.txt не являются "
            "числами.\n");
}

TEST_F(ServicePanels, TheActivityReportCountsEachUsersOwnRowsOfTheMonthOnly) {
  // dk is set to 31 March 2025, so only March 2025 rows count; the February row and the March 2024
  // row are left out.
  program.g.dk = os::ToSerial(year(2025) / March / 31);
  Exec("insert into pass (ID, name, dolj, prava, pas, numkvit) values (1, 'Иван', 'Кассир', '1', 'x', '0')");
  Exec("insert into pass (ID, name, dolj, prava, pas, numkvit) values (2, 'Иванова', 'Бухгалтер', '2', 'y', '0')");
  Exec("insert into pass (ID, name, dolj, prava, pas, numkvit) values (3, 'Петров', 'Контролёр', '3', 'z', '0')");
  // Иван gets two, one of them written ИВАН. Иванова's row is not his even though her name begins
  // with his. Петров has none.
  for (const auto& [dat, oper] : std::vector<std::pair<const char*, const char*>>{{"05.03.2025", "Иван"},
                                                                                  {"06.03.2025", "ИВАН"},
                                                                                  {"07.03.2025", "Иванова"},
                                                                                  {"28.02.2025", "Иван"},
                                                                                  {"01.03.2024", "Иван"}})
    Exec("insert into NEW_TABLE (ID, dat, oper) values ('1', ?, ?)", {dat, oper});
  OpenItem(1);
  // Row 0 is the header and each of the three users has a row, Петров with 0 included.
  EXPECT_EQ(Run("show Image369\nshow StringGrid11 RowCount\nshow StringGrid11 Cells[0,0]\nshow StringGrid11 Cells[2,0]\n"
                "show StringGrid11 Cells[0,1]\nshow StringGrid11 Cells[1,1]\nshow StringGrid11 Cells[2,1]\n"
                "show StringGrid11 Cells[2,2]\nshow StringGrid11 Cells[0,3]\nshow StringGrid11 Cells[2,3]\n"),
            "Image369.Visible=True\nStringGrid11.RowCount=4\nStringGrid11.Cells[0,0]=Пользователь\n"
            "StringGrid11.Cells[2,0]=Действий\nStringGrid11.Cells[0,1]=Иван\nStringGrid11.Cells[1,1]=Кассир\n"
            "StringGrid11.Cells[2,1]=2\nStringGrid11.Cells[2,2]=1\nStringGrid11.Cells[0,3]=Петров\n"
            "StringGrid11.Cells[2,3]=0\n");
  EXPECT_EQ(Show("Image369", "Height"), "140");
  // Up and Down stay on the item while the report shows; Esc closes it there.
  EXPECT_EQ(Run("key Down\nkey Up\nget focus\nkey Esc\nshow Image369\nget focus\nshow Imser\n"),
            "focus=42\nImage369.Visible=False\nfocus=42\nImser.Visible=True\n");
}

TEST_F(ServicePanels, TheSalaryPanelOpensOnTheSelectedMonth) {
  // Shown first to check that opening the salary panel hides it.
  program.form.Image286.Show();
  OpenItem(2);
  EXPECT_EQ(Run("show Image275\nget focus\nshow Edit95\nfocused\nshow Image286\n"),
            "Image275.Visible=True\nfocus=431\nEdit95.Text=03.2025\nEdit94\nImage286.Visible=False\n");
  EXPECT_EQ(Run("key Esc\nshow Image275\nget focus\nfocused\n"), "Image275.Visible=False\nfocus=43\nEdit2\n");
}

TEST_F(ServicePanels, TheReassignmentPanelOpensEmpty) {
  // Filled first to check that the panel clears both fields when it opens.
  program.form.Edit82.SetText("Лесная");
  program.form.Edit89.SetText("5");
  OpenItem(0);
  EXPECT_EQ(Run("show Image228\nget focus\nshow Edit82\nshow Edit89\nfocused\n"),
            "Image228.Visible=True\nfocus=411\nEdit82.Text=\nEdit89.Text=\nEdit83\n");
  EXPECT_EQ(Run("key Esc\nshow Image228\nget focus\n"), "Image228.Visible=False\nfocus=41\n");
}

}  // namespace
}  // namespace tv::dispatch::test

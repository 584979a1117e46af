// The server stopped under a running workstation: each key press tells the lost connection once, in the
// words of what was not done, writes nothing, leaves the screen as stored; a card whose account cannot be
// read does not open, the list staying on it; and once the server is back the same keys work.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "two_stations.h"

namespace tv::cards::test {
namespace {

class LostConnection : public TwoStations {
 protected:
  LostConnection()
      : TwoStations({}, {"delete from korr", "insert into korr (ID, kod, name, kvit) values (1, '1', 'Наличные', '')"}) {
    a->program->g.PlotGrid1P = "11";  // the main screen loaded: the notices speak from here on
  }

  // What the workstation posted and spoke since the last look, then the board's new lines.
  std::string Told() {
    std::string told = a->Run("messages\nspoken\n");
    const auto& lines = a->program->form.Memo1.Lines();
    for (size_t i = board_seen; i < lines.size(); ++i) told += "board: " + lines[i] + "\n";
    board_seen = lines.size();
    return told;
  }
  // The payment panel of the open card with its kind chosen and the amount typed, the keyboard in the remark:
  // the next Enter posts.
  void FillPayment(const std::string& amount) {
    ASSERT_EQ(a->Run("key Down\nkey Enter\nget focKart\n"), "focKart=21\n");
    a->program->form.Edit18.Clear();
    ASSERT_EQ(a->Run("key Enter\nkey Enter\nshow StringGrid4 Visible\n"), "StringGrid4.Visible=False\n");
    a->program->form.Edit22.SetText(amount);
    ASSERT_EQ(a->Run("key Enter\nkey Enter\nfocused\n"), "Memo2\n");
  }
  // From the card back to the list, on the row of `kod`.
  void ListOn(const std::string& kod) {
    for (int i = 0; i < 3 && a->Run("get focus\n") != "focus=111\n"; ++i) ASSERT_EQ(a->Run("key Esc\n"), "");
    ASSERT_EQ(a->Run("get focus\n"), "focus=111\n");
    tv::form::StringGrid& grid = a->program->form.Grid1;
    int target = 0;
    while (target < grid.RowCount() && grid.Cells(0, target) != kod) ++target;
    while (grid.Row() != target) ASSERT_EQ(a->Run(grid.Row() > target ? "key Up\n" : "key Down\n"), "");
    ASSERT_EQ(grid.Cells(0, grid.Row()), kod);
  }
  std::string ListedKod() {
    auto hold = a->program->tables.KartMemTable.Hold();
    return a->program->tables.KartMemTable.FieldByName("KOD").AsString();
  }

  size_t board_seen = 0;
};

TEST_F(LostConnection, EachKeyPressTellsItOnceAndTheCardShownIsTheOneAskedFor) {
  a->FollowBoard();  // the board's feed polls the message database all along
  a->Open("101");
  ASSERT_EQ(a->Show("L1"), "ЛИЦЕВОЙ СЧЕТ № 101");
  const std::string due = a->Show("LO");
  FillPayment("500");
  Told();

  server.Kill();
  // The feed finds the message database gone at every poll: told once, not at each.
  std::string feed;
  for (int i = 0; i < 500 && feed.empty(); ++i) {
    feed = Told();
    if (feed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(feed + Told(), "1Нет соединения с сервером! \n");

  // One payment attempt: one notice naming what was not done, nothing written, the panel as it was.
  EXPECT_EQ(a->Run("key Enter\nget focKart\nfocused\n"), "focKart=21\nEdit18\n");
  EXPECT_EQ(Told(), "1Оплата не проведена! Нет соединения с сервером!\nОплата не проведена! Нет соединения с сервером!\n");
  EXPECT_EQ(a->Show("LO"), due);

  // Another account's card: not read, so not opened; the list stays on it and says which account.
  ListOn("102");
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(a->Run("key Enter\nget focus\nshow ImKart Visible\n"), "focus=111\nImKart.Visible=False\n");
  EXPECT_EQ(Told(), "1Нет соединения с сервером! Лицевой счёт 102 не прочитан.\n"
                    "Нет соединения с сервером! Лицевой счёт 102 не прочитан.\n");
  EXPECT_EQ(ListedKod(), "102");
  // A second try is a second action, told again once.
  EXPECT_EQ(a->Run("key Enter\nget focus\n"), "focus=111\n");
  EXPECT_EQ(Told(), "1Нет соединения с сервером! Лицевой счёт 102 не прочитан.\n"
                    "Нет соединения с сервером! Лицевой счёт 102 не прочитан.\n");

  server.Start();
  // The same keys work again: the card asked for opens, and a payment is posted once.
  EXPECT_EQ(a->Run("key Enter\nget focus\nshow ImKart Visible\n"), "focus=112\nImKart.Visible=True\n");
  EXPECT_EQ(a->Show("L1"), "ЛИЦЕВОЙ СЧЕТ № 102");
  EXPECT_EQ(a->Show("L2"), "ООО Ромашка");
  EXPECT_EQ(One("select count(*) from plat0325"), "0") << "the failed attempt wrote nothing";
  ListOn("101");
  ASSERT_EQ(a->Run("key Enter\nget focus\n"), "focus=112\n");
  EXPECT_EQ(a->Show("L1"), "ЛИЦЕВОЙ СЧЕТ № 101");
  FillPayment("500");
  EXPECT_EQ(a->Run("key Enter\nget focKart\n"), "focKart=2\n");
  EXPECT_EQ(One("select count(*) || ' ' || cast(sum(summa) as numeric(18, 2)) from plat0325 where id = '1'"),
            "1 500.00");
  EXPECT_EQ(Told().find("Нет соединения"), std::string::npos);
}

}  // namespace
}  // namespace tv::cards::test

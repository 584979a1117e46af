// The open-tasks counter on the month's accounts: eight conditions, an account counted once per condition
// it meets, the warning colour above half the accounts, and the copy kartdMemTable it leaves behind.

#include <string>
#include <vector>

#include "login_fixture.h"
#include "notify/open_tasks.h"
#include "platform/os/date_serial.h"
#include "platform/value/row_source.h"

namespace tv::login::test {
namespace {

// Accounts as the counter reads them: name, services, house, phone, birth date, last payment, balance.
struct Account {
  // A default account meets none of the eight conditions for March 2025: it has a full name
  // without a dot, services, a house, a phone, a birth date, a payment dated 03.2025 and a balance
  // of 100, which is not above 3000.
  std::string name = "Иванов Пётр Ильич";
  std::string udob = "t1ru1d";
  std::string dom = "5";
  std::string n_tel = "89001234567";
  std::string data_r = "01.01.1970";
  std::string data_op = "05.03.2025";
  double saldo = 100;
};

class Accounts : public RowSource {
 public:
  explicit Accounts(std::vector<Account> rows) : rows_(std::move(rows)) {}
  const std::vector<Column>& Columns() const override { return columns_; }
  // The ID is the account's 1-based position as text, because next_ is incremented before it is
  // formatted; the third account gets "3". Every column after SALDO takes the same fixed address
  // values.
  bool Next(std::vector<Value>& row) override {
    if (next_ == rows_.size()) return false;
    const Account& a = rows_[next_++];
    row = {Value(std::to_string(next_)), a.name, a.udob, a.dom, a.n_tel, a.data_r, a.data_op, a.saldo,
           "Сосновка", "Лесная", 1.0, "", 1.0};
    return true;
  }

 private:
  // The order must match the row Next builds; a column out of place would give its value to the
  // wrong field.
  std::vector<tv::Column> columns_ = {
      {"ID", FieldType::Text},    {"NAME", FieldType::Text},   {"UDOB", FieldType::Text},  {"DOM", FieldType::Text},
      {"N_TEL", FieldType::Text}, {"DATA_R", FieldType::Text}, {"DATA_OP", FieldType::Text},
      {"SALDO", FieldType::Float}, {"NPI", FieldType::Text},   {"ULI", FieldType::Text},   {"DOMI", FieldType::Float},
      {"KORP", FieldType::Text},  {"KVI", FieldType::Float}};
  std::vector<Account> rows_;
  size_t next_ = 0;
};

class OpenTasks : public LoginTest {
 protected:
  // Counts the accounts as the counter does after the login of March 2025; LabZad's text and colour.
  std::string Count(std::vector<Account> accounts) {
    // The station starts only once per test, so the eleven Count calls of
    // EachConditionCountsOnItsOwn share one program.
    if (!station) Start();
    program::Program& p = station->program;
    Accounts source(std::move(accounts));
    p.tables.KartMemTable.LoadFrom(source);
    // Setting the date to the serial of 31 March 2025 plus a fraction ties the payment condition
    // to '%03.2025%', as TheEightFiltersOfTheMonth shows.
    p.g.dk = os::ToSerial(std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::March, std::chrono::day{31}}) +
             0.99999;
    notify::Tarvo(p, {});
    // Settles the driver before LabZad is read, so the shown text and colour are the ones after
    // the counter ran.
    station->driver.Settle();
    return Run("show LabZad\nshow LabZad FontColor\n");
  }
};

// Builds n copies of one account; by default that account meets no condition.
std::vector<Account> Many(int n, const Account& each = {}) { return std::vector<Account>(static_cast<size_t>(n), each); }

TEST_F(OpenTasks, TheEightFiltersOfTheMonth) {
  const auto filters = notify::OpenTaskFilters(
      os::ToSerial(std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::March, std::chrono::day{31}}) + 0.99);
  EXPECT_EQ(filters, (std::array<std::string, 8>{"name=''", "name LIKE '%.%'", "udob=''", "dom=''", "n_tel=''",
                                                 "data_r=''", "data_op NOT like '%03.2025%'", "saldo>'3000'"}));
}

// Traced: 45 unpaid accounts plus 10 without a phone give 55 counts, each account meeting one
// condition. 55 is above 50, half of 100, so the colour is $FFF08080.
TEST_F(OpenTasks, AboveHalfTheAccountsTheCountTurnsLightCoral) {
  // 100 accounts: 10 without a phone, 45 without a payment this month.
  Account no_phone;
  no_phone.n_tel = "";
  Account unpaid;
  unpaid.data_op = "28.02.2025";
  std::vector<Account> accounts = Many(45, unpaid);
  const auto phoneless = Many(10, no_phone);
  accounts.insert(accounts.end(), phoneless.begin(), phoneless.end());
  const auto rest = Many(45);
  accounts.insert(accounts.end(), rest.begin(), rest.end());
  EXPECT_EQ(Count(accounts), "LabZad.Text=55\nLabZad.FontColor=$FFF08080\n");
  // The copy stays filled and unfiltered for its other readers.
  const MemTable& copy = station->program.tables.kartdMemTable;
  EXPECT_EQ(copy.RecordCount(), 100);
  EXPECT_FALSE(copy.Filtered());
}

// 50 of 100 balances are above 3000. That is exactly half and not above it, so the colour stays
// $00000000.
TEST_F(OpenTasks, ExactlyHalfKeepsTheNormalColour) {
  Account high;
  high.saldo = 3000.01;
  std::vector<Account> accounts = Many(50, high);
  const auto rest = Many(50);
  accounts.insert(accounts.end(), rest.begin(), rest.end());
  EXPECT_EQ(Count(accounts), "LabZad.Text=50\nLabZad.FontColor=$00000000\n");
}

TEST_F(OpenTasks, EachConditionCountsOnItsOwn) {
  struct Case {
    Account account;
    const char* count;
  };
  // Starts from the clean default account and applies a single change, so each case differs in
  // what it sets.
  auto with = [](auto set) {
    Account a;
    set(a);
    return a;
  };
  // A balance of exactly 3000 counts 0 because the condition is strictly greater. "Иванов И.И."
  // matches LIKE '%.%'. An account with an empty name and no phone meets two conditions and counts
  // twice.
  const Case cases[] = {
      {Account{}, "0"},
      {with([](Account& a) { a.name = ""; }), "1"},
      {with([](Account& a) { a.name = "Иванов И.И."; }), "1"},  // initials
      {with([](Account& a) { a.udob = ""; }), "1"},
      {with([](Account& a) { a.dom = ""; }), "1"},
      {with([](Account& a) { a.data_r = ""; }), "1"},
      {with([](Account& a) { a.data_op = ""; }), "1"},
      {with([](Account& a) { a.data_op = "05.03.2024"; }), "1"},
      {with([](Account& a) { a.saldo = 3000; }), "0"},
      {with([](Account& a) { a.saldo = 3000.5; }), "1"},
      {with([](Account& a) { a.name = ""; a.n_tel = ""; }), "2"},  // counted once per condition
  };
  for (const Case& c : cases) {
    // Three clean accounts plus the case. Only the text prefix is checked, because the colour
    // depends on how the count compares with half of four.
    std::vector<Account> accounts = Many(3);
    accounts.push_back(c.account);
    const std::string shown = Count(accounts);
    EXPECT_TRUE(shown.starts_with(std::string("LabZad.Text=") + c.count + "\n")) << shown << " for " << c.account.name;
  }
}

// The rows of kart0325 are edited before Start, so the counter run by the login reads one account
// without a phone and one last paid in February.
TEST_F(OpenTasks, TheLoginRunsTheCounterOnTheOpenMonth) {
  Main().Execute({"update kart0325 set n_tel='' where id='1'", {}});
  Main().Execute({"update kart0325 set data_op='15.02.2025' where id='2'", {}});
  Start();
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("show LabZad\nshow LabZad FontColor\n"), "LabZad.Text=2\nLabZad.FontColor=$FFF08080\n");
}

}  // namespace
}  // namespace tv::login::test

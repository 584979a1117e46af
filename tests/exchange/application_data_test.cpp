// The application data file and its mail against a mail server of the test's own (implicit TLS, one
// mailbox login): the file's lines as the applications read them, the message as the server received it,
// a refused login and an unreachable server told to the operator, and the file gone on every path.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "data/password_hash.h"
#include "exchange_fixture.h"
#include "fake_mail_server.h"
#include "platform/text/text.h"
#include "support/fake_http_server.h"
#include "support/owned_port.h"
#include "worker/exchange/application_data.h"
#include "worker/jobs/job_list.h"

namespace tv::exchange::test {
namespace {

// Serves as the login user, the sender and the recipient at once, which is why the envelope check
// expects this one address three times.
constexpr const char* kBox = "data@vodokanal.example";
constexpr const char* kBoxPassword = "p@ss w0rd";

class ApplicationData : public ::testing::Test {
 protected:
  // Fills the tables the file is built from, then points the mail settings at the fake server. The
  // password is left to each test, so one test can log in and another can be refused.
  ApplicationData() {
    sql::Query& q = f.Q();
    q.Execute({"delete from pass", {}});
    q.Execute({"insert into pass (ID, name, pas) values (1, 'Петрова', ?)", {hash}});
    q.Execute({"insert into pass (ID, name, pas) values (2, 'Сидоров', 'Abc1')", {}});  // from before the hashes
    q.Execute({"update last set inn='7701234567'", {}});
    q.Execute({"delete from vid_nachis", {}});
    q.Execute({"insert into vid_nachis (ID, name) values (1, 'Водоснабжение')", {}});
    q.Execute({"insert into vid_nachis (ID, name) values (2, 'Водоотведение')", {}});
    q.Execute({"insert into " + f.Table("tarif") + " (ID, KOD, NAME, TARIF) values (1, '1', 'Вода', 40)", {}});
    q.Execute({"insert into " + f.Table("tarif") + " (ID, KOD, NAME, TARIF) values (2, '2', 'Стоки', 25.5)", {}});
    const std::string kart = "insert into " + f.Table("kart") +
                             " (ID, KOD, NAME, SOOD, NPI, ULI, DOM, KORP, KV, K_CHEL, DATA_OP, SUMMA_OP, N_TEL) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // For account 5001, the SOOD note is appended to the name after a space, and SUMMA_OP 150.5
    // comes out as op150,5, with a decimal comma and no trailing zero.
    q.Execute({kart, {"a1", "5001", "Иванов Иван", "В суде.", "Сосновка", "Лесная", "12А", "", "3", "2", "05.10.2025",
                      150.5, "89001112233"}});
    // This account is written before 5001 in the file, although it is inserted after it and has
    // the larger ID. With no saldo, charge or meter rows, its money fields read 0,00 and its empty
    // fields keep their tags.
    q.Execute({kart, {"a2", "5000", "Петров", "", "Сосновка", "Берёзовая", "1", "", "", "1", "", 0.0, ""}});
    // Of the two meter rows for a1, the expected line carries this one, with 31.12.2027 and
    // readings 10 and 15, not the 2030 row.
    q.Execute({"insert into " + f.Table("counts") + " (ID, VM_DK, VM_POKN, VM_POKK) values ('a1', '31.12.2027', '10', '15')", {}});
    q.Execute({"insert into " + f.Table("counts") + " (ID, VM_DK, VM_POKN, VM_POKK) values ('a1', '01.01.2030', '1', '2')", {}});
    const std::string saldo = "insert into " + f.Table("saldo") + " (ID, SUMMA, PR_NACH, ID_TARIF) values (?, ?, ?, ?)";
    // The balances 100.25 + 50 = 150.25 are written as sal150,25.
    q.Execute({saldo, {"a1", 100.25, "1", "1"}});
    q.Execute({saldo, {"a1", 50.0, "2", "2"}});
    const std::string nach = "insert into " + f.Table("nach") + " (ID, SUMMA, PR_NACH) values (?, ?, ?)";
    // The charges 40 + 25.5 = 65.5 come out as nc65,50, and tr shows the same 65,50 as the two
    // tariffs' sum.
    q.Execute({nach, {"a1", 40.0, "1"}});
    q.Execute({nach, {"a1", 25.5, "2"}});
    f.Setting("mail.host", "127.0.0.1");
    f.Setting("mail.port", std::to_string(mail.Port()));
    f.Setting("mail.box", kBox);
    f.Setting("mail.ca_file", mail.CaFile());
  }
  // The message is read only after Settle, because the job reports through the event thread; it is
  // returned whole, with its leading 1.
  std::string Run() {
    jobs::ApplicationDataMail(f.P());
    f.Settle();
    return f.P().g.mes.Get();
  }

  // Members start in this order: the hash, then the server (so its port and certificate exist),
  // then the fixture. Teardown runs in reverse and closes the program before the server is waited
  // for.
  const std::string hash = data::HashPassword("secret");
  FakeMailServer mail{kBox, kBoxPassword};
  ExchangeFixture f;
};

TEST_F(ApplicationData, TheFileGoesToTheMailboxAndIsDeleted) {
  f.Setting("mail.password", kBoxPassword);
  EXPECT_EQ(Run(), "1База данных приложений обновлена!");
  const auto received = mail.Received();
  ASSERT_EQ(received.size(), 1u);
  const ReceivedMail& m = received[0];
  EXPECT_EQ(m.envelope, (std::vector<std::string>{kBox, kBox, kBox}));
  EXPECT_EQ(m.attachment_name, "deb.txt");
  // The INN in Subject and From is matched in its encoded-word form as sent, not decoded.
  EXPECT_NE(m.raw.find("Subject: =?windows-1251?Q?=C8=CD=CD_7701234567?="), std::string::npos) << m.raw;
  EXPECT_NE(m.raw.find("From: =?windows-1251?Q?=C8=CD=CD_7701234567?= <data@vodokanal.example>"), std::string::npos);
  EXPECT_NE(m.raw.find("charset=windows-1251"), std::string::npos);

  const std::string file = text::FromCp1251(m.attachment);
  std::vector<std::string> lines;
  // Splits on CRLF and drops any text after the last CRLF, so the count of five also requires
  // every line, the last included, to end in CRLF.
  for (size_t start = 0, end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  ASSERT_EQ(lines.size(), 5u) << file;
  EXPECT_EQ(lines[0], "rec2");
  EXPECT_EQ(lines[1], "nameПетроваpas" + hash);
  // The clear password left from before the hashes goes out as a hash of itself.
  ASSERT_EQ(lines[2].rfind("nameСидоровpas", 0), 0u);
  // The rest of the line after the name tag is what is sent in place of the stored clear password.
  // It must be a hash, and it must match the lowercase abc1.
  const std::string sent_hash = lines[2].substr(std::string("nameСидоровpas").size());
  EXPECT_TRUE(data::IsPasswordHash(sent_hash));
  EXPECT_TRUE(data::PasswordMatches("abc1", sent_hash));
  // Every tag stays even with nothing after it, and amounts keep two decimals after a comma.
  EXPECT_EQ(lines[3], "ls5000,fiПетров ,npСосновка,ulБерёзовая,dm1,kr,kv,kc1,do,op0,dp,pn,pk,sal0,00,nc0,00,us,tr0,00,tl");
  // The two kinds' names are joined by a comma and a space, so the us field itself contains a
  // comma.
  EXPECT_EQ(lines[4],
            "ls5001,fiИванов Иван В суде.,npСосновка,ulЛесная,dm12А,kr,kv3,kc2,do05.10.2025,op150,5,dp31.12.2027,pn10,"
            "pk15,sal150,25,nc65,50,usВодоснабжение, Водоотведение,tr65,50,tl89001112233");
  EXPECT_FALSE(std::filesystem::exists(f.Folder() / "deb.txt"));
}

TEST_F(ApplicationData, ARefusedLoginOrNoServerIsToldAndLeavesNoFile) {
  f.Setting("mail.password", "wrong");
  // The refusal names the server by address and port; rfind at 0 checks only that the message
  // starts with this text.
  EXPECT_EQ(Run().rfind("1Приложение не обновлено: Почтовый сервер 127.0.0.1:" + std::to_string(mail.Port()) +
                            " не принял вход",
                        0),
            0u)
      << f.P().g.mes.Get();
  EXPECT_TRUE(mail.Received().empty());
  EXPECT_FALSE(std::filesystem::exists(f.Folder() / "deb.txt"));
  EXPECT_EQ(f.P().g.mes.Get().find("wrong"), std::string::npos);

  const tv::test::ReservedPort closed;  // nothing listens on it
  f.Setting("mail.port", std::to_string(closed.Port()));
  EXPECT_EQ(Run().rfind("1Приложение не обновлено: Нет соединения с почтовым сервером", 0), 0u) << f.P().g.mes.Get();
  EXPECT_FALSE(std::filesystem::exists(f.Folder() / "deb.txt"));
}

// The mail library's English stays in the log: the operator reads the refusal in Russian alone.
TEST_F(ApplicationData, TheMailLibrarysWordsNeverReachTheOperator) {
  const tv::test::ReservedPort closed;  // nothing listens on it
  // Settings are appended to the ini, so the second pass runs with the wrong password and the
  // closed port together.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"mail.password", "wrong"},
                                                                                   {"mail.port", std::to_string(closed.Port())}}) {
    SCOPED_TRACE(key);
    f.Setting(key, value);
    const std::string told = Run();
    // Any Latin letter fails the check. The refusal can still name the server, because its address
    // here is only digits and dots.
    EXPECT_EQ(told.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos) << told;
  }
}

TEST(ApplicationDataFile, IsReadableByItsOwnerOnlyAndReplacesAnOlderOne) {
  tv::test::TempDir dir;
  const auto file = dir.Path() / "deb.txt";
  // An older file open to everyone must come out as 0600, so the writer has to set the mode of a
  // file that already exists, not only of a new one.
  std::ofstream(file) << "old";
  std::filesystem::permissions(file, std::filesystem::perms::all);
  worker::WriteApplicationData(file, {"rec0", "ls1,fiЁж"});
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The old content is gone, every line ends in CRLF, and the text is stored as windows-1251
  // bytes.
  EXPECT_EQ(bytes, "rec0\r\nls1,fi\xA8\xE6\r\n");
}

}  // namespace
}  // namespace tv::exchange::test

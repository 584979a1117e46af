#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "data/conn_file.h"
#include "support/temp_dir.h"

namespace tv::data {
namespace {

using Lines = std::vector<std::string>;

// "C:\Базы\DATA.FDB" in Windows-1251, as the file holds it.
const std::string kCyrillicPath1251 = "C:\\\xC1\xE0\xE7\xFB\\DATA.FDB";
// The decoded form that every case expects back from kCyrillicPath1251.
const std::string kCyrillicPath = "C:\\Базы\\DATA.FDB";

class ConnFileTest : public testing::Test {
 protected:
  // Writes in binary mode so that CRLF and encoding bytes reach the file as given; returns the
  // path for ConnFile::Load.
  std::filesystem::path Write(const std::string& bytes) {
    std::ofstream(file_, std::ios::binary) << bytes;
    return file_;
  }
  std::string Bytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  test::TempDir dir_;
  // Initialised after dir_, which it depends on; the member order makes that hold.
  std::filesystem::path file_ = dir_.Path() / "conn.txt";
};

TEST_F(ConnFileTest, SixLinesWithCrLf) {
  const auto conn = ConnFile::Load(Write("server\r\nC:\\DATA.FDB\r\nserver:C:\\DATA.FDB\r\n1001\r\n1500\r\n7\r\n"));
  EXPECT_EQ(conn.Lines(), (Lines{"server", "C:\\DATA.FDB", "server:C:\\DATA.FDB", "1001", "1500", "7"}));
  EXPECT_EQ(conn.Database(), "server:C:\\DATA.FDB");
  EXPECT_EQ(conn.MessageDatabase(), "server:C:\\MES.FDB");
  EXPECT_EQ(conn.Line(ConnFile::kOpenTasks), "7");
}

struct ShortFileCase {
  std::string bytes;
  Lines completed;  // after start-up completion with the design-time count "0"
};

class ShortFiles : public ConnFileTest, public testing::WithParamInterface<ShortFileCase> {};

TEST_P(ShortFiles, CompletedToSixLines) {
  auto conn = ConnFile::Load(Write(GetParam().bytes));
  conn.Complete("0");
  EXPECT_EQ(conn.Lines(), GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortFiles,
    testing::Values(ShortFileCase{"s\r\np\r\ns:p\r\n", {"s", "p", "s:p", "0", "0", "0"}},
                    ShortFileCase{"s\r\np\r\ns:p\r\n12\r\n", {"s", "p", "s:p", "12", "0", "0"}},
                    ShortFileCase{"s\r\np\r\ns:p\r\n12\r\n40\r\n", {"s", "p", "s:p", "12", "40", "0"}},
                    ShortFileCase{"s\r\np\r\ns:p\r\n12\r\n40\r\n3\r\n", {"s", "p", "s:p", "12", "40", "3"}},
                    ShortFileCase{"s\r\np\r\ns:p\r\n12\r\n40\r\n3\r\nextra\r\n",
                                  {"s", "p", "s:p", "12", "40", "3", "extra"}}));

TEST_F(ConnFileTest, ThreeLinesAtStartSixLinesWrittenAtClosing) {
  auto conn = ConnFile::Load(Write("s\r\np\r\ns:p\r\n"));
  conn.Complete("0");
  ASSERT_TRUE(conn.StoreOpenTasks("4"));
  conn.Save(file_);
  EXPECT_EQ(Bytes(), "s\r\np\r\ns:p\r\n0\r\n0\r\n4\r\n");
}

TEST_F(ConnFileTest, ClosingCompletesAListThatWasNeverCompleted) {
  ConnFile conn(Lines{"s", "p", "s:p", "12"});
  ASSERT_TRUE(conn.StoreOpenTasks("9"));
  EXPECT_EQ(conn.Lines(), (Lines{"s", "p", "s:p", "12", "0", "9"}));
}

TEST_F(ConnFileTest, ClosingOverwritesOnlyLineFive) {
  ConnFile conn(Lines{"s", "p", "s:p", "12", "40", "3", "extra"});
  ASSERT_TRUE(conn.StoreOpenTasks("15"));
  EXPECT_EQ(conn.Lines(), (Lines{"s", "p", "s:p", "12", "40", "15", "extra"}));
}

TEST_F(ConnFileTest, MissingFileCannotConnect) {
  EXPECT_THROW(ConnFile::Load(file_), ConnFileMissing);
  EXPECT_THROW(ConnFile::Load(dir_.Path() / "нет" / "conn.txt"), ConnFileMissing);
}

// A folder or a FIFO where the file should be is there, not missing: the error says at once, in words,
// that it cannot be read and why; a FIFO is never waited on.
TEST_F(ConnFileTest, AFileThatCannotBeReadIsNotMissing) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  } cases[] = {
      {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "это папка"},
      {"fifo", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "это не обычный файл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case made, a folder or a FIFO, before making the next.
    std::filesystem::remove_all(file_);
    c.make(file_);
    try {
      ConnFile::Load(file_);
      ADD_FAILURE() << "read as conn.txt";
    } catch (const ConnFileMissing& e) {
      ADD_FAILURE() << "told as missing: " << e.what();
    } catch (const ConnFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Не удалось прочитать файл настроек подключения " + file_.string() + ": " + c.reason);
    }
  }
}

TEST_F(ConnFileTest, TooShortFileCannotConnectAndClosingWritesNothing) {
  // Zero, one and two lines: fewer than three gives no database, and StoreOpenTasks then refuses
  // and leaves the list untouched.
  for (const std::string bytes : {"", "server\r\n", "server\r\nC:\\DATA.FDB\r\n"}) {
    auto conn = ConnFile::Load(Write(bytes));
    EXPECT_FALSE(conn.HasDatabase()) << bytes;
    EXPECT_THROW(conn.Database(), ConnFileError);
    EXPECT_THROW(conn.MessageDatabase(), ConnFileError);
    const Lines before = conn.Lines();
    EXPECT_FALSE(conn.StoreOpenTasks("3"));
    EXPECT_EQ(conn.Lines(), before);
  }
}

TEST_F(ConnFileTest, ReconnectWritesLinesZeroToTwoEvenIntoAnEmptyList) {
  ConnFile conn;  // the file was missing
  conn.SetConnection("server", kCyrillicPath, "server:" + kCyrillicPath);
  conn.Save(file_);
  EXPECT_EQ(Bytes(), "server\r\n" + kCyrillicPath1251 + "\r\nserver:" + kCyrillicPath1251 + "\r\n");
  auto again = ConnFile::Load(file_);
  EXPECT_EQ(again.Database(), "server:" + kCyrillicPath);
  // The reloaded three-line list is padded to six when the count is stored.
  ASSERT_TRUE(again.StoreOpenTasks("2"));
  EXPECT_EQ(again.LineCount(), 6u);
}

TEST_F(ConnFileTest, ReconnectKeepsTheCounters) {
  ConnFile conn(Lines{"old", "C:\\OLD.FDB", "old:C:\\OLD.FDB", "12", "40", "3"});
  conn.SetConnection("new", "D:\\DATA.FDB", "new:D:\\DATA.FDB");
  EXPECT_EQ(conn.Lines(), (Lines{"new", "D:\\DATA.FDB", "new:D:\\DATA.FDB", "12", "40", "3"}));
}

TEST_F(ConnFileTest, CyrillicPathInWindows1251) {
  const auto conn = ConnFile::Load(Write("server\r\n" + kCyrillicPath1251 + "\r\nserver:" + kCyrillicPath1251 + "\r\n"));
  EXPECT_EQ(conn.Line(ConnFile::kDatabasePath), kCyrillicPath);
  EXPECT_EQ(conn.MessageDatabase(), "server:C:\\Базы\\MES.FDB");
}

TEST_F(ConnFileTest, ByteOrderMarksAreHonoured) {
  const std::string utf8 = "\xEF\xBB\xBFserver\r\n" + kCyrillicPath + "\r\nserver:" + kCyrillicPath + "\r\n";
  EXPECT_EQ(ConnFile::Load(Write(utf8)).Lines(), (Lines{"server", kCyrillicPath, "server:" + kCyrillicPath}));

  // "s\r\nБ\r\n" in UTF-16, both byte orders
  const std::string le("\xFF\xFEs\0\r\0\n\0\x11\x04\r\0\n\0", 14);
  const std::string be("\xFE\xFF\0s\0\r\0\n\x04\x11\0\r\0\n", 14);
  EXPECT_EQ(ConnFile::Load(Write(le)).Lines(), (Lines{"s", "Б"}));
  EXPECT_EQ(ConnFile::Load(Write(be)).Lines(), (Lines{"s", "Б"}));
}

// Without a mark the bytes tell: valid UTF-8 (as a Linux editor saves) is read as such, anything else as
// Windows-1251, whose Russian letters do not line up as UTF-8.
TEST_F(ConnFileTest, AFileWithoutAMarkIsReadAsUtf8WhenItIsValidUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", "server\r\n" + kCyrillicPath + "\r\nserver:" + kCyrillicPath + "\r\n"},
      {"Windows-1251", "server\r\n" + kCyrillicPath1251 + "\r\nserver:" + kCyrillicPath1251 + "\r\n"},
      {"UTF-8, blanks after the path", "server \r\n" + kCyrillicPath + " \r\nserver:" + kCyrillicPath + "  \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto conn = ConnFile::Load(Write(c.bytes));
    // Blanks after each value are trimmed, so all three sources give the same lines.
    EXPECT_EQ(conn.Lines(), (Lines{"server", kCyrillicPath, "server:" + kCyrillicPath}));
    EXPECT_EQ(conn.MessageDatabase(), "server:C:\\Базы\\MES.FDB");
  }
  // "Ёж" in Windows-1251 is no UTF-8 (0xA8 cannot lead a sequence): read as Windows-1251.
  EXPECT_EQ(ConnFile::Load(Write("\xA8\xE6\r\n")).Lines(), Lines{"Ёж"});
}

TEST_F(ConnFileTest, WrittenInWindows1251WithoutMarkWhateverItWasReadIn) {
  // Read with a UTF-8 mark, then written back without one in Windows-1251 after Complete adds
  // three "0" lines.
  auto conn = ConnFile::Load(Write("\xEF\xBB\xBFserver\r\n" + kCyrillicPath + "\r\nserver:" + kCyrillicPath + "\r\n"));
  conn.Complete("0");
  conn.Save(file_);
  EXPECT_EQ(Bytes(), "server\r\n" + kCyrillicPath1251 + "\r\nserver:" + kCyrillicPath1251 + "\r\n0\r\n0\r\n0\r\n");
  // Save leaves no conn.txt.tmp beside the file.
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

struct LineBreakCase {
  std::string bytes;
  Lines lines;
};

class LineBreaks : public ConnFileTest, public testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreaks, Split) { EXPECT_EQ(ConnFile::Load(Write(GetParam().bytes)).Lines(), GetParam().lines); }

// A final break adds no empty line, but a break after an empty line does: "a\r\n\r\n" gives {"a",
// ""}, and no bytes at all give no lines.
INSTANTIATE_TEST_SUITE_P(Cases, LineBreaks,
                         testing::Values(LineBreakCase{"a\nb\nc\n", {"a", "b", "c"}},     // LF only
                                         LineBreakCase{"a\rb\rc", {"a", "b", "c"}},       // CR only, no last break
                                         LineBreakCase{"a\r\nb\nc\r", {"a", "b", "c"}},   // mixed
                                         LineBreakCase{"a\r\n\r\nc\r\n", {"a", "", "c"}},  // an empty line stays
                                         LineBreakCase{"a\r\n\r\n", {"a", ""}},
                                         LineBreakCase{"\r\n", {""}}, LineBreakCase{"", {}},
                                         // blanks around a value are not the value's
                                         LineBreakCase{" s \r\n\tC:\\DATA.FDB \t\r\n", {"s", "C:\\DATA.FDB"}}));

TEST_F(ConnFileTest, MessageDatabaseRuleIsLiteral) {
  EXPECT_EQ(MessageDatabasePath("/var/lib/tarvelon/DATA.FDB"), "/var/lib/tarvelon/MES.FDB");  // embedded default
  EXPECT_EQ(MessageDatabasePath("/home/кассир/Данные/DATA.FDB"), "/home/кассир/Данные/MES.FDB");
  // These expectations fit replacing the last eight characters, the length of DATA.FDB, with
  // MES.FDB: srv:/db/A.FDB keeps srv:/, and a shorter path such as x.fdb, or an empty one, keeps
  // nothing.
  EXPECT_EQ(MessageDatabasePath("srv:/db/A.FDB"), "srv:/MES.FDB");  // not DATA.FDB: cut at the wrong place
  EXPECT_EQ(MessageDatabasePath("x.fdb"), "MES.FDB");
  EXPECT_EQ(MessageDatabasePath(""), "MES.FDB");
}

TEST_F(ConnFileTest, SaveFailureIsReportedAndLeavesNothing) {
  ConnFile conn(Lines{"s", "p", "s:p"});
  const auto target = dir_.Path() / "missing" / "conn.txt";
  // Save fails when the target's folder is absent, and it does not create that folder.
  EXPECT_THROW(conn.Save(target), ConnFileError);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "missing"));
}

TEST_F(ConnFileTest, SaveReplacesTheFileWhole) {
  Write("a much longer old content\r\nline\r\nline\r\nline\r\nline\r\nline\r\nline\r\n");
  // The old file's longer tail must not survive the shorter write.
  ConnFile(Lines{"s", "p", "s:p"}).Save(file_);
  EXPECT_EQ(Bytes(), "s\r\np\r\ns:p\r\n");
}

TEST_F(ConnFileTest, ReceiptBlankLinesAreSetInPlace) {
  ConnFile conn(Lines{"s", "p", "s:p", "0", "0", "2"});
  conn.SetLine(ConnFile::kFirstBlank, "1001");
  conn.SetLine(ConnFile::kLastBlank, "1500");
  EXPECT_EQ(conn.Lines(), (Lines{"s", "p", "s:p", "1001", "1500", "2"}));
  // Asking for a line past the end gives an empty string rather than throwing.
  EXPECT_EQ(conn.Line(42), "");
}

TEST_F(ConnFileTest, APathWindows1251CannotHoldIsWrittenInUtf8WithItsMark) {
  const Lines lines{"s", "p", "s:/données/DATA.FDB", "0", "0", "1"};
  // é has no place in Windows-1251, so the whole file goes out as UTF-8 with its mark and loads
  // back unchanged.
  ConnFile(lines).Save(file_);
  EXPECT_EQ(Bytes(), "\xEF\xBB\xBFs\r\np\r\ns:/données/DATA.FDB\r\n0\r\n0\r\n1\r\n");
  EXPECT_EQ(ConnFile::Load(file_).Lines(), lines);
}

}  // namespace
}  // namespace tv::data

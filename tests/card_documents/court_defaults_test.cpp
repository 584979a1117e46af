// 1.txt, the court application's kept values: split as the panel reads them, written as the court's
// office keeps the file (Windows-1251, CR LF, a comma after each value).

#include "panels/court_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tv::panels {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CourtDefaults, EachValueIsTheTextUpToItsComma) {
  struct Case {
    const char* text;
    CourtValues values;
  };
  for (const Case& c : {
           Case{"Судья А.Б.,12,345/2024,77-АБ,\r\n", {"Судья А.Б.", "12", "345/2024", "77-АБ"}},
           Case{",,,,", {"", "", "", ""}},
           // once the commas run out, the value without one and every later value are empty
           Case{"Судья,12,345", {"Судья", "12", "", ""}},
           Case{"Судья", {"", "", "", ""}},
           Case{"a,b,c,d,e,f,", {"a", "b", "c", "d"}},
       }) {
    SCOPED_TRACE(c.text);
    const auto values = SplitCourtDefaults(c.text);
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, c.values);
  }
  EXPECT_FALSE(SplitCourtDefaults("")) << "an empty file changes nothing";
}

TEST(CourtDefaults, WrittenInTheCodePageWithPointsForCommasAndReadBack) {
  test::TempDir dir;
  const auto file = dir.Path() / kCourtDefaultsFile;
  WriteCourtDefaults(file, {"Иванова, И.И.", "12", "", "77"});
  EXPECT_EQ(Bytes(file), "\xC8\xE2\xE0\xED\xEE\xE2\xE0. \xC8.\xC8.,12,,77,\r\n");
  const auto text = ReadCourtDefaults(file);
  ASSERT_TRUE(text);
  EXPECT_EQ(*SplitCourtDefaults(*text), (CourtValues{"Иванова. И.И.", "12", "", "77"}));

  // Written by hand in UTF-8 with its mark: still read.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFСудья,1,2,3,\r\n";
  EXPECT_EQ(*SplitCourtDefaults(*ReadCourtDefaults(file)), (CourtValues{"Судья", "1", "2", "3"}));
}

TEST(CourtDefaults, MissingIsNoneUnreadableOrUnwritableIsAnError) {
  test::TempDir dir;
  EXPECT_FALSE(ReadCourtDefaults(dir.Path() / kCourtDefaultsFile));
  std::filesystem::create_directory(dir.Path() / "folder");
  EXPECT_THROW(ReadCourtDefaults(dir.Path() / "folder"), std::runtime_error);
  EXPECT_THROW(WriteCourtDefaults(dir.Path() / "no" / kCourtDefaultsFile, {}), std::runtime_error);
}

}  // namespace
}  // namespace tv::panels

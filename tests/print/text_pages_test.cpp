/*
 * Checks how text is wrapped to a line width and how it is laid out on pages. The wrapping cases,
 * all at width 10, cover blanks, Cyrillic, line breaks and control characters. The TextJob cases
 * check how pages fill, that each AddText starts a new page, and that a format without room is
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print/print_error.h"
#include "platform/print/text_pages.h"

namespace tv::print {
namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  std::string text;
  Lines lines;
};

class WrapTextTest : public testing::TestWithParam<WrapCase> {};

// The width counts characters, not bytes: 'Квитанция!' has 10 characters but 19 bytes in UTF-8,
// and it still stays on one line.
TEST_P(WrapTextTest, BreaksOnlyWhatTheLineCannotHold) { EXPECT_EQ(WrapText(GetParam().text, 10), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    testing::Values(WrapCase{"FullWidthStays", "0123456789", {"0123456789"}},
                    WrapCase{"CyrillicCountsCharacters", "Квитанция!", {"Квитанция!"}},
                    WrapCase{"BreaksAtLastBlank", "ИНН: 12 КПП: 34", {"ИНН: 12", "КПП: 34"}},
                    WrapCase{"BlankRightAfterTheWidthBreaksThere", "0123456789 ab", {"0123456789", "ab"}},
                    WrapCase{"NoBlankCutsAtTheWidth", "01234567890123456789xy", {"0123456789", "0123456789", "xy"}},
                    WrapCase{"LeadingBlanksOnlyCutAtTheWidth", "  0123456789abc", {"  01234567", "89abc"}},
                    WrapCase{"TrailingBlanksNeverWrap", "0123456789      ", {"0123456789"}},
                    WrapCase{"LineBreaksOfEveryKind", "a\r\nb\n\rc\nd", {"a", "b", "c", "d"}},
                    WrapCase{"EmptyLinesKept", "a\n\n\nb\n", {"a", "", "", "b"}},
                    WrapCase{"ControlCharactersDropped", "a\tb\x01" "c", {"a bc"}},
                    WrapCase{"EmptyTextIsOneEmptyLine", "", {""}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextJob, LinesPastThePageLengthGoOnTheNextPage) {
  TextJob job({10, 3});
  job.AddText("1\n2\n3\n4\n5\n6\n7");
  EXPECT_EQ(job.Pages(), (std::vector<TextPage>{{"1", "2", "3"}, {"4", "5", "6"}, {"7"}}));
}

TEST(TextJob, BrokenLinesCountTowardsThePageLength) {
  TextJob job({5, 2});
  // At width 5, 'aaaa bbbb' breaks into two lines and fills the two-line page, so 'cccc' starts
  // the second page.
  job.AddText("aaaa bbbb\ncccc");
  EXPECT_EQ(job.Pages(), (std::vector<TextPage>{{"aaaa", "bbbb"}, {"cccc"}}));
}

TEST(TextJob, EachDocumentStartsOnAPageOfItsOwn) {
  TextJob job({90, 100});
  job.AddText("Лицевой счет: 1\nАдрес: 1");
  job.AddText("Лицевой счет: 2");
  job.AddText("");
  EXPECT_EQ(job.Pages(), (std::vector<TextPage>{{"Лицевой счет: 1", "Адрес: 1"}, {"Лицевой счет: 2"}, {""}}));
}

TEST(TextJob, AFullPageOpensNoEmptyOne) {
  TextJob job({90, 2});
  // The trailing newline opens no third line, so the two lines fill exactly one page.
  job.AddText("a\nb\n");
  EXPECT_EQ(job.Pages().size(), 1u);
}

TEST(TextJob, AFormatWithoutRoomIsRefused) {
  EXPECT_THROW(TextJob({0, 10}), PrintError);
  EXPECT_THROW(TextJob({90, 0}), PrintError);
  EXPECT_THROW(TextJob({-1, -1}), PrintError);
}

}  // namespace
}  // namespace tv::print

// The lines a printed form's text takes when broken between words, which size the blocks of the forms.

#include "platform/office/text_fit.h"

#include <gtest/gtest.h>

namespace tv::office {
namespace {

TEST(WrappedLines, BreaksBetweenWordsAndCountsLineFeeds) {
  struct Case {
    const char* name;
    const char* text;
    double width;
    int lines;
  };
  // At 10 points a line of 200 points holds about 35 small letters.
  for (const Case& c : {
           Case{"empty", "", 200, 1},
           Case{"one short line", "Иванов Иван", 200, 1},
           Case{"line feeds", "Иванов\nЛицевой счет: 1001\n", 200, 3},
           Case{"two words that do not share a line", "общеобразовательное общеобразовательное", 150, 2},
           Case{"a word wider than the line takes lines of its own", "Иванов аааааааааааааааааааааааааааааааааааааааааааааааааа", 100, 4},
           Case{"blanks in a row add nothing", "Иванов     Иван", 200, 1},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrappedLines(c.text, c.width, 10), c.lines);
  }
  // Capitals take more room than small letters.
  EXPECT_GT(WrappedLines("МУНИЦИПАЛЬНОЕ УНИТАРНОЕ ПРЕДПРИЯТИЕ «ВОДОКАНАЛ» ГОРОДА", 320, 10),
            WrappedLines("муниципальное унитарное предприятие «водоканал» города", 320, 10));
}

}  // namespace
}  // namespace tv::office

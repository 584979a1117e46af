// The lines a printed form's text takes when broken between words, which size the blocks of the forms.

#include "platform/office/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The breaks written into a text, for cells whose lines must stay level with their neighbours': each line
// fits the width by itself, and the words are those of the text.
TEST(BrokenBetweenWords, PutsALineFeedWhereEachLineEnds) {
  EXPECT_EQ(BrokenBetweenWords("Иванов Иван", 200, 10), "Иванов Иван");
  EXPECT_EQ(BrokenBetweenWords("общеобразовательное общеобразовательное", 150, 10),
            "общеобразовательное\nобщеобразовательное");
  EXPECT_EQ(BrokenBetweenWords("Касса\nБанк", 200, 10), "Касса\nБанк");
  // The blanks a text starts with and those inside a line stay; those where a line ends make its line feed.
  EXPECT_EQ(BrokenBetweenWords(" Дана Иванову:  3.  Контролер", 200, 10), " Дана Иванову:  3.  Контролер");
  EXPECT_EQ(BrokenBetweenWords(" общеобразовательное   общеобразовательное", 150, 10),
            " общеобразовательное\nобщеобразовательное");
  const std::string text =
      "Оплата через отделение почтовой связи по квитанции с кодом аааааааааааааааааааааааааааааааааааааааа";
  const std::string broken = BrokenBetweenWords(text, 120, 10);
  EXPECT_EQ(WrappedLines(text, 120, 10), 1 + std::count(broken.begin(), broken.end(), '\n'));
  std::string rejoined;
  for (size_t start = 0; start <= broken.size();) {
    const size_t end = std::min(broken.find('\n', start), broken.size());
    const std::string line = broken.substr(start, end - start);
    EXPECT_EQ(WrappedLines(line, 120, 10), 1) << line;
    rejoined += line;
    start = end + 1;
  }
  auto letters = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
  };
  EXPECT_EQ(letters(rejoined), letters(text)) << broken;
}

}  // namespace
}  // namespace tv::office

/*
 * Checks that ToQtFilter turns "description|patterns" pairs into Qt filters: patterns joined by
 * spaces in parentheses, pairs joined by ";;", surrounding spaces trimmed.
 */
#include "view/file_dialogs.h"

#include <gtest/gtest.h>

namespace tv::view {
namespace {

TEST(FileFilterTest, PairsOfDescriptionAndPatternsBecomeQtFilters) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  const Case cases[] = {
      {"", ""},
      {"Excel|*.xls;*.xlsx", "Excel (*.xls *.xlsx)"},
      {"Excel|*.xls|Все файлы|*.*", "Excel (*.xls);;Все файлы (*.*)"},
      {"DBF | *.dbf ; *.DBF ", "DBF (*.dbf *.DBF)"},
      {"*.txt", "*.txt"},  // a lone pattern stays as it is
  };
  // Streaming the input names the failing case.
  for (const Case& c : cases) EXPECT_EQ(ToQtFilter(c.filter), QString::fromUtf8(c.qt)) << c.filter;
}

}  // namespace
}  // namespace tv::view

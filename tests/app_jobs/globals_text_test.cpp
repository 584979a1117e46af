/*
 * Checks that Globals::Text gives each named global as text, and gives no value for a name it does
 * not know.
 */
#include <gtest/gtest.h>

#include "program/globals.h"

namespace tv::app {
using namespace tv::program;
namespace {

TEST(GlobalsText, NumbersPrintAsNumbers) {
  Globals g;
  g.rejimex = 1;
  g.numkvit = 15628;
  g.dn = 45717.0;
  g.focus = "2105";
  EXPECT_EQ(g.Text("rejimex"), "1");
  EXPECT_EQ(g.Text("numkvit"), "15628");
  // The double 45717.0 is expected as "45717", with no decimal point or trailing zeros.
  EXPECT_EQ(g.Text("dn"), "45717");
  EXPECT_EQ(g.Text("focus"), "2105");
  EXPECT_EQ(g.Text("no_such_global"), std::nullopt);
}

}  // namespace
}  // namespace tv::app

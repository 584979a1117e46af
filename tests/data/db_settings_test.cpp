/*
 * Checks that PageCachePages and LoadCredentials read the page-cache setting the same way. A plain
 * run of digits is taken, leading zeros allowed, when its value is 0 or lies from 50 to 131072. A
 * missing key, empty text, a sign, a fraction, words, values out of that range or too large to
 * hold all give kDefaultPageCache.
 */
#include "data/db_settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace tv::data {
namespace {

TEST(PageCacheSetting, AWholeNumberOfPagesWithinTheEnginesBoundsIsTakenAnythingElseGivesTheDefault) {
  struct Case {
    std::optional<std::string> value;  // nullopt: no such key
    int pages;
  } cases[] = {
      {std::nullopt, kDefaultPageCache},
      {"", kDefaultPageCache},
      {"0", 0},  // the engine's own default
      {"300", 300},
      {"0300", 300},
      {"50", 50},
      {"131072", 131072},
      {"49", kDefaultPageCache},
      {"131073", kDefaultPageCache},
      {"-256", kDefaultPageCache},
      {"+256", kDefaultPageCache},
      {"256 страниц", kDefaultPageCache},
      {"2.5", kDefaultPageCache},
      {"много", kDefaultPageCache},
      {"99999999999999999999", kDefaultPageCache},
  };
  for (const Case& c : cases) {
    os::IniFile ini;
    ini.Set(kDbUserKey, "SYSDBA");
    // The user is set in every case, so any form of page-cache text is also shown to leave the
    // other credentials as they were.
    if (c.value) ini.Set(kDbPageCacheKey, *c.value);
    EXPECT_EQ(PageCachePages(ini), c.pages) << c.value.value_or("(no key)");
    EXPECT_EQ(LoadCredentials(ini).page_cache, c.pages) << c.value.value_or("(no key)");
    EXPECT_EQ(LoadCredentials(ini).user, "SYSDBA");
  }
}

}  // namespace
}  // namespace tv::data

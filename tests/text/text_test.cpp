#include <gtest/gtest.h>

#include "platform/text/text.h"

namespace tv::text {
namespace {

TEST(Text, CaseOfCyrillic) {
  EXPECT_EQ(ToLower("ИВАНОВ Ёлкин"), "иванов ёлкин");
  // Plain Latin and digits, and Latin beside Cyrillic.
  EXPECT_EQ(ToLower("AB-12 xY Iz"), "ab-12 xy iz");
  EXPECT_EQ(ToLower("ЛС-A12"), "лс-a12");
  EXPECT_EQ(ToLower(""), "");
  EXPECT_EQ(ToUpper("улица Ленина"), "УЛИЦА ЛЕНИНА");
  EXPECT_TRUE(EqualNoCase("Пароль", "пАРОЛЬ"));
  EXPECT_FALSE(EqualNoCase("Пароль", "Паролъ"));
}

TEST(Text, RussianOrder) {
  EXPECT_LT(Collate("Ёлкина", "Жуков"), 0);
  EXPECT_LT(Collate("Елкин", "Ёлкина"), 0);
  EXPECT_LT(Collate("Яблоневая", "яблоня"), 0);
  EXPECT_GT(Collate("Щорса", "Шевченко"), 0);
  EXPECT_EQ(Collate("Мира", "Мира"), 0);
}

TEST(Text, CharactersNotBytes) {
  EXPECT_EQ(Length("Привет!"), 7u);
  EXPECT_EQ(Substr("Привет!", 1, 3), "рив");
  EXPECT_EQ(Encode(Decode("ёЁ№ abc")), "ёЁ№ abc");
  EXPECT_EQ(Decode("\xFF" "a"), std::u32string(U"\uFFFDa"));
}

// What a refusal quotes of a value: its first characters (not bytes), with "…" when there are more, and
// nothing that would garble the line it stands in.
TEST(Text, AValueQuotedByItsHead) {
  struct Case {
    std::string value;
    size_t count;
    std::string head;
  } cases[] = {
      {"", 3, ""},
      {"абв", 3, "абв"},
      {"абвг", 3, "абв…"},
      {std::string(64 << 20, 'z'), 2, "zz…"},
      {"а\x1B[2Jб\nв", 10, "а\uFFFD[2Jб\uFFFDв"},
      {"\xFF\xFEок", 10, "\uFFFD\uFFFDок"},
      {"ок\xD0", 10, "ок\uFFFD"},  // a character cut off at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Head(c.value, c.count), c.head) << c.value.substr(0, 20);
}

TEST(Text, ValidUtf8KeepsWhatIsValidAndMarksTheRest) {
  EXPECT_EQ(ValidUtf8("Иванов ё №"), "Иванов ё №");
  EXPECT_EQ(ValidUtf8("a\xFF" "b\xD0"), "a\uFFFD" "b\uFFFD");
  EXPECT_EQ(ValidUtf8(""), "");
}

TEST(Text, Windows1251RoundTrip) {
  std::string cp = ToCp1251("Счёт №5");
  EXPECT_EQ(cp, "\xD1\xF7\xB8\xF2 \xB9" "5");
  EXPECT_EQ(FromCp1251(cp), "Счёт №5");
  EXPECT_EQ(ToCp1251("a\u4E2Db"), "a?b");
}

}  // namespace
}  // namespace tv::text

#include "view/key_codes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tv::view {
namespace {

struct KeyCase {
  int qt_key;
  const char* text;  // UTF-8 text of the event
  int code;
  char32_t ch;
};

// Names the case in test lists: the Qt key and the code it must give.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "qt_key_" << c.qt_key << "_code_" << c.code; }

class KeyCodesTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodesTest, GivesTheVirtualKeyAndTheTypedCharacter) {
  const KeyCase& c = GetParam();
  const ModelKey key = ToModelKey(c.qt_key, QString::fromUtf8(c.text));
  EXPECT_EQ(key.code, c.code);
  EXPECT_EQ(key.ch, c.ch);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodesTest,
    ::testing::Values(KeyCase{Qt::Key_Return, "\r", 13, 0}, KeyCase{Qt::Key_Enter, "\r", 13, 0},
                      KeyCase{Qt::Key_Escape, "\x1b", 27, 0}, KeyCase{Qt::Key_Left, "", 37, 0},
                      KeyCase{Qt::Key_Up, "", 38, 0}, KeyCase{Qt::Key_Right, "", 39, 0},
                      KeyCase{Qt::Key_Down, "", 40, 0}, KeyCase{Qt::Key_F1, "", 112, 0},
                      KeyCase{Qt::Key_F12, "", 123, 0}, KeyCase{Qt::Key_PageUp, "", 33, 0},
                      KeyCase{Qt::Key_PageDown, "", 34, 0}, KeyCase{Qt::Key_Backspace, "\b", 8, 0},
                      KeyCase{Qt::Key_Tab, "\t", 9, 0}, KeyCase{Qt::Key_Backtab, "", 9, 0},
                      KeyCase{Qt::Key_Home, "", 36, 0}, KeyCase{Qt::Key_End, "", 35, 0},
                      KeyCase{Qt::Key_Delete, "\x7f", 46, 0}, KeyCase{Qt::Key_A, "a", 65, U'a'},
                      KeyCase{Qt::Key_Z, "Z", 90, U'Z'}, KeyCase{Qt::Key_0, "0", 48, U'0'},
                      KeyCase{Qt::Key_9, "9", 57, U'9'}, KeyCase{Qt::Key_Space, " ", 32, U' '},
                      KeyCase{Qt::Key_Period, ".", 0, U'.'},
                      // Russian layout (Qt names such keys by their capital letter): the code of the Latin key under the letter.
                      KeyCase{0x0419, "й", 'Q', U'й'}, KeyCase{0x042F, "Я", 'Z', U'Я'},
                      KeyCase{0x042E, "ю", 190, U'ю'}, KeyCase{0x0401, "Ё", 192, U'Ё'},
                      // Ctrl+letter types no character but keeps the letter's code.
                      KeyCase{Qt::Key_C, "\x03", 67, 0},
                      // Punctuation types its character with no code; a key with neither is nothing.
                      KeyCase{Qt::Key_Exclam, "!", 0, U'!'}, KeyCase{Qt::Key_unknown, "", 0, 0}));

}  // namespace
}  // namespace tv::view

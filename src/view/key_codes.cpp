#include "view/key_codes.h"

#include <QList>

#include <array>
#include <utility>

#include "platform/form/keys.h"

namespace tv::view {
namespace {

namespace vk = tv::form::vk;

constexpr int kInsert = 45, kShiftKey = 16, kControlKey = 17, kAltKey = 18;

// Keys that type nothing (or only a control character), by their Qt names.
constexpr std::array<std::pair<int, int>, 19> kNamedKeys{{
    {Qt::Key_Return, vk::Enter},    {Qt::Key_Enter, vk::Enter},   {Qt::Key_Escape, vk::Esc},
    {Qt::Key_Left, vk::Left},       {Qt::Key_Up, vk::Up},         {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},       {Qt::Key_PageUp, vk::PageUp}, {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},         {Qt::Key_Home, vk::Home},     {Qt::Key_Backspace, vk::Backspace},
    {Qt::Key_Tab, vk::Tab},         {Qt::Key_Backtab, vk::Tab},   {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Insert, kInsert},      {Qt::Key_Shift, kShiftKey},   {Qt::Key_Control, kControlKey},
    {Qt::Key_Alt, kAltKey},
}};

char32_t PrintableOf(const QString& text) {
  const QList<uint> chars = text.toUcs4();
  if (chars.size() != 1) return 0;
  const char32_t c = chars.front();
  return (c < 0x20 || c == 0x7F) ? 0 : c;
}

}  // namespace

ModelKey ToModelKey(int qt_key, const QString& text) {
  ModelKey key;
  key.ch = PrintableOf(text);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
    key.code = vk::F1 + (qt_key - Qt::Key_F1);
    return key;
  }
  for (const auto& [qt, code] : kNamedKeys) {
    if (qt == qt_key) {
      key.code = code;
      return key;
    }
  }
  // A typed character carries the code the headless driver gives it too, so scripts and the keyboard agree.
  if (key.ch != 0) {
    key.code = tv::form::KeyCodeOfChar(key.ch);
  } else if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    key.code = qt_key;  // with Ctrl held no character comes; Qt and the virtual keys share these codes
  }
  return key;
}

}  // namespace tv::view

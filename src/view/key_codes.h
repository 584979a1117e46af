#pragma once
// Qt key events in the model's terms: the Windows virtual-key code of the physical key and the typed character.

#include <QString>
#include <Qt>

namespace tv::view {

struct ModelKey {
  int code = 0;       // virtual-key code; 0 when the key has none the model knows
  char32_t ch = 0;    // the printable character typed, 0 for control keys
};

// `qt_key` is QKeyEvent::key(), `text` its text(). A typed character gets the code the model gives it
// (tv::form::KeyCodeOfChar: Cyrillic letters the code of the Latin key they share on the Russian layout);
// control characters never become `ch`.
ModelKey ToModelKey(int qt_key, const QString& text);

}  // namespace tv::view

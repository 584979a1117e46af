#pragma once
// A loader that fails after the login must not leave the operator before the wait picture for ever: the
// wait picture's status line says on one line what was not loaded, why, and that Esc leaves; the same
// text is posted and kept in the message memo, the first part is spoken, and the keyboard goes to the
// status line, where Esc closes the program (the main menu never becomes active).

#include <string>
#include <string_view>

#include "program/program.h"

namespace tv::login {

inline constexpr std::string_view kBooksNotLoaded = "Справочники не загружены.";
inline constexpr std::string_view kAccountsNotLoaded = "Лицевые счета не загружены.";
inline constexpr std::string_view kEscCloses = "Esc - выход.";

// Any thread. what: one of the texts above; error: the failure's message.
void ShowLoadFailure(program::Program& p, std::string_view what, const std::string& error);

}  // namespace tv::login

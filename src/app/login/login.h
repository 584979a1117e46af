#pragma once
// The login panel's password field Edit1 and the login itself. Enter, in this order: the connection check
// ("Нет соединения с сервером!"), the user by password ("Неверно указан пароль пользователя."), the wait
// picture, the user globals and the user line Label3, the months of period (by ID as a number, the last
// row the open month, selected), the last 32 rows of the open month's message board in Memo1, the main
// screen's fade-in, the greeting row "Всем привет" (not for the service account), the keyboard on the
// message line Edit2, and the three threads: the account loader, the reference-book loader and the
// message-board feed. Up goes back to the work date; Esc before login closes the program.

#include <chrono>

#include "program/program.h"
#include "app/login/account_loader.h"
#include "notify/board_feed.h"

namespace tv::login {

inline constexpr std::string_view kNoServerNotice = "Нет соединения с сервером! Esc выход.";
inline constexpr std::string_view kWrongPassword = "Неверно указан пароль пользователя.";
// The service password typed where the workstation's account could have written it itself.
inline constexpr std::string_view kServiceLoginOff = "Служебный вход выключен";
inline constexpr std::string_view kLoadingData = "Загрузка данных...";
inline constexpr std::string_view kServiceUserLine = "Внедрение";
inline constexpr std::string_view kGreeting = "Всем привет";
// Rows of the message board shown at login.
inline constexpr int kBoardRowsShown = 32;

struct LoginSetup {
  AccountLoaderSetup accounts;
  std::chrono::milliseconds feed_poll = notify::kFeedPoll;
};

void Edit1KeyDown(program::Program& p, const LoginSetup& setup, int& key, char32_t& ch);

}  // namespace tv::login

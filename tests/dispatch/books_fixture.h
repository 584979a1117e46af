#pragma once
// The screen after a login with reference books and users to browse: the screen fixture's two months
// (March 2025 open) with a few rows in every book, three users, and the open month's two accounts on
// streets of Сосновка, the books loaded into memory as the login loads them. The settings menu is open
// on "Справочники".

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace tv::dispatch::test {

class BooksFixture : public ScreenFixture {
 protected:
  explicit BooksFixture(std::chrono::milliseconds worker_poll = std::chrono::hours(1));

  // Runs a statement on the main database (outside the program's own statements).
  void Sql(const std::string& text, const std::vector<Value>& params = {});
  // The rows of a query, each row's values joined by "|".
  std::vector<std::string> Rows(const std::string& text);
  // Reloads the books from the database, as the login does.
  void LoadBooks();
  // Logs in as the user with this id (the globals the login sets).
  void LogInAs(const std::string& id);
  // From the main menu's first item to the settings menu's "Справочники" (then Down for "Пользователи").
  void OpenSettings();
  // The texts posted in mes since the last call, a line each.
  std::string Messages();
  // The grid's cells of columns 0 .. cols-1 in rows 1 .. rows, each row joined by "|".
  std::vector<std::string> Grid(int rows, int cols);
};

}  // namespace tv::dispatch::test

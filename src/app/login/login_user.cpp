/*
 * Resolves a typed password to a user and explains a refused service password. The service
 * password from the settings is checked first, then the stored passwords of pass in row order
 * through data::FirstMatchingPassword. A matched clear or outdated entry is then rewritten as a
 * fresh hash. Each call reads the service login anew.
 */
#include "app/login/login_user.h"

#include <charconv>
#include <stdexcept>

#include "app/login/login.h"
#include "data/db_settings.h"
#include "data/password_hash.h"
#include "data/password_lookup.h"
#include "platform/os/secret_text.h"

namespace tv::login {

namespace {

// A blank or empty text reads as 0. Otherwise the spaces around it are cut off and the rest must
// be a whole int: " 17 " gives 17, while "17a", "1.5" or a value beyond int range makes from_chars
// report an error or stop early, and that throws with the user's name.
int ReceiptCounter(const Value& v, const std::string& user) {
  const std::string text = v.AsText();
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const size_t last = text.find_last_not_of(' ');
  int n = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  auto [ptr, ec] = std::from_chars(begin, end, n);
  if (ec != std::errc() || ptr != end) {
    throw std::runtime_error("Счётчик квитанций пользователя " + user + " \"" + text + "\" не целое число.");
  }
  return n;
}

// The column is looked up by name, so the code does not depend on the column order of SELECT *. A
// missing column throws instead of indexing past the row.
Value Field(const ResultSet& rows, const std::vector<Value>& row, std::string_view name) {
  const int col = rows.ColumnIndex(name);
  if (col < 0) throw std::runtime_error("В таблице pass нет поля " + std::string(name) + ".");
  return row[static_cast<size_t>(col)];
}

}  // namespace

std::optional<LoginUser> FindLoginUser(program::Program& p, const std::string& typed) {
  const os::SecretText service = data::ReadServiceLogin(p.Folder(), p.db.DataConnection.Database()).password;
  // An empty service password matches no typed text, so the service login is then off and pass
  // alone decides.
  if (!service.empty() && typed == service) {
    LoginUser u;
    u.service = true;
    u.name = kServiceUser;
    u.dolj = "1";
    u.prava = "1";
    return u;
  }

  const ResultSet users = p.db.PassTable.Select({"SELECT * FROM pass", {}});
  std::vector<std::optional<std::string>> stored;
  stored.reserve(users.rows.size());
  for (const auto& row : users.rows) {
    const Value pas = Field(users, row, "pas");
    // NULL passwords stay in the list as nullopt, so positions in stored line up with users.rows
    // and *found indexes both.
    stored.push_back(pas.IsNull() ? std::nullopt : std::optional<std::string>(pas.AsText()));
  }
  const auto found = data::FirstMatchingPassword(typed, stored);
  if (!found) return std::nullopt;

  const auto& row = users.rows[*found];
  LoginUser u;
  u.name = Field(users, row, "name").AsText();
  u.dolj = Field(users, row, "dolj").AsText();
  u.prava = Field(users, row, "prava").AsText();
  u.id = Field(users, row, "id").AsText();
  u.numkvit = ReceiptCounter(Field(users, row, "numkvit"), u.name);

  // The matched entry cannot be a NULL one, so it is dereferenced directly; it is the stored text
  // as read, used for the rehash check and the guard below.
  const std::string& pas = *stored[*found];
  if (!data::IsPasswordHash(pas) || data::NeedsRehash(pas)) {
    // The pas=? condition rewrites the row only if it still holds the value just read, so a
    // password changed in the meantime is not overwritten.
    p.db.PassTable.Execute({"UPDATE pass SET pas=? WHERE ID=? AND pas=?",
                            {Value(data::HashPassword(typed)), Field(users, row, "id"), Value(pas)}});
  }
  return u;
}

// Returns nullopt unless the typed text equals the ignored service password. An empty `changeable`
// path gives the message that the check could not be made.
std::optional<std::string> ServiceLoginOff(program::Program& p, const std::string& typed) {
  const data::ServiceLogin service = data::ReadServiceLogin(p.Folder(), p.db.DataConnection.Database());
  if (service.ignored.empty() || typed != service.ignored) return std::nullopt;
  const std::string file = (p.Folder() / data::kIniFileName).string();
  const std::string taken_only =
      "Служебный пароль берётся только из tarvelon.ini, который она не может ни изменить, ни заменить.";
  if (service.changeable.empty())
    return std::string(kServiceLoginOff) +
           ": программа запущена в отдельном пространстве пользователей (user namespace: unshare, контейнер), "
           "откуда не проверить, может ли её учётная запись изменить файл " + file + ". " + taken_only;
  // The file itself (or the one a link of it leads to), or a folder on its way.
  const std::string how = service.changeable.filename() == data::kIniFileName
                              ? "изменить файл " + service.changeable.string()
                              : "заменить файл " + file + " через папку " + service.changeable.string();
  return std::string(kServiceLoginOff) + ": учётная запись, под которой запущена программа, может " + how + ". " +
         taken_only;
}

}  // namespace tv::login

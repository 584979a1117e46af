#include "settings/users.h"

#include <tuple>
#include <vector>

#include "data/column_widths.h"
#include "data/db_settings.h"
#include "data/password_hash.h"
#include "data/password_lookup.h"
#include "data/statement_runner.h"
#include "platform/sql/connection.h"
#include "platform/text/text.h"
#include "settings/book_panel.h"
#include "settings/free_id.h"
#include "settings/messages.h"

namespace tv::settings {
namespace {

constexpr const char* kAdministrator = "1";

std::string Text(const ResultSet& rows, size_t row, std::string_view column) {
  const int c = rows.ColumnIndex(column);
  return c < 0 ? std::string() : rows.rows[row][static_cast<size_t>(c)].AsText();
}

// Inside the caller's transaction: a user with rights "1" may lose them only while another one keeps them.
void RequireAnotherAdministrator(sql::Query& q, const std::string& id) {
  const ResultSet others = q.Select({"select first 1 ID from pass where prava = ? and ID <> ?", {kAdministrator, id}});
  if (others.rows.empty()) throw Refusal{kLastAdministrator};
}

// The stored rights of the user with id, or nullopt when there is no such user.
std::optional<std::string> StoredRights(sql::Query& q, const std::string& id) {
  const ResultSet row = q.Select({"select prava from pass where ID = ?", {id}});
  if (row.rows.empty()) return std::nullopt;
  return row.rows[0][0].AsText();
}

// Inside the caller's transaction: the login finds the user by the password alone, so a password must be
// one user's only, and never the service account's, which the login tries first; the user with id (empty
// for a new one) may keep its own.
void RequirePasswordOfItsOwn(sql::Query& q, const std::string& typed, const std::string& id,
                             const std::string& service) {
  if (!service.empty() && text::EqualNoCase(typed, service)) throw Refusal{kPasswordTaken};
  const ResultSet others = q.Select({"select pas from pass where ID is distinct from ?", {id.empty() ? Value::Null() : Value(id)}});
  std::vector<std::optional<std::string>> stored;
  for (const auto& row : others.rows)
    stored.push_back(row[0].IsNull() ? std::nullopt : std::optional<std::string>(row[0].AsText()));
  if (data::FirstMatchingPassword(typed, stored)) throw Refusal{kPasswordTaken};
}

// Inside the caller's transaction, before a write that the rights of the logged-in user allow: the user's
// row is still there and, for a write of rights "1", still holds them. Another administrator may have deleted
// the user or lowered the rights since the login; the rights then take what is stored, so the next step is
// decided on them. The service login has no row and keeps its rights.
void RequireOwnRights(program::Program& p, sql::Query& q, bool administrator) {
  const std::string self = p.g.polzovatelid;
  if (self.empty()) return;
  const std::optional<std::string> stored = StoredRights(q, self);
  if (!stored) throw Refusal{kOwnUserDeleted};
  const std::string rights(text::Trim(*stored));
  if (administrator && rights != kAdministrator) {
    p.g.pravapol = rights;
    throw Refusal{kOwnRightsLowered};
  }
}

bool IsUserId(const std::string& id) {
  return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int FillUsersGrid(program::Program& p) {
  const ResultSet users = p.db.PassTable.Select({"SELECT * FROM pass", {}});
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < users.rows.size(); ++r) {
    const std::string id = Text(users, r, "id");
    // Column 3, the password's place, stays empty.
    rows.push_back({id, Text(users, r, "name"), Text(users, r, "dolj"), "", Text(users, r, "prava"), "", id, ""});
  }
  const double w = p.form.StringGrid10.Width();
  return FillGrid(p.form, {"Код", "Пользователь", "Должность"}, {50, (w - 50) / 2, (w - 50) / 2}, rows);
}

int OfferedUserId(program::Program& p) {
  std::vector<std::string> ids;
  for (const auto& row : p.db.PassTable.Select({"select ID from pass", {}}).rows) ids.push_back(row[0].AsText());
  return SmallestFreeId(ids);
}

bool UserExists(program::Program& p, const std::string& id) {
  return IsUserId(id) && !p.db.PassTable.Select({"select ID from pass where ID = ?", {id}}).rows.empty();
}

UserSave SaveUser(program::Program& p) {
  program::TForm1& f = p.form;
  if (f.Edit109.Text().empty()) {
    p.Refuse(kEmptyPassword);
    return UserSave::Refused;
  }
  const std::string rights = p.g.pravapol.Get();
  const std::string id = f.Edit104.Text();
  const bool administrator = rights == kAdministrator;
  // Users with rights "2" or "3" change their own row only, known by its id (names may repeat).
  const bool own_row = (rights == "2" || rights == "3") && IsUserId(id) && id == p.g.polzovatelid.Get();
  if (!administrator && !own_row) return UserSave::Dropped;
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return UserSave::Refused;
  }
  const std::string& name = f.Edit105.Text();
  const std::string& position = f.Edit107.Text();
  const std::string& typed_rights = f.Edit108.Text();
  sql::Query& q = p.db.PassTable;
  // Payments and the list of users show a user by name: one without a name is nobody's.
  if (text::Trim(name).empty()) {
    p.Refuse(kEmptyName);
    return UserSave::Refused;
  }
  const data::ColumnWidths widths(q, "pass");
  for (const auto& [column, caption, typed] : {std::tuple{"name", "Пользователь", &name},
                                               {"dolj", "Должность", &position},
                                               {"prava", "Права", &typed_rights}})
    if (const auto refusal = widths.TooLong(column, caption, *typed)) {
      p.Refuse(*refusal);
      return UserSave::Refused;
    }
  const std::string hash = data::HashPassword(f.Edit109.Text());
  const std::string service = data::ServicePassword(p.Folder());
  try {
    {
      sql::Transaction t(p.db.DataConnection);
      RequireOwnRights(p, q, administrator);
      const std::optional<std::string> stored = IsUserId(id) ? StoredRights(q, id) : std::nullopt;
      if (stored && administrator) {
        if (*stored == kAdministrator && typed_rights != kAdministrator) RequireAnotherAdministrator(q, id);
        RequirePasswordOfItsOwn(q, f.Edit109.Text(), id, service);
        q.Execute({"update pass set name=?,dolj=?,prava=?,pas=? where ID=?", {name, position, typed_rights, hash, id}});
      } else if (stored) {
        // The own row keeps the rights it has.
        RequirePasswordOfItsOwn(q, f.Edit109.Text(), id, service);
        q.Execute({"update pass set name=?,dolj=?,pas=? where ID=?", {name, position, hash, id}});
      } else if (!administrator) {
        return UserSave::Dropped;
      } else {
        RequirePasswordOfItsOwn(q, f.Edit109.Text(), std::string(), service);
      }
      t.Commit();
      if (stored) return UserSave::Saved;
    }
    const int new_id = InsertWithFreeId(p.db, "pass", [&](sql::Query& insert, int free_id) {
      RequireOwnRights(p, insert, administrator);
      insert.Execute({"insert into pass (ID, name, dolj, prava, pas, numkvit)  VALUES ( ?, ?, ?, ?, ?, ?);",
                      {Value(free_id), name, position, typed_rights, hash, "0"}});
    });
    f.Edit104.SetText(std::to_string(new_id));
    return UserSave::Saved;
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return UserSave::Refused;
  }
}

bool DeleteUser(program::Program& p, const std::string& id) {
  if (!UserExists(p, id)) return false;
  if (p.g.pravapol.Get() != kAdministrator) {
    p.Refuse(kNoRightToDelete);
    return false;
  }
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return false;
  }
  sql::Query& q = p.db.PassTable;
  try {
    sql::Transaction t(p.db.DataConnection);
    RequireOwnRights(p, q, true);
    if (StoredRights(q, id) == std::optional<std::string>(kAdministrator)) RequireAnotherAdministrator(q, id);
    q.Execute({"DELETE FROM pass WHERE ID = ?", {id}});
    t.Commit();
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return false;
  }
  return true;
}

}  // namespace tv::settings

#include "settings/users.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cards/card_write.h"
#include "data/column_widths.h"
#include "data/db_settings.h"
#include "data/loaded_files.h"
#include "data/password_hash.h"
#include "data/password_lookup.h"
#include "data/statement_runner.h"
#include "platform/os/secret_text.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "platform/value/row_source.h"
#include "program/menu_codes.h"
#include "settings/book_panel.h"
#include "settings/free_id.h"
#include "settings/messages.h"

namespace tv::settings {
namespace {

constexpr const char* kAdministrator = "1";
// The grid's column, outside its visible width, that keeps the stamp of each user's row as read.
constexpr int kStampColumn = 7;

std::string Text(const ResultSet& rows, size_t row, std::string_view column) {
  const int c = rows.ColumnIndex(column);
  return c < 0 ? std::string() : rows.rows[row][static_cast<size_t>(c)].AsText();
}

// A user's row as stored, told from any other by every column the list writes. The grid keeps this stamp,
// a digest, so that no password's hash stands on the screen; the receipt counter, which every payment of the
// user moves, is left out.
std::string UserStamp(const ResultSet& rows, size_t row) {
  return data::FileDigest(data::RecordLine(
      {Text(rows, row, "name"), Text(rows, row, "dolj"), Text(rows, row, "prava"), Text(rows, row, "pas")}));
}

// Thrown inside a write's transaction when the user's row is no longer the one the list showed, or is gone.
struct UserChangedElsewhere {
  bool deleted = false;
};

// Inside the caller's transaction: the user's row as stored, still as the list read it (its stamp).
ResultSet RequireUserAsRead(sql::Query& q, const std::string& id, const std::string& stamp) {
  ResultSet row = q.Select({"select * from pass where ID = ?", {id}});
  if (row.rows.empty()) throw UserChangedElsewhere{.deleted = true};
  if (UserStamp(row, 0) != stamp) throw UserChangedElsewhere{};
  return row;
}

// Inside the caller's transaction: a user with rights "1" may lose them only while another one keeps them.
// Every administrator's row is held first, so that two workstations each taking away one of two
// administrators take turns, and the second finds the first one's change.
void RequireAnotherAdministrator(sql::Query& q, const std::string& id) {
  q.Execute({"update pass set prava = prava where prava = ?", {kAdministrator}});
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

// Inside the caller's transaction: a new user's name may not be one that a user the list did not show has
// (added on another workstation since the list was read); the names the operator saw stay theirs to repeat.
void RequireNameNotTakenMeanwhile(sql::Query& q, const std::string& name, const std::set<std::string>& listed) {
  for (const auto& row : q.Select({"select ID, name from pass", {}}).rows)
    if (!listed.contains(row[0].AsText()) && text::EqualNoCase(text::Trim(row[1].AsText()), text::Trim(name)))
      throw Refusal{UserNameTaken(name)};
}

// The ids of the users the grid shows.
std::set<std::string> ListedIds(const program::TForm1& f) {
  std::set<std::string> ids;
  const tv::form::StringGrid& g = f.StringGrid10;
  for (int r = 1; r < g.RowCount(); ++r)
    if (!g.Cells(kIdColumn, r).empty()) ids.insert(g.Cells(kIdColumn, r));
  return ids;
}

// The stamp the grid keeps of the user with id; empty when the grid does not show that user.
std::string ListedStamp(program::TForm1& f, const std::string& id) {
  const int row = GridRowOfId(f, id);
  return row > 0 ? f.StringGrid10.Cells(kStampColumn, row) : std::string();
}

}  // namespace

int FillUsersGrid(program::Program& p) {
  const ResultSet users = p.db.PassTable.Select({"SELECT * FROM pass", {}});
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < users.rows.size(); ++r) {
    const std::string id = Text(users, r, "id");
    // Column 3, the password's place, stays empty.
    rows.push_back({id, Text(users, r, "name"), Text(users, r, "dolj"), "", Text(users, r, "prava"), "", id,
                    UserStamp(users, r)});
  }
  const double w = p.form.StringGrid10.Width();
  return FillGrid(p.form, {"Код", "Пользователь", "Должность"}, {50, (w - 50) / 2, (w - 50) / 2}, rows);
}

void FillUserEntry(program::TForm1& f, int row) {
  const tv::form::StringGrid& g = f.StringGrid10;
  f.Edit104.SetText(g.Cells(kIdColumn, row));
  f.Edit105.SetText(g.Cells(1, row));
  f.Edit107.SetText(g.Cells(2, row));
  f.Edit108.SetText(g.Cells(4, row));
}

int OfferedUserId(program::Program& p) {
  std::vector<std::string> ids;
  for (const auto& row : p.db.PassTable.Select({"select ID from pass", {}}).rows) ids.push_back(row[0].AsText());
  return SmallestFreeId(ids);
}

UserSave SaveUser(program::Program& p) {
  program::TForm1& f = p.form;
  // Blanks alone are no password, as an empty text is none.
  if (text::Trim(f.Edit109.Text()).empty()) {
    p.Refuse(kEmptyPassword);
    return UserSave::Refused;
  }
  const std::string rights = p.g.pravapol.Get();
  const std::string id = f.Edit104.Text();
  const bool administrator = rights == kAdministrator;
  // The entry panel opened from "ДОБАВИТЬ" adds a user; opened from the grid it changes the one shown there.
  const bool adding = p.g.focus.Get() == std::string(program::menu::kSettingsUsers) + "01";
  // Users with rights "2" or "3" change their own row only, known by its id (names may repeat).
  const bool limited = rights == "2" || rights == "3";
  const bool own_row = limited && IsUserId(id) && id == p.g.polzovatelid.Get();
  const char* no_right = adding ? kNoRightToCreate : limited ? kOnlyOwnRow : kNoRightToChange;
  if (!administrator && (adding || !own_row)) {
    p.Refuse(no_right);
    return UserSave::Refused;
  }
  // A row of the grid without a user saves nobody.
  if (!adding && !IsUserId(id)) {
    p.Refuse(kNoRowToSave);
    return UserSave::Refused;
  }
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
  const os::SecretText service = data::ServicePassword(p.Folder());
  try {
    if (adding) {
      const std::set<std::string> listed = ListedIds(f);
      const int new_id = InsertWithFreeId(p.db, "pass", [&](sql::Query& insert, int free_id) {
        RequireOwnRights(p, insert, administrator);
        RequirePasswordOfItsOwn(insert, f.Edit109.Text(), std::string(), service);
        RequireNameNotTakenMeanwhile(insert, name, listed);
        insert.Execute({"insert into pass (ID, name, dolj, prava, pas, numkvit)  VALUES ( ?, ?, ?, ?, ?, ?);",
                        {Value(free_id), name, position, typed_rights, hash, "0"}});
      });
      f.Edit104.SetText(std::to_string(new_id));
      return UserSave::Saved;
    }
    const std::string stamp = ListedStamp(f, id);
    cards::TakeTurns(p.db.DataConnection, [&] {
      RequireOwnRights(p, q, administrator);
      const ResultSet stored = RequireUserAsRead(q, id, stamp);
      if (administrator) {
        if (text::Trim(Text(stored, 0, "prava")) == kAdministrator && typed_rights != kAdministrator)
          RequireAnotherAdministrator(q, id);
        RequirePasswordOfItsOwn(q, f.Edit109.Text(), id, service);
        q.Execute({"update pass set name=?,dolj=?,prava=?,pas=? where ID=?", {name, position, typed_rights, hash, id}});
      } else {
        // The own row keeps the rights it has.
        RequirePasswordOfItsOwn(q, f.Edit109.Text(), id, service);
        q.Execute({"update pass set name=?,dolj=?,pas=? where ID=?", {name, position, hash, id}});
      }
    });
    return UserSave::Saved;
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return UserSave::Refused;
  } catch (const UserChangedElsewhere& changed) {
    p.Refuse(changed.deleted ? kRowDeletedElsewhere : kRowChangedElsewhere);
    return changed.deleted ? UserSave::DeletedElsewhere : UserSave::ChangedElsewhere;
  }
}

UserDelete DeleteUser(program::Program& p, const std::string& id) {
  if (!IsUserId(id)) return UserDelete::Refused;
  if (p.g.pravapol.Get() != kAdministrator) {
    p.Refuse(kNoRightToDelete);
    return UserDelete::Refused;
  }
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(data::kOlderMonthSelected);
    return UserDelete::Refused;
  }
  sql::Query& q = p.db.PassTable;
  const std::string stamp = ListedStamp(p.form, id);
  try {
    cards::TakeTurns(p.db.DataConnection, [&] {
      RequireOwnRights(p, q, true);
      const ResultSet stored = RequireUserAsRead(q, id, stamp);
      if (text::Trim(Text(stored, 0, "prava")) == kAdministrator) RequireAnotherAdministrator(q, id);
      q.Execute({"DELETE FROM pass WHERE ID = ?", {id}});
    });
  } catch (const Refusal& r) {
    p.Refuse(r.text);
    return UserDelete::Refused;
  } catch (const UserChangedElsewhere& changed) {
    p.Refuse(changed.deleted ? kRowAlreadyDeleted : kRowChangedElsewhere);
    return UserDelete::ChangedElsewhere;
  }
  return UserDelete::Deleted;
}

}  // namespace tv::settings

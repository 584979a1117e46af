// Service item "42": the users' activity report of the selected month in Image369.

#include "dispatch/activity_report.h"

#include <map>

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "platform/os/date_serial.h"
#include "platform/text/text.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

// A count with no number reads as 0.
int AsCount(const Value& v) { return static_cast<int>(v.AsNumber().value_or(0)); }

void ShowReport(program::Program& p) {
  auto& f = p.form;
  f.graf.Hide();  // the report would leave half the start summary's lines beside it
  f.Image369.Show();
  f.StringGrid11.SetShowScrollBars(false);
  // Columns 0 and 1 share equally the width that column 2 leaves: a grid 600 wide with column 2 at
  // 100 gives each of them 250.
  const double name_width = (f.StringGrid11.Width() - f.StringGrid11.Column(2).width) / 2;
  f.StringGrid11.SetColumnWidth(0, name_width);
  f.StringGrid11.SetColumnWidth(1, name_width);

  // The selected month is written as mm.yyyy from p.g.dk, and UsersActivity matches it anywhere
  // inside the dat text.
  const std::string month = os::FormatDateTime("mm.yyyy", os::SerialDate(p.g.dk));
  const std::vector<UserActivity> users = UsersActivity(p.db.PassTable, month);

  auto& grid = f.StringGrid11;
  grid.ClearCells();
  // Row 0 holds the headers, so the users start at row 1.
  grid.SetRowCount(static_cast<int>(users.size()) + 1);
  grid.SetCell(0, 0, "Пользователь");
  grid.SetCell(1, 0, "Должность");
  grid.SetCell(2, 0, "Действий");
  for (size_t i = 0; i < users.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid.SetCell(0, row, users[i].name);
    grid.SetCell(1, row, users[i].position);
    grid.SetCell(2, row, std::to_string(users[i].actions));
  }
  const double n = static_cast<double>(users.size());
  // The panel is 20 per user plus 80 until 20n + 270 passes the form height, and from then on it
  // is the form height less 100: on a form 700 high, 10 users give 280 and 25 users give 600.
  const double height = 20 * n + 270 > f.Height() ? f.Height() - 100 : 20 * n + 80;
  f.Image369.SetHeight(height);
  // The grid is kept 60 shorter than the panel.
  grid.SetHeight(height - 60);
}

}  // namespace

std::vector<UserActivity> UsersActivity(sql::Query& query, const std::string& month) {
  const ResultSet done =
      query.Select({"SELECT oper, count(*) FROM NEW_TABLE where dat like ? group by oper", {Value("%" + month + "%")}});
  std::map<std::string, int> by_user;
  // Operator names are upper-cased before summing, so names that differ only in letter case add to
  // one count; the pass names are upper-cased the same way for the lookup.
  for (const auto& row : done.rows) by_user[text::ToUpper(row[0].AsText())] += AsCount(row[1]);

  // Every pass user is listed in ID order, with 0 actions when none were counted; operators who
  // have actions but no pass row are left out.
  const ResultSet pass = query.Select({"SELECT name, dolj FROM pass order by ID", {}});
  std::vector<UserActivity> users;
  for (const auto& row : pass.rows) {
    UserActivity u{row[0].AsText(), row[1].AsText(), 0};
    if (auto it = by_user.find(text::ToUpper(u.name)); it != by_user.end()) u.actions = it->second;
    users.push_back(std::move(u));
  }
  return users;
}

void AddActivityReport(Dispatcher& d, program::Program& p) {
  // Up, Down and Esc act only while the report is showing on the users item; Enter on that item
  // builds the report again each time.
  auto showing = [&p] { return p.g.focus == menu::kServiceUsers && p.form.Image369.Visible(); };
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"users' activity: Enter builds the report", vk::Enter,
                     [&p] { return p.g.focus == menu::kServiceUsers; }, [&p](KeyPress&) { ShowReport(p); }});
  for (int key : {vk::Up, vk::Down})
    d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                      {std::string("users' activity: ") + (key == vk::Up ? "Up" : "Down") + " is swallowed", key,
                       showing, nullptr});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels, {"users' activity: Esc closes the report", vk::Esc, showing,
                                                            [&p](KeyPress&) {
                                                              // Closing brings back the start summary that was
                                                              // hidden when the report opened.
                                                              p.form.Image369.Hide();
                                                              p.form.graf.Show();
                                                            }});
}

}  // namespace tv::dispatch

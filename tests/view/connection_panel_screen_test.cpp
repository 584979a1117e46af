// The connection panel as painted at start-up, with each reason it can give for coming up: the reason
// line shows whole above the fields, and nothing the operator types in is covered or cut.

#include <QColor>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>
#include <ibase.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/form/font_metrics.h"
#include "platform/form/visibility.h"
#include "data/db_settings.h"
#include "data/login_rights.h"
#include "platform/sql/db_error.h"
#include "program/connection_reason.h"
#include "program/main_form.h"
#include "support/temp_dir.h"
#include "program_screen.h"
#include "view/paint_util.h"
#include "view/window.h"

namespace tv::view {
namespace {

using testing::Screen;

// Every reason, each with the longest words it takes: a server of a long name, and conn.txt's first two
// lines disagreeing with its third.
// ini_folder: a workstation's folder whose tarvelon.ini is missing; long_login: one whose tarvelon.ini holds a
// password the connection cannot pass.
std::vector<std::string> AllReasons(const std::filesystem::path& ini_folder, const std::filesystem::path& long_login) {
  const std::string database = "vodokanal-billing-server.example/3050:/var/lib/firebird/3.0/data/DATA.FDB";
  const data::ConnFile disagreeing({"vodokanal-billing-server", "/srv/old/DATA.FDB", database});
  auto refused = [&](const char* text, long code, int os_error, bool lost) {
    return program::OpenFailureReason(sql::DbError(text, std::vector<long>{code}, os_error, lost), database,
                                      disagreeing);
  };
  std::string login_refused;
  try {
    data::LoadCredentials(long_login);
  } catch (const data::LoginSettingsError& e) {
    login_refused = program::OpenFailureReason(e, database, disagreeing);
  }
  EXPECT_FALSE(login_refused.empty());
  return {
      program::NoConnFileReason(),
      program::UnreadableConnFileReason(data::ConnFileError("conn.txt", EACCES), ini_folder / "conn.txt"),
      program::UnreadableConnFileReason(data::ConnFileError("conn.txt", EISDIR), ini_folder / "conn.txt"),
      login_refused,
      program::NoDatabaseLineReason(),
      program::InterruptedRestoreReason(database),
      program::EngineLockWaitReason(30),
      refused("I/O error during \"open\" operation", isc_io_error, ENOENT, false),
      refused("Unable to complete network request to host", isc_network_error, 0, true),
      refused("database /var/lib/firebird/3.0/data/DATA.FDB shutdown", isc_shutdown, 0, true),
      refused("Your user name and password are not defined", isc_login, 0, false),
      refused("no permission for SELECT access to TABLE STOPI0127", isc_no_priv, 0, false),
      refused("database disk image is malformed", isc_bad_db_format, 0, false),
      refused("lock manager error", isc_lockmanerr, 0, false),
      data::RoleMissingReason("VODOKANAL_OPERATOR_2", "RDB$ADMIN", data::MessageDatabasePath(database)),
      data::NoRoleLineReason("VODOKANAL_OPERATOR_2"),
      refused("I/O error during \"open\" operation for file \"/var/lib/firebird/3.0/data/MES.FDB\"", isc_io_error,
              ENOENT, false),
      refused("database /var/lib/firebird/3.0/data/MES.FDB shutdown", isc_shutdown, 0, true),
      *program::UnreadableIniReason(ini_folder),
  };
}

class ConnectionPanelScreenTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ConnectionPanelScreenTest, EachReasonShowsWholeAboveTheFields) {
  const Screen screen = GetParam();
  tv::form::EventLoop loop;
  program::TForm1 form(loop);
  testing::ShowLaidOut(form, screen);
  form.Image362.Show();
  form.Edit128.SetFocus();
  tv::test::TempDir dir;

  const tv::form::Label& reason = form.Image362Reason;
  const QFont font = FontOf(reason, tv::form::DefaultFontPx(tv::form::Kind::Label));
  const std::filesystem::path workstation = dir.Path() / "рабочее-место-кассира-2" / "tarvelon";
  const std::filesystem::path long_login = dir.Path() / "рабочее-место-кассира-3" / "tarvelon";
  std::filesystem::create_directories(long_login);
  std::ofstream(long_login / "tarvelon.ini") << "database.user = VODOKANAL_OPERATOR_2\ndatabase.password = "
                                              << std::string(256, 'p') << "\n";
  for (const std::string& text : AllReasons(workstation, long_login)) {
    SCOPED_TRACE(text);
    form.Image362Reason.SetText(text);
    // Wrapped as the painter wraps it, the text takes no more than the line's height.
    const QRectF wrapped = QFontMetricsF(font).boundingRect(QRectF(0, 0, reason.Width(), 10000),
                                                            Qt::AlignLeft | Qt::TextWordWrap, ToQString(text));
    EXPECT_LE(wrapped.height(), reason.Height());
    EXPECT_LE(wrapped.width(), reason.Width() + 0.5);
    for (const tv::form::VisibilityProblem& p : tv::form::CheckVisibility(form))
      ADD_FAILURE() << p.control->Name() << ": " << p.what;

    // Painted: the reason's colour inside its line, and none of it in the panel below the line.
    const std::string path = dir.File("panel.png");
    ASSERT_TRUE(Screenshot(form, path, screen.width, screen.height));
    const QImage image(QString::fromStdString(path));
    const double scale = screen.width / form.Width();
    auto px = [scale](double at) { return static_cast<int>(at * scale); };
    const int left = px(reason.AbsoluteX()), right = px(reason.AbsoluteX() + reason.Width());
    const int top = px(reason.AbsoluteY()), bottom = px(reason.AbsoluteY() + reason.Height());
    const int panel_bottom = px(form.Image362.AbsoluteY() + form.Image362.Height());
    auto reddish = [&](int x, int y) {
      const QColor c(image.pixel(x, y));
      return c.red() > 150 && c.red() > c.green() + 50 && c.red() > c.blue() + 50;
    };
    int inside = 0, below = 0;
    for (int y = top; y < panel_bottom; ++y)
      for (int x = left; x < right; ++x)
        if (reddish(x, y)) ++(y < bottom ? inside : below);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(below, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ConnectionPanelScreenTest, ::testing::Values(Screen{1366, 768}, Screen{1920, 1080}));

}  // namespace
}  // namespace tv::view

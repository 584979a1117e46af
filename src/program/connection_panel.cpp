#include "program/connection_panel.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "program/attach_wait.h"
#include "program/connecting_screen.h"
#include "program/connection_reason.h"
#include "program/connection_settings.h"
#include "program/program.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/login_rights.h"
#include "platform/form/keys.h"
#include "platform/text/text.h"

namespace tv::program {
namespace {

constexpr std::string_view kConnectionNotSaved = "Не удалось сохранить настройки подключения.";

using tv::form::vk::Down;
using tv::form::vk::Enter;
using tv::form::vk::Esc;
using tv::form::vk::Up;
using tv::form::FocusSelected;

// The panel's try of a new database while its trial attachment is waited for: the reason line it showed
// before, put back should the operator give the wait up.
struct PanelWait {
  std::shared_ptr<AttachWait> wait;
  std::string reason;
};
using PanelWaitRef = std::shared_ptr<PanelWait>;

bool FromSettingsMenu(Program& p) { return p.g.focus == kSettingsConnectionFocus; }

void RebuildFull(TForm1& f) { f.Edit126.SetText(FullDatabaseString(f.Edit128.Text(), f.Edit127.Text())); }

// While a try waits, the panel's fields take no key: Esc gives the wait up and then does what it does on
// the panel. True when the key was taken here.
bool HeldByWait(Program& p, const PanelWaitRef& waiting, int& key, char32_t& ch) {
  if (!waiting->wait) return false;
  if (key != Esc) {
    tv::form::ConsumeKey(key, ch);
    return true;
  }
  waiting->wait->GiveUp();
  waiting->wait.reset();
  p.form.Image362Reason.SetText(waiting->reason);
  return false;
}

void Edit128KeyDown(Program& p, const PanelWaitRef& waiting, int& key, char32_t& ch) {
  TForm1& f = p.form;
  if (HeldByWait(p, waiting, key, ch)) return;
  if (key == Up) {
    tv::form::ConsumeKey(key, ch);
  } else if (key == Enter || key == Down) {
    tv::form::ConsumeKey(key, ch);
    FocusSelected(f.Edit127);
    RebuildFull(f);
  } else if (key == Esc && !FromSettingsMenu(p)) {
    tv::form::ConsumeKey(key, ch);
    f.Close();
  }
}

// The try's end: conn.txt takes the three fields as they were when Enter was pressed.
void EndTry(Program& p, std::exception_ptr failure, const std::string& server, const std::string& path,
            const std::string& database) {
  TForm1& f = p.form;
  try {
    if (failure) std::rethrow_exception(failure);
    p.parconn.SetConnection(server, path, database);
    p.parconn.Save(ConnFilePath(p));
    f.Image362.Hide();
    FocusSelected(FromSettingsMenu(p) ? f.Edit2 : f.Edit1);
  } catch (const data::LoginRightsError& e) {
    f.Image362Reason.SetText(e.what());
    p.Refuse(e.what());
  } catch (const data::LoginSettingsError& e) {
    f.Image362Reason.SetText(e.what());
    p.Refuse(e.what());
  } catch (const EngineLockWaitError& e) {
    f.Image362Reason.SetText(e.what());
    p.Refuse(e.what());
  } catch (const sql::DbError& e) {
    // The engine's text for the administrator, whatever the operator is told.
    std::cerr << "tarvelon: the database " << database << " did not open: " << e.what() << '\n';
    const std::string headline = OpenFailureHeadline(e, database);
    f.Image362Reason.SetText(OpenFailureReason(e, database, data::ConnFile()));
    p.Refuse(headline);
  } catch (const std::exception& e) {
    f.Image362Reason.SetText(std::string(kConnectionNotSaved));
    p.Refuse(kConnectionNotSaved, e.what());
  }
}

void TryNewDatabase(Program& p, const PanelWaitRef& waiting) {
  TForm1& f = p.form;
  // Blanks typed around the server or the path are no part of them (conn.txt is read so too).
  const std::string server(text::Trim(f.Edit128.Text()));
  const std::string path(text::Trim(f.Edit127.Text()));
  const std::string database = FullDatabaseString(server, path);
  waiting->reason = f.Image362Reason.Text();
  std::shared_ptr<AttachWait> wait = Reconnect(
      p, database, [&f](long seconds) { f.Image362Reason.SetText(ConnectingText(seconds)); },
      [&p, waiting, server, path, database](std::exception_ptr failure) {
        // The seconds leave the reason line: a failure tells its own words there.
        if (waiting->wait) p.form.Image362Reason.SetText(waiting->reason);
        waiting->wait.reset();
        EndTry(p, failure, server, path, database);
      });
  if (!wait) return;
  waiting->wait = std::move(wait);
  f.Image362Reason.SetText(ConnectingText(0));
}

void Edit127KeyDown(Program& p, const PanelWaitRef& waiting, int& key, char32_t& ch) {
  TForm1& f = p.form;
  if (HeldByWait(p, waiting, key, ch)) return;
  if (key == Up && FromSettingsMenu(p)) {
    tv::form::ConsumeKey(key, ch);
    FocusSelected(f.Edit128);
    RebuildFull(f);
  } else if (key == Enter || key == Down) {
    tv::form::ConsumeKey(key, ch);
    RebuildFull(f);
    TryNewDatabase(p, waiting);
  } else if (key == Esc && !FromSettingsMenu(p)) {
    tv::form::ConsumeKey(key, ch);
    f.Close();
  }
}

}  // namespace

std::string FullDatabaseString(std::string_view server, std::string_view path) {
  server = text::Trim(server);
  path = text::Trim(path);
  if (server.empty()) return std::string(path);
  return std::string(server) + ":" + std::string(path);
}

void AttachConnectionPanel(Program& p) {
  auto waiting = std::make_shared<PanelWait>();
  p.form.Edit128.OnKeyDown = [&p, waiting](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    Edit128KeyDown(p, waiting, key, ch);
  };
  p.form.Edit127.OnKeyDown = [&p, waiting](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    Edit127KeyDown(p, waiting, key, ch);
  };
}

void ShowConnectionPanel(Program& p, const std::string& reason) {
  TForm1& f = p.form;
  f.Image362Reason.SetText(reason);
  const bool known = p.parconn.HasDatabase();
  f.Edit128.SetText(known ? p.parconn.Line(data::ConnFile::kServer) : std::string());
  f.Edit127.SetText(known ? p.parconn.Line(data::ConnFile::kDatabasePath) : std::string());
  f.Edit126.SetText(known ? p.parconn.Line(data::ConnFile::kDatabase) : std::string());
  f.Image362.Show();
  FocusSelected(f.Edit128);
}

}  // namespace tv::program

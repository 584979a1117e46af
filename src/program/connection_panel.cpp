#include "program/connection_panel.h"

#include <iostream>

#include "program/connection_reason.h"
#include "program/connection_settings.h"
#include "program/program.h"
#include "data/conn_file.h"
#include "data/login_rights.h"
#include "platform/form/keys.h"

namespace tv::program {
namespace {

constexpr std::string_view kConnectionNotSaved = "Не удалось сохранить настройки подключения.";

using tv::form::vk::Down;
using tv::form::vk::Enter;
using tv::form::vk::Esc;
using tv::form::vk::Up;
using tv::form::FocusSelected;

bool FromSettingsMenu(Program& p) { return p.g.focus == kSettingsConnectionFocus; }

void RebuildFull(TForm1& f) { f.Edit126.SetText(FullDatabaseString(f.Edit128.Text(), f.Edit127.Text())); }

void Edit128KeyDown(Program& p, int& key, char32_t& ch) {
  TForm1& f = p.form;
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

void TryNewDatabase(Program& p) {
  TForm1& f = p.form;
  try {
    Reconnect(p, f.Edit126.Text());
    p.parconn.SetConnection(f.Edit128.Text(), f.Edit127.Text(), f.Edit126.Text());
    p.parconn.Save(ConnFilePath(p));
    f.Image362.Hide();
    FocusSelected(FromSettingsMenu(p) ? f.Edit2 : f.Edit1);
  } catch (const data::LoginRightsError& e) {
    f.Image362Reason.SetText(e.what());
    p.Refuse(e.what());
  } catch (const EngineLockWaitError& e) {
    f.Image362Reason.SetText(e.what());
    p.Refuse(e.what());
  } catch (const sql::DbError& e) {
    // The engine's text for the administrator, whatever the operator is told.
    std::cerr << "tarvelon: the database " << f.Edit126.Text() << " did not open: " << e.what() << '\n';
    const std::string headline = data::OpenFailureHeadline(e);
    f.Image362Reason.SetText(OpenFailureReason(e, f.Edit126.Text(), data::ConnFile()));
    p.Refuse(headline);
  } catch (const std::exception& e) {
    f.Image362Reason.SetText(std::string(kConnectionNotSaved));
    p.Refuse(kConnectionNotSaved, e.what());
  }
}

void Edit127KeyDown(Program& p, int& key, char32_t& ch) {
  TForm1& f = p.form;
  if (key == Up && FromSettingsMenu(p)) {
    tv::form::ConsumeKey(key, ch);
    FocusSelected(f.Edit128);
    RebuildFull(f);
  } else if (key == Enter || key == Down) {
    tv::form::ConsumeKey(key, ch);
    RebuildFull(f);
    TryNewDatabase(p);
  } else if (key == Esc && !FromSettingsMenu(p)) {
    tv::form::ConsumeKey(key, ch);
    f.Close();
  }
}

}  // namespace

std::string FullDatabaseString(std::string_view server, std::string_view path) {
  if (server.empty()) return std::string(path);
  return std::string(server) + ":" + std::string(path);
}

void AttachConnectionPanel(Program& p) {
  p.form.Edit128.OnKeyDown = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    Edit128KeyDown(p, key, ch);
  };
  p.form.Edit127.OnKeyDown = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    Edit127KeyDown(p, key, ch);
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

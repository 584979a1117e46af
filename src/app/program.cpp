/*
 * Create sends exceptions from the loop and from threads to AppException, configures the
 * databases, the voice and the screen layout, and hooks show and activate. Close tears everything
 * down in a fixed order and runs once.
 */
#include "app/program.h"

#include "app/program_databases.h"
#include "app/screen_layout.h"
#include "data/db_settings.h"

namespace tv::app {

Program::Program(std::filesystem::path folder, std::unique_ptr<speech::Voice> voice)
    : voi(std::move(voice)), folder_(std::move(folder)) {}

Program::~Program() { Close(); }

void Program::Create() {
  loop.SetExceptionHandler([this](std::exception_ptr e) { AppException(e); });
  // A thread's exception is posted to the loop, so AppException touches the globals and the form
  // only on the event thread.
  threads.SetExceptionHandler([this](const std::string&, std::exception_ptr e) {
    // A thread's own failure reaches the operator through the event thread, like any other.
    loop.Post([this, e] { AppException(e); });
  });

  ProgramDatabases where = ReadConnectionSettings(folder_);
  db.Configure(where.main_db, where.message_db, data::LoadCredentials(folder_));

  if (voi) speech::SetUpVoice(*voi);

  ApplyScreenLayout(form);
  laid_out_w_ = form.ScreenWidth();
  laid_out_h_ = form.ScreenHeight();

  // The window learns the real screen size only when it exists, just before it shows the form.
  form.OnShow = [this] {
    // Lays out again only when the size differs from the one last laid out.
    if (form.ScreenWidth() != laid_out_w_ || form.ScreenHeight() != laid_out_h_) {
      ApplyScreenLayout(form);
      laid_out_w_ = form.ScreenWidth();
      laid_out_h_ = form.ScreenHeight();
    }
  };
  form.OnActivate = [this] { Activate(); };
}

void Program::Activate() {
  // Centres the login panel pass. Edit23 gets the focus only when no focus is recorded in the
  // globals.
  form.pass.SetX((form.Width() - form.pass.Width()) / 2);
  form.pass.SetY((form.Height() - form.pass.Height()) / 2);
  if (g.focus.Empty()) form.Edit23.SetFocus();
}

void Program::Close() {
  // Makes Close run only once, so the destructor after an explicit Close does nothing.
  if (closed_) return;
  closed_ = true;
  form.Close();
  // Work already posted, such as a thread's exception, runs before the loop closes. The threads
  // stop before the voice and the connections are released.
  loop.RunPending();
  loop.Close();
  threads.StopAll();
  voi.reset();
  db.CloseAll();
}

void Program::Speak(std::string_view text) {
  if (voi) voi->Speak(text);
}

void Program::AppException(std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    // An exception that is not a std::exception gets a fixed text.
    message = "unknown error";
  }
  g.mes = "1" + message;
  form.Memo1.AddLine(message);
}

}  // namespace tv::app

/*
 * Provides helpers for the startup tests: files such as conn.txt are read and written as raw
 * bytes, and lines are joined with CR LF, and StartupTest makes embedded databases in a temporary
 * folder and starts the program on it through a headless Driver writing to out. Start and
 * StartShowingTheWait both replace program and driver. The driver is built on *program, so the
 * tests reset driver before program, and the destructor finishes any driver still present.
 */
#include "startup_fixture.h"

#include <fstream>
#include <iterator>

#include "platform/speech/recording_voice.h"
#include "platform/sql/create_database.h"
#include "platform/sql/file_names.h"
#include "support/fresh_database.h"
#include "support/driver_script.h"

namespace tv::app::test {
using namespace tv::program;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // {"a", "b"} gives "a\r\nb\r\n": the last line ends with CR LF too, and an empty list gives an
  // empty string.
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

StartupTest::StartupTest() { sql::UseUtf8FileNames(); }

StartupTest::~StartupTest() {
  if (driver) driver->Finish();
}

std::string StartupTest::MakeDatabase(const std::string& relative) {
  std::filesystem::path path = dir.Path() / relative;
  // This allows sub-folder paths such as "case-0/DATA.FDB".
  std::filesystem::create_directories(path.parent_path());
  sql::CreateDatabase(path.string(), tv::test::EmbeddedCredentials());
  return path.string();
}

std::string StartupTest::MakeBothDatabases() {
  MakeDatabase("MES.FDB");
  return MakeDatabase("DATA.FDB");
}

void StartupTest::Start(std::unique_ptr<speech::Voice> voice) {
  if (!voice) voice = std::make_unique<speech::RecordingVoice>();
  program = std::make_unique<Program>(dir.Path(), std::move(voice));
  driver = std::make_unique<Driver>(*program, out);
  driver->Start();
}

void StartupTest::StartShowingTheWait() {
  program = std::make_unique<Program>(dir.Path(), std::make_unique<speech::RecordingVoice>());
  driver = std::make_unique<Driver>(*program, out);
  // false makes Start return while the first attachment still waits.
  driver->Start(false);
}

std::string StartupTest::Run(const std::string& script) {
  return tv::test::RunDriverScript(*driver, out, script);
}

}  // namespace tv::app::test

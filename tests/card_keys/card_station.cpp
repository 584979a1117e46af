/*
 * Sets up a workstation of the card's program on a test's Firebird server. It copies only the
 * prepared ini file and appends the server's login. It writes a connection file naming the
 * server's main database, then builds the program and driver on that folder and starts them as the
 * card fixture does. The program and driver are held by pointer so they are built only once the
 * folder is ready.
 */
#include "card_station.h"

#include <fstream>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "platform/speech/recording_voice.h"
#include "setup/program_folder.h"
#include "support/driver_script.h"

namespace tv::cards::test {

CardStation::CardStation(const tv::test::FirebirdServer& server, const std::string& user,
                         const AttachHandlers& attach) {
  const std::filesystem::path made = PreparedCardFolder();
  std::filesystem::copy_file(made / data::kIniFileName, folder_.Path() / data::kIniFileName);
  std::ofstream(folder_.Path() / data::kIniFileName, std::ios::app)
      << "\ndatabase.user = SYSDBA\ndatabase.password = " << server.Password() << "\n";
  data::ConnFile({"127.0.0.1/" + std::to_string(server.Port()), server.Dir().File(dbsetup::kMainDatabaseFile),
                  server.DatabaseString(dbsetup::kMainDatabaseFile)})
      .Save(folder_.Path() / data::ConnFile::kFileName);
  program = std::make_unique<program::Program>(folder_.Path(), std::make_unique<speech::RecordingVoice>());
  driver = std::make_unique<app::Driver>(*program, out);
  StartCardProgram(*program, *driver, preview_, attach);
  // The user is set after the start, once the tables are loaded and the focus is set.
  program->g.polzovatel = user;
}

CardStation::~CardStation() { driver->Finish(); }

std::string CardStation::Run(const std::string& script) { return tv::test::RunDriverScript(*driver, out, script); }

void CardStation::Open(const std::string& kod) {
  ListAccountOn(*program, kod);
  ASSERT_EQ(Run("key Enter\n"), "");
}

}  // namespace tv::cards::test

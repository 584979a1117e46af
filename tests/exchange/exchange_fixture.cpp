/*
 * Gives each test a program folder copied from the empty month and a Program on it with a
 * recording voice, its database pointed at the folder's files. Settings are appended to the ini,
 * and the destructor closes the Program before the folder goes.
 */
#include "exchange_fixture.h"

#include <fstream>

#include "data/db_settings.h"
#include "empty_month.h"
#include "platform/speech/recording_voice.h"
#include "setup/program_folder.h"

namespace tv::exchange::test {

ExchangeFixture::ExchangeFixture() : folder_(dir_.Path() / "station") {
  tv::test::CopyEmptyMonth(folder_);
  program_ = std::make_unique<program::Program>(folder_, std::make_unique<speech::RecordingVoice>());
  P().db.Configure((folder_ / dbsetup::kMainDatabaseFile).string(), (folder_ / dbsetup::kMessageDatabaseFile).string(), {});
}

ExchangeFixture::~ExchangeFixture() { program_->Close(); }

void ExchangeFixture::Setting(const std::string& key, const std::string& value) {
  std::ofstream(folder_ / data::kIniFileName, std::ios::app) << key << " = " << value << "\n";
}

}  // namespace tv::exchange::test

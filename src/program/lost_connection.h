#pragma once
// The notices of a lost connection: the main database's is spoken and shown, the message database's only
// shown. Both keep quiet until the main screen has been loaded (PlotGrid1P "11") and the main one also
// while the settings menu reconnects (focus "57"). The next statement attaches anew (see sql::Connection).

#include <string_view>

#include "data/db_error_text.h"

namespace tv::program {

class Program;

using data::kNoConnection;
// PlotGrid1P once the main screen has been loaded.
inline constexpr std::string_view kMainScreenLoaded = "11";

// Called on whichever thread saw the connection go.
void DataConnectionAfterDisconnect(Program& program);
void SMSCONAfterDisconnect(Program& program);

// Gives DataConnection and SMSCON their handlers.
void AttachLostConnectionNotices(Program& program);

}  // namespace tv::program

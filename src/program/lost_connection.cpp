#include "program/lost_connection.h"

#include "program/connection_panel.h"
#include "program/program.h"

namespace tv::program {
namespace {

std::string Notice() { return "1" + std::string(kNoConnection) + " "; }

}  // namespace

void DataConnectionAfterDisconnect(Program& p) {
  if (p.g.PlotGrid1P == kMainScreenLoaded && !(p.g.focus == kSettingsConnectionFocus)) {
    p.Speak(kNoConnection);
    p.g.mes = Notice();
  }
}

void SMSCONAfterDisconnect(Program& p) {
  if (p.g.PlotGrid1P == kMainScreenLoaded) p.g.mes = Notice();
}

void AttachLostConnectionNotices(Program& p) {
  p.db.DataConnection.SetConnectionLostHandler([&p](const std::string&) { DataConnectionAfterDisconnect(p); });
  p.db.SMSCON.SetConnectionLostHandler([&p](const std::string&) { SMSCONAfterDisconnect(p); });
}

}  // namespace tv::program

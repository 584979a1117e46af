#include "notify/open_tasks.h"

#include "notify/sms_settings.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::notify {

std::array<std::string, 8> OpenTaskFilters(double dk) {
  const std::string month = os::FormatDateTime("mm.yyyy", os::SerialDate(dk));
  return {"name=''",   "name LIKE '%.%'", "udob=''", "dom=''", "n_tel=''", "data_r=''",
          "data_op NOT like '%" + month + "%'", "saldo>'3000'"};
}

void Tarvo(program::Program& p, std::stop_token stop, const NoticeRunSetup& notices) {
  MemTable& copy = p.tables.kartdMemTable;
  double count = 0;
  int accounts = 0;
  {
    auto hold = copy.Hold();
    copy.SetFiltered(false);
    copy.CopyFrom(p.tables.KartMemTable);  // shares the accounts' rows: no cell is copied
    const std::array<std::string, 8> filters = OpenTaskFilters(p.g.dk);
    for (int n : copy.CountWhere({filters.begin(), filters.end()})) count += n;
    copy.SetFilter(filters.back());  // the text the eight filters used to leave, switched off
    accounts = copy.RecordCount();
  }
  const bool over_half = count > accounts / 2.0;
  p.loop.Post([&p, count, over_half] {
    if (over_half) p.form.LabZad.SetFontColor(tv::form::colors::LightCoral);
    p.form.LabZad.SetText(std::to_string(static_cast<long long>(count)));
  });
  // The run may wait for its window for days: it is no part of the loading.
  if (ReadSmsSettings(p.tables.smscentr).log.empty() || stop.stop_requested()) return;
  p.threads.Start("smsvois", [&p, notices](std::stop_token run_stop) { smsvois(p, run_stop, notices); });
}

}  // namespace tv::notify

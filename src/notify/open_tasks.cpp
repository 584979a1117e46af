#include "notify/open_tasks.h"

#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"

namespace tv::notify {

std::array<std::string, 8> OpenTaskFilters(double dk) {
  const std::string month = os::FormatDateTime("mm.yyyy", os::SerialDate(dk));
  return {"name=''",   "name LIKE '%.%'", "udob=''", "dom=''", "n_tel=''", "data_r=''",
          "data_op NOT like '%" + month + "%'", "saldo>'3000'"};
}

void Tarvo(program::Program& p) {
  MemTable& copy = p.tables.kartdMemTable;
  double count = 0;
  int accounts = 0;
  {
    auto hold = copy.Hold();
    copy.CopyFrom(p.tables.KartMemTable);
    copy.SetFiltered(false);
    for (const std::string& filter : OpenTaskFilters(p.g.dk)) {
      copy.SetFilter(filter);
      copy.SetFiltered(true);
      count += copy.RecordCount();
      copy.SetFiltered(false);
    }
    accounts = copy.RecordCount();
    copy.SetFiltered(false);
  }
  const bool over_half = count > accounts / 2.0;
  p.loop.Post([&p, count, over_half] {
    if (over_half) p.form.LabZad.SetFontColor(tv::form::colors::LightCoral);
    p.form.LabZad.SetText(std::to_string(static_cast<long long>(count)));
  });
}

}  // namespace tv::notify

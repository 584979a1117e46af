/*
 * Reads the product page's address from the program folder's ini file, with a default address, and
 * opens addresses in the browser, reporting a failure in mes.
 */
#include "dispatch/web_page.h"

#include "data/db_settings.h"
#include "platform/os/ini_file.h"
#include "platform/os/shell_open.h"

namespace tv::dispatch {

std::string ProductPage(const std::filesystem::path& program_dir) {
  return os::IniFile::Load(program_dir / data::kIniFileName).Get(kProductPageKey, kDefaultProductPage);
}

void OpenWebPage(program::Program& p, const std::string& address) {
  if (!os::ShellOpen(address)) p.g.mes = "1Не удалось открыть страницу " + address;
}

}  // namespace tv::dispatch

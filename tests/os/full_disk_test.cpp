#include "platform/os/full_disk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tv::os {
namespace {

// What the engine, the C++ library, the office suite and this program say when a disk fills, as the
// operator would have read them, and what the operator reads now.
TEST(FullDisk, EveryOnesWordsForAFullDiskBecomeTheOperatorsWithTheFolder) {
  struct Case {
    const char* message;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"Месяц не закрыт, открытый месяц остался прежним: Ошибка базы данных.\nI/O error during \"write\" operation "
       "for file \"/srv/base/DATA.FDB\"\n-Error while trying to write to file\n-No space left on device",
       "Месяц не закрыт, открытый месяц остался прежним: недостаточно места на диске в папке /srv/base. Освободите "
       "место и повторите"},
      {"Ошибка базы данных.\nsort error\n-free disk space exhausted",
       "Ошибка базы данных.\nнедостаточно места на диске. Освободите место и повторите"},
      {"Документ не сохранён: SfxBaseModel::impl_store <file:///home/op/tv/buf.xls> failed: 0x81a(Error "
       "Area:Io Class:Space Code:26)",
       "Документ не сохранён: недостаточно места на диске в папке /home/op/tv. Освободите место и повторите"},
      {"Реестр не записан: filesystem error: cannot copy file: No space left on device [/tmp/a.dbf] [/mnt/r/a.dbf]",
       "Реестр не записан: недостаточно места на диске в папке /tmp. Освободите место и повторите"},
      {"Не удалось записать файл /mnt/reg/plat.txt: На устройстве не осталось свободного места",
       "Не удалось записать файл /mnt/reg/plat.txt: недостаточно места на диске в папке /mnt/reg. Освободите место "
       "и повторите"},
      {"No space left on device", "Недостаточно места на диске. Освободите место и повторите"},
      // Other failures, and a message about space that is no full disk, stay as they are.
      {"Месяц не закрыт: lock conflict on no wait transaction", std::nullopt},
      {"Файл /mnt/space/plat.txt не найден", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FullDiskMessage(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace tv::os

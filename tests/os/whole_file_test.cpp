// Output files written whole: never through a link planted beside the target, with the permissions of
// personal data whatever the umask.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/whole_file.h"
#include "support/small_file_system.h"
#include "support/temp_dir.h"

namespace tv::os {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::perms Mode(const fs::path& file) { return fs::symlink_status(file).permissions() & fs::perms::mask; }

// Sets the umask for one test and puts the old one back.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(WholeFile, ALinkPlantedAsTheOldTemporaryNameRedirectsNothing) {
  const tv::test::TempDir dir;
  const fs::path victim = dir.Path() / "victim.txt";
  std::ofstream(victim) << "keep";
  const fs::path target = dir.Path() / "register.txt";
  // The names the writer once used, each a link to a file of the operator's.
  for (const std::string& suffix : {std::string(".tmp") + std::to_string(::getpid()), std::string(".tmp"),
                                    std::string(".part")}) {
    fs::path planted = target;
    planted += suffix;
    fs::create_symlink(victim, planted);
  }
  WriteWholeFile(target, "payments\r\n");
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_EQ(Read(target), "payments\r\n");
  EXPECT_FALSE(fs::is_symlink(target));
  // Only the planted links and the two files: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 5);
}

TEST(WholeFile, ALinkAtTheTargetItselfIsReplacedNotFollowed) {
  const tv::test::TempDir dir;
  const fs::path victim = dir.Path() / "victim.txt";
  std::ofstream(victim) << "keep";
  const fs::path target = dir.Path() / "register.txt";
  fs::create_symlink(victim, target);
  WriteWholeFile(target, "new");
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "new");
}

TEST(WholeFile, PersonalDataIsForTheOwnerAndTheGroupWhateverTheUmask) {
  const tv::test::TempDir dir;
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    const Umask umask(mask);
    const fs::path file = dir.Path() / ("r" + std::to_string(mask) + ".txt");
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::all);  // an earlier file open to everyone
    WriteWholeFile(file, "new");
    EXPECT_EQ(Mode(file), fs::perms(0640));
    WriteWholeFile(file, "newer", fs::perms(0600));
    EXPECT_EQ(Mode(file), fs::perms(0600));
  }
}

TEST(WholeFile, RestrictToSetsAFolderAndRefusesALink) {
  const tv::test::TempDir dir;
  const Umask umask(077);
  const fs::path folder = dir.Path() / "bsh";
  fs::create_directory(folder);
  EXPECT_TRUE(RestrictTo(folder, kPersonalFolder));
  EXPECT_EQ(Mode(folder), fs::perms(0750));
  const fs::path link = dir.Path() / "link";
  fs::create_symlink(folder, link);
  EXPECT_FALSE(RestrictTo(link, fs::perms::all));
  EXPECT_EQ(Mode(folder), fs::perms(0750));
  EXPECT_FALSE(RestrictTo(dir.Path() / "missing", kPersonalFile));
}

// The refusal names the file and why, in words: a full disk as such with its folder, a missing folder, a
// folder that takes no writes. The file stays as it was and no temporary is left.
TEST(WholeFile, AWriteThatFailsSaysWhichFileAndWhy) {
  test::SmallFileSystem full(1), read_only(1, true);
  if (!full.Mounted() || !read_only.Mounted()) GTEST_SKIP() << "no tmpfs may be mounted here (the test needs root)";
  const tv::test::TempDir dir;
  WriteWholeFile(full.Path() / "r.txt", "old");
  full.Fill(0);
  struct Case {
    fs::path file;
    std::string reason;
  };
  for (const Case& c : {Case{full.Path() / "r.txt", "недостаточно места на диске в папке " + full.Path().string()},
                        Case{dir.Path() / "no such folder" / "r.txt", "папки " + (dir.Path() / "no such folder").string() + " нет"},
                        Case{read_only.Path() / "r.txt", "папка " + read_only.Path().string() + " открыта только для чтения"}}) {
    SCOPED_TRACE(c.file);
    try {
      WriteWholeFile(c.file, std::string(256 * 1024, 'x'));
      ADD_FAILURE() << "written";
    } catch (const WholeFileError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), "Не удалось записать файл " + c.file.string() + ": " + c.reason);
    }
  }
  EXPECT_EQ(Read(full.Path() / "r.txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(full.Path()), {}), 2);  // the file and the ballast
}

// `letters` Cyrillic letters (two bytes each) and an extension.
std::string Named(int letters, const std::string& extension) {
  std::string name;
  for (int i = 0; i < letters; ++i) name += "я";
  return name + extension;
}

// Every name the folder takes is written, the longest ones too, and leaves nothing beside it; a longer
// name or a folder's is refused in words, before anything is written and by the write itself.
TEST(WholeFile, AnyNameTheFolderTakesIsWrittenAndOthersAreRefusedInWords) {
  const tv::test::TempDir dir;
  const fs::path folder = dir.Path() / "папка";
  fs::create_directory(folder);
  fs::create_directory_symlink(folder, dir.Path() / "ярлык");
  const std::string too_long = "имя файла длиннее 255 байт";
  struct Case {
    fs::path file;
    std::string refusal;  // empty: written
  };
  for (const Case& c : {
           Case{dir.Path() / Named(118, ".txt"), ""},  // 240 bytes
           Case{dir.Path() / Named(125, ".xlsx"), ""},  // 255 bytes
           Case{dir.Path() / "r.txt", ""},
           Case{dir.Path() / Named(126, ".xls"), too_long},  // 256 bytes
           Case{dir.Path() / Named(300, ".txt"), too_long},
           Case{folder, folder.string() + " — это папка"},
       }) {
    SCOPED_TRACE(c.file.filename().string().size());
    EXPECT_EQ(UnsavableNameReason(c.file), c.refusal);
    if (c.refusal.empty()) {
      WriteWholeFile(c.file, "payments\r\n");
      EXPECT_EQ(Read(c.file), "payments\r\n");
      continue;
    }
    try {
      WriteWholeFile(c.file, "payments\r\n");
      ADD_FAILURE() << "written";
    } catch (const WholeFileError& e) {
      EXPECT_EQ(e.Reason(), c.refusal == too_long ? too_long : "это папка");
    }
  }
  // The three files, the folder and its link: no temporary left behind, nothing put into the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 5);
  EXPECT_TRUE(fs::is_empty(folder));
  // A link to a folder and a name ending in a separator name a folder as well; a missing folder is the
  // write's to tell.
  EXPECT_EQ(UnsavableNameReason(dir.Path() / "ярлык"), (dir.Path() / "ярлык").string() + " — это папка");
  EXPECT_EQ(UnsavableNameReason(folder.string() + "/"), folder.string() + "/ — это папка");
  EXPECT_EQ(UnsavableNameReason(dir.Path() / "нет такой папки" / "r.txt"), "");
}

}  // namespace
}  // namespace tv::os

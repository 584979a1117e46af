#include "program/document_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "data/conn_file.h"
#include "office_fixtures.h"
#include "platform/office/libreoffice.h"
#include "platform/office/office_error.h"
#include "platform/office/preview_size.h"
#include "platform/office/styles.h"
#include "program/template_names.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"

namespace tv::program {
namespace {

// A program folder with the card templates, the real LibreOffice, a printer that keeps its PDFs and a
// preview start that is only recorded.
class DocumentOutputTest : public ::testing::Test {
 protected:
  DocumentOutputTest() : printer_(dir_.Path()) {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(test::ProgramDir() / "k2.xlsx", folder_ / "k2.xlsx");
  }

  DocumentOutput& Output() {
    if (!output_) {
      DocumentOutputSetup setup{folder_, test::ProgramDir(), [this] { return rejimprint_; }, [this] { return form_height_; },
                                [this](const std::filesystem::path& program, const std::vector<std::string>& args) {
                                  started_.push_back(program.string() + " " + (args.empty() ? "" : args[0]));
                                  return start_failure_;
                                }};
      setup.executable_folder = executable_folder_;
      setup.notice = [this](const std::string& text) { notices_.push_back(text); };
      output_ = std::make_unique<DocumentOutput>(setup, office::OfficeServices{office::LibreOffice::Shared(), printer_});
    }
    return *output_;
  }

  // A used range of rows 1 to 40 and columns 1 to 9.
  void FillForty(office::Worksheet& sheet) {
    for (int r = 1; r <= 40; ++r) sheet.Cells(r, 1) = "Строка " + std::to_string(r);
    sheet.Cells(40, 9) = "конец";
  }

  test::TempDir dir_;
  std::filesystem::path folder_ = dir_.Path() / "program";
  test::PdfCatcher printer_;
  int rejimprint_ = 0;
  int form_height_ = 1000;
  std::vector<std::string> started_;
  std::string start_failure_;  // what the preview start answers
  std::unique_ptr<DocumentOutput> output_;
  std::filesystem::path executable_folder_ = test::ProgramDir();
  std::vector<std::string> notices_;
};

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST_F(DocumentOutputTest, PrintModeSavesBufXlsAndPrints) {
  office::Workbook& book = Output().OpenTemplate("k2.xlsx");
  book.ActiveSheet().Cells(5, 2) = "ИСТОРИЯ СОБЫТИЙ";
  ASSERT_EQ(Output().Ap(), &book);
  Output().FinishDocument();
  Output().CloseSpreadsheet();
  EXPECT_EQ(Output().Ap(), nullptr);
  EXPECT_EQ(test::ReadFile(folder_ / kBufXls).substr(0, 4), "\xD0\xCF\x11\xE0") << "a 97-2003 workbook";
  ASSERT_EQ(printer_.Count(), 1);
  EXPECT_NE(test::PdfText(printer_.Last()).find("ИСТОРИЯ СОБЫТИЙ"), std::string::npos);
  EXPECT_TRUE(test::PdfLayoutIsClean(printer_.Last()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kBufHtm));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kBufTxt));
  EXPECT_TRUE(started_.empty());
}

TEST_F(DocumentOutputTest, PreviewModeExportsTheSheetAndStartsThePreview) {
  rejimprint_ = 1;
  form_height_ = 2000;
  office::Workbook& book = Output().OpenTemplate("k2.xlsx");
  office::Worksheet& sheet = book.ActiveSheet();
  FillForty(sheet);
  double width = sheet.UsedRange().Width();
  Output().FinishDocument();

  // White over rows 1 to 55 of columns 1 to 9, nothing below.
  const office::Styles& styles = book.GetStyles();
  EXPECT_EQ(styles.ColorIndex(sheet.StyleOf({55, 9})), 2);
  EXPECT_EQ(styles.ColorIndex(sheet.StyleOf({1, 1})), 2);
  EXPECT_EQ(styles.ColorIndex(sheet.StyleOf({56, 1})), 0);
  EXPECT_EQ(printer_.Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / kBufXls));
  EXPECT_NE(test::ReadFile(folder_ / kBufHtm).find("Строка 40"), std::string::npos);
  // The height counts the white rows: the template's rows 1 (18 points) and 2 to 55 (15 each).
  std::string expected = std::to_string(office::RoundPoints(width)) + "=1\r\n" + std::to_string(18 + 54 * 15) + "=1\r\n";
  EXPECT_EQ(test::ReadFile(folder_ / kBufTxt), expected);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (test::ProgramDir() / "pr").string() + " " + folder_.string());
  // The reprint prints buf.xls, whatever the preview switch says.
  Output().CloseSpreadsheet();
  Output().Reprint();
  ASSERT_EQ(printer_.Count(), 1);
  EXPECT_NE(test::PdfText(printer_.Last()).find("Строка 40"), std::string::npos);
  EXPECT_TRUE(test::PdfLayoutIsClean(printer_.Last()));
  EXPECT_EQ(printer_.LastTitle(), "buf.xls");
}

// The work files and a document saved under a chosen name hold personal data: the owner and the operators'
// group may read them, nobody else, whatever the umask says.
TEST_F(DocumentOutputTest, TheWorkFilesAreForTheOwnerAndTheGroupOnly) {
  const mode_t old_mask = ::umask(002);
  rejimprint_ = 1;
  FillForty(Output().OpenTemplate("k2.xlsx").ActiveSheet());
  Output().FinishDocument();
  Output().SaveAs(dir_.Path() / "chosen.xls", office::FileFormat::Xls);
  Output().SaveAs(dir_.Path() / "chosen.xlsx", office::FileFormat::Xlsx);
  ::umask(old_mask);
  const auto mode = [](const std::filesystem::path& f) {
    return std::filesystem::status(f).permissions() & std::filesystem::perms::mask;
  };
  for (const auto& file : {folder_ / kBufXls, folder_ / kBufHtm, folder_ / kBufTxt, dir_.Path() / "chosen.xls",
                           dir_.Path() / "chosen.xlsx"})
    EXPECT_EQ(mode(file), std::filesystem::perms(0640)) << file;
}

TEST_F(DocumentOutputTest, ALinkPlantedAsAWorkFileOrASavedDocumentRedirectsNothing) {
  const auto victim = dir_.Path() / "victim.txt";
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, folder_ / kBufXls);
  std::filesystem::create_symlink(victim, dir_.Path() / "chosen.xls");
  std::filesystem::create_symlink(victim, dir_.Path() / "chosen.xls.part");
  Output().OpenTemplate("k2.xlsx").ActiveSheet().Cells(5, 2) = "ИСТОРИЯ СОБЫТИЙ";
  Output().FinishDocument();
  Output().SaveAs(dir_.Path() / "chosen.xls", office::FileFormat::Xls);
  EXPECT_EQ(test::ReadFile(victim), "keep");
  for (const auto& file : {folder_ / kBufXls, dir_.Path() / "chosen.xls"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << file;
    EXPECT_EQ(test::ReadFile(file).substr(0, 4), "\xD0\xCF\x11\xE0") << file;
  }
}

// A preview program that cannot be started is told with its reason; the work files are written all the
// same, so a reprint still has its document.
TEST_F(DocumentOutputTest, APreviewThatCannotStartIsTold) {
  rejimprint_ = 1;
  start_failure_ = "No such file or directory";
  FillForty(Output().OpenTemplate("k2.xlsx").ActiveSheet());
  try {
    Output().FinishDocument();
    FAIL() << "a preview that did not start passed for shown";
  } catch (const office::OfficeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Не удалось запустить программу просмотра " + (test::ProgramDir() / "pr").string() + ": No such file or directory");
  }
  for (const char* file : {kBufXls, kBufHtm, kBufTxt}) EXPECT_TRUE(std::filesystem::exists(folder_ / file)) << file;
}

TEST_F(DocumentOutputTest, PreviewHeightIsCappedByTheFormOnlyWhenHigher) {
  rejimprint_ = 1;
  const int used_height = 18 + 54 * 15;
  for (int form : {600, used_height}) {
    form_height_ = form;
    FillForty(Output().OpenTemplate("k2.xlsx").ActiveSheet());
    Output().FinishDocument();
    Output().CloseSpreadsheet();
    auto size = office::ReadPreviewSize(folder_ / kBufTxt);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->height, form) << "form height " << form;
  }
}

TEST_F(DocumentOutputTest, TemplatesAndTheReprintNeedTheirFiles) {
  EXPECT_THROW(Output().OpenTemplate("нет такого.xlsx"), office::OfficeError);
  EXPECT_THROW(Output().FinishDocument(), office::OfficeError);
  EXPECT_THROW(Output().Reprint(), office::OfficeError);
  EXPECT_EQ(printer_.Count(), 0);
  // A template missing from the program folder comes from the program's own folder.
  EXPECT_EQ(Output().OpenTemplate("с17.xlsx").ActiveSheet().Cells(7, 2).Text(), "СПРАВКА");
  Output().CloseSpreadsheet();
  Output().CloseSpreadsheet();
}

// The list of names a save may not take is the list of templates the build writes.
TEST(TemplateNames, AreTheTemplatesOfTheProgramFolder) {
  std::vector<std::string> built, listed(kTemplateNames.begin(), kTemplateNames.end());
  for (const auto& entry : std::filesystem::directory_iterator(test::ProgramDir()))
    if (entry.path().extension() == ".xlsx") built.push_back(entry.path().filename().string());
  std::sort(built.begin(), built.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(built, listed);
}

// A document saved in the program's folders under a template's name would be opened as that template by
// the next document of its kind: the name takes the format's extension, and a template's name is refused.
TEST_F(DocumentOutputTest, ASaveNeverTakesATemplatesName) {
  std::filesystem::copy_file(test::ProgramDir() / "zp.xlsx", folder_ / "zp.xlsx");
  const std::string template_bytes = test::ReadFile(folder_ / "zp.xlsx");
  struct Case {
    std::filesystem::path chosen;
    office::FileFormat format;
    std::filesystem::path written;  // empty: refused
  };
  for (const Case& c : {
           Case{folder_ / "zp.xlsx", office::FileFormat::Xls, folder_ / "zp.xls"},
           Case{folder_ / "zp.xlsx", office::FileFormat::Xlsx, {}},
           Case{executable_folder_ / "AKT.xlsx", office::FileFormat::Xlsx, {}},
           Case{folder_ / "ZP.XLS", office::FileFormat::Xls, folder_ / "ZP.XLS"},
           Case{dir_.Path() / "zp.xlsx", office::FileFormat::Xlsx, dir_.Path() / "zp.xlsx"},
           Case{dir_.Path() / "ведомость 03.2025", office::FileFormat::Xls, dir_.Path() / "ведомость 03.2025.xls"},
       }) {
    SCOPED_TRACE(c.chosen.string());
    FillForty(Output().OpenTemplate("k2.xlsx").ActiveSheet());
    if (c.written.empty()) {
      try {
        Output().SaveAs(c.chosen, c.format);
        ADD_FAILURE() << "saved";
      } catch (const office::OfficeError& e) {
        EXPECT_EQ(std::string(e.what()), "Имя " + c.chosen.filename().string() +
                                             " в папке программы занято шаблоном: документ не сохранён, выберите другое "
                                             "имя или папку");
      }
      EXPECT_FALSE(std::filesystem::exists(c.chosen.string() + ".part"));
    } else {
      EXPECT_EQ(Output().SaveAs(c.chosen, c.format), c.written);
      EXPECT_TRUE(std::filesystem::is_regular_file(c.written));
    }
    Output().CloseSpreadsheet();
  }
  EXPECT_EQ(test::ReadFile(folder_ / "zp.xlsx"), template_bytes);
  EXPECT_EQ(Output().OpenTemplate("zp.xlsx").ActiveSheet().Cells(1, 1).Text(), "Расчет доплаты контролерам");
}

// A document saved under the longest name its folder takes is written as any other, and leaves nothing
// beside it; a name one byte longer is refused in words and nothing is written.
TEST_F(DocumentOutputTest, ASaveTakesTheLongestNameItsFolderTakes) {
  const std::filesystem::path saved = dir_.Path() / "сохранено";
  std::filesystem::create_directory(saved);
  auto letters = [](int count) {
    std::string name;
    for (int i = 0; i < count; ++i) name += "ю";
    return name;
  };
  struct Case {
    std::string name;  // two bytes a letter
    office::FileFormat format;
    bool written;
  };
  for (const Case& c : {Case{letters(118) + ".xls", office::FileFormat::Xls, true},    // 240 bytes
                        Case{letters(125) + ".xlsx", office::FileFormat::Xlsx, true},  // 255
                        Case{letters(126) + ".xls", office::FileFormat::Xls, false},   // 256
                        Case{letters(300) + ".xlsx", office::FileFormat::Xlsx, false}}) {
    SCOPED_TRACE(c.name.size());
    FillForty(Output().OpenTemplate("k2.xlsx").ActiveSheet());
    if (c.written) {
      EXPECT_EQ(Output().SaveAs(saved / c.name, c.format), saved / c.name);
      EXPECT_TRUE(std::filesystem::is_regular_file(saved / c.name));
    } else {
      try {
        Output().SaveAs(saved / c.name, c.format);
        ADD_FAILURE() << "saved";
      } catch (const office::OfficeError& e) {
        EXPECT_NE(std::string(e.what()).find(": имя файла длиннее 255 байт"), std::string::npos) << e.what();
      }
    }
    Output().CloseSpreadsheet();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saved), {}), 2) << "the two documents alone";
}

// What a save may not replace: a template, a setting or a blank of the program's folders, or anything in
// the program folder's bsh, which the next cash-desk export replaces whole, whatever way the name reaches
// them (relative to the working folder, through "..", through a link); the same names elsewhere, in other
// letters' case or under a format's extension are free.
TEST_F(DocumentOutputTest, ASaveIsRefusedWhereTheProgramReadsItsOwnFiles) {
  const std::filesystem::path link = dir_.Path() / "ярлык";
  std::filesystem::create_directory_symlink(folder_, link);
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  struct Case {
    std::filesystem::path file;
    std::string reason;  // empty: may be written
  };
  const std::string taken = " в папке программы занято шаблоном";
  const std::string replaced = "Папка bsh программы заменяется целиком при каждой выгрузке для кассового центра";
  for (const Case& c : {
           Case{folder_ / "k1.xlsx", "Имя k1.xlsx" + taken},
           Case{"zp.xlsx", "Имя zp.xlsx" + taken},
           Case{folder_ / "sh" / ".." / "AKT.xlsx", "Имя AKT.xlsx" + taken},
           Case{link / "A0.xlsx", "Имя A0.xlsx" + taken},
           Case{executable_folder_ / "co.xlsx", "Имя co.xlsx" + taken},
           Case{folder_ / "conn.txt", "Имя conn.txt в папке программы занято файлом настроек"},
           Case{folder_ / "tarvelon.ini", "Имя tarvelon.ini в папке программы занято файлом настроек"},
           Case{executable_folder_ / "1.txt", "Имя 1.txt в папке программы занято файлом настроек"},
           Case{folder_ / "sh" / "ls.dbf", "Папка sh программы хранит бланки выгрузки для кассового центра"},
           Case{executable_folder_ / "sh" / "реестр.txt", "Папка sh программы хранит бланки выгрузки для кассового центра"},
           Case{folder_ / "K1.XLSX", ""},
           Case{folder_ / "k1.xls", ""},
           Case{folder_ / "k1.xlsx.txt", ""},
           Case{folder_ / "bsh" / "in.zip", replaced},
           Case{folder_ / "bsh" / "архивы" / "in.zip", replaced},
           Case{"bsh/ls.dbf", replaced},
           Case{link / "bsh" / "in.zip", replaced},
           Case{folder_ / "sh" / ".." / "bsh" / "in.zip", replaced},
           Case{folder_ / "bsh.zip", ""},
           Case{executable_folder_ / "bsh" / "in.zip", ""},
           Case{dir_.Path() / "bsh" / "in.zip", ""},
           Case{dir_.Path() / "k1.xlsx", ""},
           Case{dir_.Path() / "conn.txt", ""},
       }) {
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(Output().ReservedFileReason(c.file), c.reason);
  }
  std::filesystem::current_path(working);
}

// The databases the program folder's conn.txt names, those the folder is made with, every file kept beside
// them (the month's copies, the one being written, the restore's new file, the difference file, the
// rebuild's backup), a restore's note and the fiscal journal the settings name: no save takes their names.
// The same names elsewhere, or another name beside a database, are free.
TEST_F(DocumentOutputTest, ASaveNeverTakesTheNameOfADatabaseOrOfWhatIsKeptBesideIt) {
  const std::filesystem::path base = dir_.Path() / "база";
  std::filesystem::create_directories(base);
  data::ConnFile({"", "", (base / "DATA.FDB").string()}).Save(folder_ / "conn.txt");
  WriteText(folder_ / "tarvelon.ini", "fiscal.journal = касса.txt\n");
  struct Case {
    std::filesystem::path file;
    std::string reason;  // empty: may be written
  };
  const std::string database = " занято базой данных программы", copy = " занято копией базы данных программы";
  for (const Case& c : {
           Case{base / "DATA.FDB", "Имя DATA.FDB" + database},
           Case{base / "MES.FDB", "Имя MES.FDB" + database},
           Case{folder_ / "DATA.FDB", "Имя DATA.FDB" + database},
           Case{folder_ / "MES.FDB", "Имя MES.FDB" + database},
           Case{base / "DATA.FDB.month.nbk", "Имя DATA.FDB.month.nbk" + copy},
           Case{base / "DATA.FDB.month.nbk.part", "Имя DATA.FDB.month.nbk.part" + copy},
           Case{base / "DATA.FDB.month.fbk", "Имя DATA.FDB.month.fbk" + copy},
           Case{base / "DATA.FDB.restoring", "Имя DATA.FDB.restoring" + copy},
           Case{base / "DATA.FDB.delta", "Имя DATA.FDB.delta" + copy},
           Case{base / "DATA.FDB.rebuild.fbk", "Имя DATA.FDB.rebuild.fbk" + copy},
           Case{base / "DATA.FDB.month.current", "Имя DATA.FDB.month.current" + copy},
           Case{base / "MES.FDB.month.nbk", "Имя MES.FDB.month.nbk" + copy},
           Case{folder_ / "MES.FDB.delta", "Имя MES.FDB.delta" + copy},
           Case{folder_ / "restoring-база_DATA.FDB.txt",
                "Имя restoring-база_DATA.FDB.txt в папке программы занято отметкой восстановления базы данных"},
           Case{folder_ / "касса.txt", "Имя касса.txt занято журналом кассы"},
           Case{base / "DATA.FDB.txt", ""},
           Case{base / "data.fdb", ""},
           Case{base / "DATA.FDB.month", ""},
           Case{base / "реестр.txt", ""},
           Case{dir_.Path() / "DATA.FDB", ""},
           Case{dir_.Path() / "restoring-база_DATA.FDB.txt", ""},
           Case{folder_ / "restoring.txt", ""},
           Case{folder_ / "fiscal_journal.txt", ""},
       }) {
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(Output().ReservedFileReason(c.file), c.reason);
  }

  // A database through a server is no file of this computer: only the program folder's own are kept.
  data::ConnFile({"", "", "server:" + (base / "DATA.FDB").string()}).Save(folder_ / "conn.txt");
  EXPECT_EQ(Output().ReservedFileReason(base / "DATA.FDB"), "");
  EXPECT_EQ(Output().ReservedFileReason(folder_ / "DATA.FDB.month.fbk"), "Имя DATA.FDB.month.fbk" + copy);
}

// A template of the program folder that cannot be read (an old save under its name, a broken copy) is
// named to the operator and the program's own takes its place; with no readable copy at all the error says
// which files were tried and why.
TEST_F(DocumentOutputTest, AnUnreadableTemplateIsToldAndTheProgramsOwnIsUsed) {
  WriteText(folder_ / "с17.xlsx", "не книга");
  EXPECT_EQ(Output().OpenTemplate("с17.xlsx").ActiveSheet().Cells(7, 2).Text(), "СПРАВКА");
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], "Шаблон с17.xlsx в папке программы испорчен (" + (folder_ / "с17.xlsx").string() +
                             " не читается: Файл повреждён или это не книга Excel: с17.xlsx), взят шаблон программы " + (test::ProgramDir() / "с17.xlsx").string() +
                             ". Уберите испорченный файл из папки программы.");
  Output().CloseSpreadsheet();

  // The program's own copy elsewhere broken too: nothing opens, nothing is told but the error.
  const std::filesystem::path own = dir_.Path() / "own";
  std::filesystem::create_directories(own);
  WriteText(own / "с17.xlsx", "");
  executable_folder_ = own;
  output_.reset();
  notices_.clear();
  try {
    Output().OpenTemplate("с17.xlsx");
    ADD_FAILURE() << "opened";
  } catch (const office::OfficeError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Шаблон с17.xlsx не открыт: " + (folder_ / "с17.xlsx").string() + " не читается: ", 0), 0u) << message;
    EXPECT_NE(message.find("; " + (own / "с17.xlsx").string() + " не читается: "), std::string::npos) << message;
  }
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(Output().Ap(), nullptr);
}

TEST(PreviewSize, IsTwoCp1251LinesOfWholePoints) {
  test::TempDir dir;
  auto file = dir.Path() / "buf.txt";
  office::WritePreviewSize(file, {office::RoundPoints(412.5), office::RoundPoints(412.4)});
  EXPECT_EQ(test::ReadFile(file), "413=1\r\n412=1\r\n");
  auto size = office::ReadPreviewSize(file);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 413);
  EXPECT_EQ(size->height, 412);
  std::ofstream(dir.Path() / "bad.txt") << "=1\r\n";
  EXPECT_FALSE(office::ReadPreviewSize(dir.Path() / "bad.txt"));
  EXPECT_FALSE(office::ReadPreviewSize(dir.Path() / "missing.txt"));
}

}  // namespace
}  // namespace tv::program

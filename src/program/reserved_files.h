#pragma once
// Files that the program reads as its own: the spreadsheet templates, the blanks of the cash-desk set, the
// settings of its folders; its local databases and every copy, difference file and restore note kept beside
// them; the cash register's journal; and the folder the cash-desk set is written to, which each export
// replaces. A file the operator saves (a document, a register, an archive) never takes their place: the
// next document, export or start would read the operator's file instead, or find its database gone, or
// the next export would remove it.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tv::program {

// The folder of the cash-desk set's dBase blanks, in the program's folders.
inline constexpr const char* kBlanksFolder = "sh";
// The folder the cash-desk set is written to, in the program folder: each export replaces it whole.
inline constexpr const char* kCashDeskFolder = "bsh";
// The local databases a program folder is made with (conn.txt may name others).
inline constexpr const char* kDataDatabaseFile = "DATA.FDB";
inline constexpr const char* kMessageDatabaseFile = "MES.FDB";
// The court application's values kept between runs.
inline constexpr const char* kCourtDefaultsFile = "1.txt";

// Whether two paths name one folder, as the system resolves them; never for an empty path.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// Why `file` may not be written, in the operator's words ("Имя k1.xlsx в папке программы занято
// шаблоном", "Имя DATA.FDB занято базой данных программы"), or empty when it may. The databases are those
// the program folder's conn.txt names when they are local, and the fiscal journal the one its settings name. A relative name is taken from the working folder, as the writers take
// it; the folders are compared as the system resolves them (a link, "..").
std::string ReservedFileReason(const std::filesystem::path& file, const std::filesystem::path& program_folder,
                               const std::filesystem::path& executable_folder);

// A save dialog's answer that names a reserved file; nothing was written.
class SaveRefused : public std::runtime_error {
 public:
  SaveRefused(std::filesystem::path file, const std::string& reason)
      : std::runtime_error(reason + ", выберите другое имя или папку"), file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace tv::program

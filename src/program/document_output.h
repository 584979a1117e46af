#pragma once
// The output step that every document shares: a template opened from the program folder, the filled
// workbook saved as buf.xls and then printed, or, in preview mode, exported as buf.htm with its size in
// buf.txt and shown by the preview program. The reprint job prints buf.xls again.
//
// Nothing here is bound to a thread: the worker's jobs and the card documents of the event thread call
// the same object, one document at a time, with what it reads from the rest of the program injected.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/office/office_services.h"
#include "platform/office/workbook.h"

namespace tv::program {

struct DocumentOutputSetup {
  std::filesystem::path program_folder;     // templates and the work files
  std::filesystem::path executable_folder;  // the preview program; templates missing from the program folder
  std::function<int()> rejimprint;          // the preview switch: 1 shows, anything else prints
  std::function<int()> form_height;         // the main form's Height, the cap of the preview's height
  // Starts a program by its absolute path without waiting for it (by default a detached process):
  // empty when it started, else the reason it could not.
  std::function<std::string(const std::filesystem::path&, const std::vector<std::string>&)> start_program;
  // The preview program; empty: kPreviewProgram in the executable's folder.
  std::filesystem::path preview_program;
  // Tells the operator something that does not stop the document (a template of the program folder that
  // cannot be read, the program's own used in its place); empty: nobody is told.
  std::function<void(const std::string&)> notice;
};

inline constexpr const char* kBufXls = "buf.xls";
inline constexpr const char* kBufHtm = "buf.htm";
inline constexpr const char* kBufTxt = "buf.txt";
inline constexpr const char* kPreviewProgram = "pr";
// The white area of a preview reaches this many rows below the used range.
inline constexpr int kPreviewSpareRows = 15;

// The file under the extension of the format it is written in: another format's extension is replaced,
// anything else (a dot inside the name) is kept and the extension added ("zp.xlsx" as .xls: "zp.xls").
std::filesystem::path WithFormatExtension(std::filesystem::path file, office::FileFormat format);

class DocumentOutput {
 public:
  DocumentOutput(DocumentOutputSetup setup, office::OfficeServices office);

  // Ap := the template's workbook; its active sheet is the one to fill. The program folder's copy comes
  // first (a company may keep its own); one that cannot be read is told through `notice` and the program's
  // own, in the executable's folder, is used. Throws OfficeError when no copy can be read.
  office::Workbook& OpenTemplate(const std::string& name);
  // The open document, or nullptr between documents.
  office::Workbook* Ap();
  // buf.xls, then preview or print as rejimprint says. A preview program that cannot be started throws
  // OfficeError with the reason, once the work files are written.
  void FinishDocument();
  // The open document printed `copies` times without the work files (buf.xls stays the last saved one).
  void PrintCopies(int copies);
  // SaveAs of the open document to a file the operator chose, written whole (office::SaveAs): a failed
  // save leaves any earlier file of that name as it was.
  // The name takes the format's extension ("zp.xlsx" saved as .xls is written as "zp.xls"); a name of one
  // the program reads as its own (a template, a blank, a setting: ReservedFileReason) is refused with
  // OfficeError, nothing written.
  // Returns the file written.
  std::filesystem::path SaveAs(const std::filesystem::path& file, office::FileFormat format);
  // Ap := unassigned. Safe to call when nothing is open.
  void CloseSpreadsheet();
  // Job 23: prints buf.xls whatever rejimprint holds; throws OfficeError when there is no buf.xls.
  void Reprint();

  std::filesystem::path WorkFile(const char* name) const { return setup_.program_folder / name; }
  // Why `file` may not be saved (it would replace a file the program reads as its own), or empty.
  std::string ReservedFileReason(const std::filesystem::path& file) const;
  // Another preview program than the one beside the executable (a test's own).
  void SetPreviewProgram(std::filesystem::path program);

 private:
  DocumentOutputSetup setup_;
  office::OfficeServices office_;
  std::mutex mutex_;
  std::unique_ptr<office::Workbook> ap_;
};

// Releases the document in hand when it goes out of scope, after a failure too:
//   program::ReleaseDocument release{p.documents};
struct ReleaseDocument {
  DocumentOutput& documents;
  ~ReleaseDocument() { documents.CloseSpreadsheet(); }
};

}  // namespace tv::program

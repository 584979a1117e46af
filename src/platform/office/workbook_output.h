#pragma once
// Saving a workbook in another format and printing it: the engine writes .xlsx, LibreOffice turns it
// into .xls, a web page or PDF, and PDF goes to the printer.

#include <filesystem>

#include "platform/office/office_services.h"
#include "platform/office/workbook.h"

namespace tv::office {

// SaveAs of the automation interface: .xlsx by the engine itself, other formats through the converter.
// Every format but the web page (whose pictures lie beside it) is written whole (WriteWholeFile): a
// failed save leaves an earlier file of the name as it was.
void SaveAs(Workbook& book, const std::filesystem::path& file, FileFormat format, Converter& converter);

// PrintOut: the workbook with its own page setup on the default printer, `copies` times from one
// conversion; nothing is left on disk.
void PrintOut(Workbook& book, const OfficeServices& office, int copies = 1);
// Prints a workbook file as it lies on disk (.xls or .xlsx).
void PrintOut(const std::filesystem::path& file, const OfficeServices& office);
// SaveAs into another format and PrintOut of one copy from a single load by the converter, so that a
// large sheet is read once for both.
void SaveAsAndPrint(Workbook& book, const std::filesystem::path& file, FileFormat format, const OfficeServices& office);

}  // namespace tv::office

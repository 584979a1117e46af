#pragma once
// What a workbook needs beyond the in-process engine: conversion to the other file formats and the
// printer. Interfaces, so that documents take them as dependencies; LibreOffice and CUPS serve here.

#include <filesystem>
#include <span>
#include <string>

namespace tv::office {

// File formats by the numbers the automation interface gives them; Pdf is the program's own, for
// printing.
enum class FileFormat { Html = 44, Xlsx = 51, Xls = 56, Ods = 60, Pdf = 1000 };

struct Conversion {
  std::filesystem::path target;
  FileFormat format;
};

class Converter {
 public:
  virtual ~Converter() = default;
  // Writes target in the format from a workbook file (.xlsx, .xls or .ods); throws OfficeError.
  virtual void Convert(const std::filesystem::path& source, const std::filesystem::path& target, FileFormat format) = 0;
  // Writes every target from the one workbook file; a converter that can, opens it once for all of them.
  virtual void ConvertAll(const std::filesystem::path& source, std::span<const Conversion> targets) {
    for (const Conversion& c : targets) Convert(source, c.target, c.format);
  }
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints a PDF file on the default printer, one copy; throws OfficeError.
  virtual void PrintPdf(const std::filesystem::path& pdf, const std::string& title) = 0;
};

struct OfficeServices {
  Converter& converter;
  Printer& printer;
};

// The process-wide LibreOffice (started on first use) and the CUPS default printer.
OfficeServices DefaultOfficeServices();

}  // namespace tv::office

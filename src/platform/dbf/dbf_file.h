#pragma once
// dBase tables read and written through shapelib. Texts cross the file's edge in its code page and are
// UTF-8 inside; character fields are cut to their width in characters when written. Reading gives every
// field as text: character fields without their trailing blanks, numbers as written, dates (D) as
// dd.mm.yyyy, FoxPro's binary fields (I, Y, B, T) decoded.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/code_page.h"

namespace tv::dbf {

class DbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldDef {
  std::string name;
  char type = 'C';  // C, N, F, D, L
  int width = 0;
  int decimals = 0;
};

// A new empty table with these fields, the code page marked in its header. Throws DbfError.
void CreateTable(const std::filesystem::path& file, const std::vector<FieldDef>& fields, CodePage page);

class TableReader {
 public:
  // Throws DbfError when the file is missing or not a dBase table.
  explicit TableReader(const std::filesystem::path& file);
  ~TableReader();
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  int RecordCount() const;
  CodePage Page() const { return page_; }
  // The field's place, by name without regard to case; nothing when the table has no such field.
  std::optional<int> Field(std::string_view name) const;
  const FieldDef& Definition(int field) const { return fields_.at(static_cast<size_t>(field)); }

  // Record `record` (from 0) is marked deleted.
  bool Deleted(int record) const;
  std::string Text(int record, int field) const;

 private:
  std::string_view Raw(int record, int field) const;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  CodePage page_ = CodePage::Cp866;
  std::vector<FieldDef> fields_;
  std::vector<int> offsets_;
  std::filesystem::path file_;
};

// Appends records to an existing table (a copy of a blank one). Every value set goes to the record begun
// last; the file is complete after Close (or the destructor).
class TableAppender {
 public:
  explicit TableAppender(const std::filesystem::path& file);
  ~TableAppender();
  TableAppender(const TableAppender&) = delete;
  TableAppender& operator=(const TableAppender&) = delete;

  void Append();
  // A field the table lacks is an error of the program, thrown as DbfError.
  void Set(std::string_view field, std::string_view utf8);
  void Set(std::string_view field, double number);
  // A D field from "dd.mm.yyyy"; an empty or unreadable text leaves the field blank.
  void SetDate(std::string_view field, std::string_view date);
  int RecordCount() const { return records_; }
  void Close();

 private:
  int Index(std::string_view field) const;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  CodePage page_ = CodePage::Cp866;
  int records_ = 0;
  std::vector<FieldDef> fields_;
  std::filesystem::path file_;
};

}  // namespace tv::dbf

/*
 * Reads and appends dBase tables through the shapelib DBF library. TableReader records each
 * field's type, width and byte offset in the record, and refuses a file whose length disagrees
 * with the header's record count; Text decodes a field by its type into UTF-8 text, dates as
 * dd.mm.yyyy. TableAppender opens through memory hooks that keep the whole file in a string and
 * write it back only at close. Append starts a record, Set and SetDate fill the last one, and
 * Close reports a failed write-back. CreateTable makes an empty table marked with the code page's
 * language driver.
 */
#include "platform/dbf/dbf_file.h"

#include <shapefil.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/dbf/foxpro_fields.h"
#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::dbf {
namespace {

std::string Name(const std::filesystem::path& file) { return file.filename().string(); }

// dBase field names are ASCII: compared byte by byte without regard to case, as the library does.
bool SameName(std::string_view a, std::string_view b) {
  // Names of different lengths never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // (x | 0x20) folds upper case to lower; the range test keeps pairs such as '@' and '`', which
    // also differ only by 0x20, apart, and bytes at or above 0x80 must match exactly.
    if (x != y && !(x < 0x80 && y < 0x80 && (x | 0x20) == (y | 0x20) && (x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
      return false;
  }
  return true;
}

// A table that cannot be read: the operator is told so with the file's name; what failed goes to the log.
DbfError DamagedTable(const std::filesystem::path& file, const std::string& what_failed) {
  // The details go only to stderr; the returned error carries just the file name.
  std::cerr << "dBase table " << file.string() << " not read: " << what_failed << '\n';
  return DbfError("Файл повреждён или это не таблица dBase: " + Name(file));
}

// Pads to two digits: 7 gives "07".
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string DateText(int year, int month, int day) {
  // Day, month, year joined by points; the year is not padded.
  return TwoDigits(day) + "." + TwoDigits(month) + "." + std::to_string(year);
}

// "%.4f" and the like, without trailing zeros after the point.
std::string NumberText(double v, int decimals) {
  char buf[64];
  // snprintf rounds to `decimals` places; 12.5 with 4 decimals prints "12.5000", trimmed to
  // "12.5", and 3.0 becomes "3".
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // Zeros are trimmed only after a point, so "100" printed with no decimals keeps them.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative value prints as "-0.0000", which trims to "-0" and is shown as "0".
  return s == "-0" ? "0" : s;
}

// The appender's file is held in memory and written back whole when the table is closed: the library
// seeks and writes once for every record, which on a set of a hundred thousand records costs more in
// system calls than the records themselves.
struct MemoryFile {
  // The path MemoryClose writes the image back to.
  std::string path;
  // The whole file image.
  std::string data;
  // Offset of the next read or write; a seek can set it past the end of data.
  size_t pos = 0;
  // Set by any write, or on opening for writing; a clean file is not written back.
  bool dirty = false;
};

// Set by MemoryClose when the write-back fails; thread_local keeps appenders closed on other
// threads from mixing their results, and Close reads it after DBFClose.
thread_local bool memory_write_failed = false;

MemoryFile* Of(SAFile file) { return reinterpret_cast<MemoryFile*>(file); }

// The file is read whole unless it is opened for writing; a file that cannot be opened returns
// nullptr.
SAFile MemoryOpen(const char* name, const char* access) {
  auto file = std::make_unique<MemoryFile>();
  file->path = name;
  if (access[0] != 'w') {
    std::ifstream in(name, std::ios::binary);
    if (!in) return nullptr;
    file->data.assign(std::istreambuf_iterator<char>(in), {});
  } else {
    file->dirty = true;
  }
  return reinterpret_cast<SAFile>(file.release());
}

SAOffset MemoryRead(void* p, SAOffset size, SAOffset count, SAFile f) {
  MemoryFile& file = *Of(f);
  // A zero size returns before the division below.
  if (size == 0) return 0;
  const size_t left = file.pos < file.data.size() ? file.data.size() - file.pos : 0;
  // Only whole items are copied: with 10 bytes left and size 4, 2 items (8 bytes) are read.
  const size_t items = std::min<size_t>(count, left / size);
  std::memcpy(p, file.data.data() + file.pos, items * size);
  file.pos += items * size;
  return items;
}

SAOffset MemoryWrite(void* p, SAOffset size, SAOffset count, SAFile f) {
  MemoryFile& file = *Of(f);
  const size_t bytes = size * count;
  // Writing past the end grows the image; bytes between the old end and a seek beyond it are zeros
  // from resize.
  if (file.pos + bytes > file.data.size()) file.data.resize(file.pos + bytes);
  std::memcpy(file.data.data() + file.pos, p, bytes);
  file.pos += bytes;
  file.dirty = true;
  return count;
}

SAOffset MemorySeek(SAFile f, SAOffset offset, int whence) {
  MemoryFile& file = *Of(f);
  // Any whence other than SEEK_CUR or SEEK_END counts from the start; the position is not checked,
  // and reads past the end return 0 items.
  const size_t base = whence == SEEK_CUR ? file.pos : whence == SEEK_END ? file.data.size() : 0;
  file.pos = base + offset;
  return 0;
}

SAOffset MemoryTell(SAFile f) { return Of(f)->pos; }

// Nothing to flush: the image reaches disk only in MemoryClose.
int MemoryFlush(SAFile) { return 0; }

int MemoryClose(SAFile f) {
  // Takes the MemoryFile back into ownership so it is freed on every path out.
  std::unique_ptr<MemoryFile> file(Of(f));
  if (!file->dirty) return 0;
  try {
    os::WriteWholeFile(file->path, file->data);
    return 0;
  } catch (const os::WholeFileError&) {
    // The error is not thrown through the library; the flag carries it to Close.
    memory_write_failed = true;
    return EOF;
  }
}

int MemoryRemove(const char* name) { return std::remove(name); }

// The library's error messages are dropped.
void MemoryError(const char*) {}

double MemoryAtof(const char* text) { return std::atof(text); }

SAHooks MemoryHooks() {
  // Value-initialised, so members not set here stay null.
  SAHooks hooks{};
  hooks.FOpen = MemoryOpen;
  hooks.FRead = MemoryRead;
  hooks.FWrite = MemoryWrite;
  hooks.FSeek = MemorySeek;
  hooks.FTell = MemoryTell;
  hooks.FFlush = MemoryFlush;
  hooks.FClose = MemoryClose;
  hooks.Remove = MemoryRemove;
  hooks.Error = MemoryError;
  hooks.Atof = MemoryAtof;
  return hooks;
}

}  // namespace

struct TableReader::Handle {
  // Closes a table still open when the reader goes.
  DBFHandle dbf = nullptr;
  ~Handle() {
    if (dbf) DBFClose(dbf);
  }
};

struct TableAppender::Handle {
  // Close sets dbf to nullptr after closing, so this destructor closes only an appender that was
  // never closed.
  DBFHandle dbf = nullptr;
  ~Handle() {
    if (dbf) DBFClose(dbf);
  }
};

void CreateTable(const std::filesystem::path& file, const std::vector<FieldDef>& fields, CodePage page) {
  // The language driver byte goes to the library as "LDID/" followed by the byte in decimal.
  const std::string ldid = "LDID/" + std::to_string(LanguageDriver(page));
  DBFHandle dbf = DBFCreateEx(file.c_str(), ldid.c_str());
  if (!dbf) throw DbfError("Не удалось создать таблицу " + file.string());
  for (const FieldDef& f : fields) {
    if (DBFAddNativeFieldType(dbf, f.name.c_str(), f.type, f.width, f.decimals) < 0) {
      DBFClose(dbf);
      throw DbfError("Таблица " + Name(file) + ": поле " + f.name + " не создано");
    }
  }
  // The table is closed before its permissions are restricted.
  DBFClose(dbf);
  os::RestrictTo(file, os::kPersonalFile);
}

TableReader::TableReader(const std::filesystem::path& file) : handle_(std::make_unique<Handle>()), file_(file) {
  std::error_code missing;
  // The error_code overload does not throw; a missing path and a directory both give this message.
  if (!std::filesystem::is_regular_file(file, missing)) throw DbfError("Файл таблицы не найден: " + file.string());
  handle_->dbf = DBFOpen(file.c_str(), "rb");
  if (!handle_->dbf) throw DamagedTable(file, "no dBase header");
  DBFHandle dbf = handle_->dbf;
  // An unmarked or unknown driver byte reads as 866.
  page_ = PageOfDriver(dbf->iLanguageDriver);
  int offset = 1;  // the deletion mark comes first
  for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(dbf, i, name, &width, &decimals);
    const char type = DBFGetNativeFieldType(dbf, i);
    // The library reads a wide field's width from two bytes; the binary types keep decimals there instead.
    if (const int fixed = BinaryWidth(type)) width = fixed;
    fields_.push_back({name, type, width, decimals});
    // Where field i starts in the raw record; widths 10 and 8 give offsets 1 and 11.
    offsets_.push_back(offset);
    offset += width;
  }
  // offset is now one past the last field: widths 10 and 8 need a record length of at least 19.
  if (offset > dbf->nRecordLength) throw DamagedTable(file, "fields wider than the record");
  // The header's count of records and the file's length agree, or the table is refused whole: a header
  // counting fewer records than the file holds would leave the rest unread without a word. Past the
  // records only the end-of-file mark (and no whole record) may follow.
  const auto length = std::filesystem::file_size(file);
  const auto records_end = static_cast<std::uintmax_t>(dbf->nHeaderLength) +
                           static_cast<std::uintmax_t>(dbf->nRecords) * static_cast<std::uintmax_t>(dbf->nRecordLength);
  // Header 100 bytes and 3 records of 20 end at 160: a 150-byte file is refused here.
  if (length < records_end) throw DamagedTable(file, "the header counts more records than the file holds");
  // With records ending at 160 and a record length of 20, a 161-byte file (end mark) passes and
  // 180 bytes is refused; the length test keeps a zero record length from refusing every file.
  if (dbf->nRecordLength > 0 && length - records_end >= static_cast<std::uintmax_t>(dbf->nRecordLength))
    throw DamagedTable(file, "the file holds more records than its header counts");
}

TableReader::~TableReader() = default;

// The header's count, already checked against the file's length.
int TableReader::RecordCount() const { return DBFGetRecordCount(handle_->dbf); }

std::optional<int> TableReader::Field(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].name, name)) return static_cast<int>(i);
  return std::nullopt;
}

bool TableReader::Deleted(int record) const { return DBFIsRecordDeleted(handle_->dbf, record) != 0; }

std::string_view TableReader::Raw(int record, int field) const {
  const char* tuple = DBFReadTuple(handle_->dbf, record);
  // Records are numbered from 0; the message adds 1.
  if (!tuple) throw DamagedTable(file_, "record " + std::to_string(record + 1) + " cut short");
  const auto f = static_cast<size_t>(field);
  // at() throws std::out_of_range for a field index past the table's fields.
  return {tuple + offsets_.at(f), static_cast<size_t>(fields_.at(f).width)};
}

std::string TableReader::Text(int record, int field) const {
  const std::string_view raw = Raw(record, field);
  const FieldDef& def = Definition(field);
  switch (def.type) {
    // Binary types decode from their raw bytes; a value that does not decode gives empty text.
    case 'I': {
      const auto v = DecodeInteger(raw);
      return v ? std::to_string(*v) : std::string();
    }
    case 'Y': {
      const auto v = DecodeCurrency(raw);
      // Currency shows up to 4 decimals, trimmed.
      return v ? NumberText(*v, 4) : std::string();
    }
    case 'B': {
      const auto v = DecodeDouble(raw);
      return v ? NumberText(*v, 10) : std::string();
    }
    case 'T': {
      const auto v = DecodeDateTime(raw);
      if (!v) return {};
      // Date-times show as dd.mm.yyyy hh:mm:ss.
      return DateText(v->year, v->month, v->day) + " " + TwoDigits(v->hour) + ":" + TwoDigits(v->minute) + ":" +
             TwoDigits(v->second);
    }
    case 'D': {
      const std::string_view d = text::Trim(raw);
      int y = 0, m = 0, dd = 0;
      // A D field is stored as yyyymmdd; a blank date trims to nothing and gives empty text, as
      // does any length other than 8.
      if (d.size() != 8 || std::from_chars(d.data(), d.data() + 4, y).ec != std::errc{} ||
          std::from_chars(d.data() + 4, d.data() + 6, m).ec != std::errc{} ||
          std::from_chars(d.data() + 6, d.data() + 8, dd).ec != std::errc{})
        return {};
      return DateText(y, m, dd);
    }
    case 'C':
      // Character fields lose trailing blanks, keep leading ones, and convert from the table's
      // code page.
      return ToUtf8(text::TrimRight(raw), page_);
    default:
      // Other types, such as numbers and logicals, are shown as stored, trimmed on both sides.
      return std::string(text::Trim(raw));
  }
}

TableAppender::TableAppender(const std::filesystem::path& file) : handle_(std::make_unique<Handle>()), file_(file) {
  // With these hooks every library read and write goes to the in-memory image; the file reaches
  // disk only in Close.
  SAHooks hooks = MemoryHooks();
  handle_->dbf = DBFOpenLL(file.c_str(), "rb+", &hooks);
  if (!handle_->dbf) throw DbfError("Таблица " + file.string() + " не открывается для записи");
  page_ = PageOfDriver(handle_->dbf->iLanguageDriver);
  // New records are written at index records_, one past the last.
  records_ = DBFGetRecordCount(handle_->dbf);
  for (int i = 0; i < DBFGetFieldCount(handle_->dbf); ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(handle_->dbf, i, name, &width, &decimals);
    fields_.push_back({name, DBFGetNativeFieldType(handle_->dbf, i), width, decimals});
  }
}

TableAppender::~TableAppender() = default;

int TableAppender::Index(std::string_view field) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].name, field)) return static_cast<int>(i);
  // A field the table lacks throws, naming the table and the field.
  throw DbfError("Таблица " + Name(file_) + ": нет поля " + std::string(field));
}

void TableAppender::Append() {
  // A record is begun by writing its first field blank: the library fills the rest with blanks.
  if (!DBFWriteAttributeDirectly(handle_->dbf, records_, 0, std::string(512, ' ').data()))
    throw DbfError("Таблица " + Name(file_) + ": запись не добавлена");
  // Set and SetDate write to records_ - 1, so Append must come before them.
  ++records_;
}

void TableAppender::Set(std::string_view field, std::string_view utf8) {
  const int i = Index(field);
  const size_t width = static_cast<size_t>(fields_[static_cast<size_t>(i)].width);
  // Cut in characters before the conversion: a single-byte code page keeps one byte per character.
  const std::string bytes = FromUtf8(utf8.size() <= width ? utf8 : text::Substr(utf8, 0, width), page_);
  if (!DBFWriteStringAttribute(handle_->dbf, records_ - 1, i, bytes.c_str()))
    throw DbfError("Таблица " + Name(file_) + ": поле " + std::string(field) + " не записано");
}

void TableAppender::Set(std::string_view field, double number) {
  // A false return from the library is reported as a number that does not fit.
  if (!DBFWriteDoubleAttribute(handle_->dbf, records_ - 1, Index(field), number))
    throw DbfError("Таблица " + Name(file_) + ": число в поле " + std::string(field) + " не умещается");
}

void TableAppender::SetDate(std::string_view field, std::string_view date) {
  const std::string_view d = text::Trim(date);
  // Only dd.mm.yyyy is taken; any other text, an empty one included, leaves the field as it was.
  if (d.size() != 10 || d[2] != '.' || d[5] != '.') return;
  // Reordered into yyyymmdd, the layout the library writes as stored.
  std::string yyyymmdd = std::string(d.substr(6, 4)) + std::string(d.substr(3, 2)) + std::string(d.substr(0, 2));
  if (!DBFWriteAttributeDirectly(handle_->dbf, records_ - 1, Index(field), yyyymmdd.data()))
    throw DbfError("Таблица " + Name(file_) + ": дата в поле " + std::string(field) + " не записана");
}

void TableAppender::Close() {
  if (!handle_->dbf) return;
  // Cleared before DBFClose, since the flag belongs to the thread and may still hold an earlier
  // table's failure.
  memory_write_failed = false;
  DBFClose(handle_->dbf);
  // A second Close returns at once.
  handle_->dbf = nullptr;
  if (memory_write_failed) throw DbfError("Таблица " + file_.string() + " не записана");
}

}  // namespace tv::dbf

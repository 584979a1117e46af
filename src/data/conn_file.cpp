#include "data/conn_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::data {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kMessageDatabaseFile = "MES.FDB";
constexpr size_t kMainFileNameLength = 8;  // "DATA.FDB"
constexpr std::string_view kNoTasks = "0";

std::string FromUtf16(std::string_view bytes, bool little_endian) {
  std::u32string text;
  char32_t high = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    const char32_t unit = little_endian ? (b1 << 8 | b0) : (b0 << 8 | b1);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (high != 0) text += U'\uFFFD';
      high = unit;
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      text += high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : U'\uFFFD';
      high = 0;
      continue;
    }
    if (high != 0) text += U'\uFFFD';
    high = 0;
    text += unit;
  }
  if (high != 0) text += U'\uFFFD';
  return text::Encode(text);
}

std::string Utf8Text(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return text::Encode(text::Decode(bytes.substr(kUtf8Bom.size())));
  if (bytes.starts_with(kUtf16LeBom)) return FromUtf16(bytes.substr(kUtf16LeBom.size()), true);
  if (bytes.starts_with(kUtf16BeBom)) return FromUtf16(bytes.substr(kUtf16BeBom.size()), false);
  // A file saved as UTF-8 without its mark (a Linux editor's default): Russian letters in Windows-1251 are
  // bytes of 0xC0 and above that hardly ever line up as UTF-8's sequences, so valid UTF-8 is taken as such.
  std::string utf8(bytes);
  if (text::ValidUtf8(utf8) == utf8) return utf8;
  return text::FromCp1251(bytes);
}

}  // namespace

std::vector<std::string> DecodeSettingsLines(std::string_view bytes) {
  const std::string text = Utf8Text(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

ConnFile ConnFile::Load(const std::filesystem::path& file) {
  // Only a file that is not there is missing; one that is there but cannot be read (no permission, a
  // folder, a disk error) is told with its reason.
  std::string bytes;
  try {
    bytes = os::ReadSettingsFile(file);
  } catch (const std::system_error& e) {
    const int error = e.code().value();
    if (error == ENOENT) throw ConnFileMissing("Файл настроек подключения не найден: " + file.string(), error);
    throw ConnFileError("Не удалось прочитать файл настроек подключения " + file.string() + ": " +
                            os::SettingsFileFailure(e),
                        error);
  }
  // One value a line: blanks typed around it are not part of it (a path with a blank after it would name
  // another file, and cut the message database's name in the wrong place).
  std::vector<std::string> lines = DecodeSettingsLines(bytes);
  for (std::string& line : lines) line = std::string(text::Trim(line));
  return ConnFile(std::move(lines));
}

void ConnFile::Save(const std::filesystem::path& file) const {
  // Windows-1251 as the format asks, unless a line holds a character the code page lacks (a path on a
  // Linux disk may): then UTF-8 with its mark, which reading honours, rather than a path turned into "?".
  bool fits = true;
  for (const auto& line : lines_) fits = fits && text::FromCp1251(text::ToCp1251(line)) == line;
  std::string bytes(fits ? std::string_view() : kUtf8Bom);
  for (const auto& line : lines_) {
    bytes += fits ? text::ToCp1251(line) : line;
    bytes += "\r\n";
  }
  // Written beside and renamed over, so a failed write never leaves a cut file behind.
  try {
    os::WriteWholeFile(file, bytes);
  } catch (const os::WholeFileError&) {
    throw ConnFileError("Не удалось записать файл настроек подключения: " + file.string());
  }
}

std::string ConnFile::Line(size_t index) const { return index < lines_.size() ? lines_[index] : std::string(); }

void ConnFile::SetLine(size_t index, std::string text) {
  if (lines_.size() <= index) lines_.resize(index + 1);
  lines_[index] = std::move(text);
}

const std::string& ConnFile::Database() const {
  if (!HasDatabase()) throw ConnFileError("В файле настроек подключения нет полного пути к базе данных");
  return lines_[kDatabase];
}

std::string ConnFile::MessageDatabase() const { return MessageDatabasePath(Database()); }

void ConnFile::Complete(std::string_view open_tasks) {
  if (lines_.size() >= kLineCount) return;
  while (lines_.size() < kOpenTasks) lines_.emplace_back(kNoTasks);
  lines_.emplace_back(open_tasks);
}

bool ConnFile::StoreOpenTasks(std::string_view open_tasks) {
  if (!HasDatabase()) return false;
  if (lines_.size() < kLineCount) {
    Complete(open_tasks);
  } else {
    lines_[kOpenTasks] = std::string(open_tasks);
  }
  return true;
}

void ConnFile::SetConnection(std::string server, std::string path, std::string full) {
  SetLine(kServer, std::move(server));
  SetLine(kDatabasePath, std::move(path));
  SetLine(kDatabase, std::move(full));
}

std::string MessageDatabasePath(std::string_view database) {
  const size_t length = text::Length(database);
  const size_t keep = length > kMainFileNameLength ? length - kMainFileNameLength : 0;
  return text::Substr(database, 0, keep) + std::string(kMessageDatabaseFile);
}

}  // namespace tv::data

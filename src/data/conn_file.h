#pragma once
// conn.txt beside the program: the workstation's connection settings and two small counters, one value a
// line without the blanks around it, read honouring a byte-order mark (without one UTF-8 when the bytes
// are valid UTF-8, else Windows-1251), written whole in Windows-1251 with CR LF after every line and no
// mark (see Save for the one exception).
//
//   0 server name            3 first number of the next batch of receipt blanks
//   1 database path there    4 last number of that batch
//   2 full database string   5 open-tasks count when the program was last closed

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv::data {

class ConnFileError : public std::runtime_error {
 public:
  explicit ConnFileError(const std::string& message, int os_error = 0)
      : std::runtime_error(message), os_error_(os_error) {}
  // errno of the read or write that failed, 0 when none did.
  int OsError() const { return os_error_; }

 private:
  int os_error_;
};

// No file of that name at all (start-up then asks for the connection without a word).
class ConnFileMissing : public ConnFileError {
 public:
  using ConnFileError::ConnFileError;
};

class ConnFile {
 public:
  static constexpr size_t kServer = 0;
  static constexpr size_t kDatabasePath = 1;
  static constexpr size_t kDatabase = 2;
  static constexpr size_t kFirstBlank = 3;
  static constexpr size_t kLastBlank = 4;
  static constexpr size_t kOpenTasks = 5;
  static constexpr size_t kLineCount = 6;
  static constexpr std::string_view kFileName = "conn.txt";

  ConnFile() = default;
  explicit ConnFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Throws ConnFileMissing when there is no such file, ConnFileError with the reason when it cannot be
  // read.
  static ConnFile Load(const std::filesystem::path& file);
  // Replaces the file whole; throws ConnFileError when it cannot be written. A line that Windows-1251
  // cannot hold makes the whole file UTF-8 with a byte-order mark instead.
  void Save(const std::filesystem::path& file) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  size_t LineCount() const { return lines_.size(); }
  // Empty beyond the last line.
  std::string Line(size_t index) const;
  // Adds empty lines up to the index when the list is shorter.
  void SetLine(size_t index, std::string text);

  // A list without line 2 cannot connect: start-up then shows the connection panel.
  bool HasDatabase() const { return lines_.size() > kDatabase; }
  // Line 2, the database the program opens; throws ConnFileError when the list is too short.
  const std::string& Database() const;
  // The message database derived from line 2; throws ConnFileError when the list is too short.
  std::string MessageDatabase() const;

  // A list of fewer than six lines gets "0" lines up to five and then the open-tasks count as line 5.
  void Complete(std::string_view open_tasks);
  // At closing: completes a short list, or else overwrites line 5 with the count. A list without a
  // database line is left alone and false returned: there is nothing worth writing back.
  bool StoreOpenTasks(std::string_view open_tasks);
  // After a successful reconnect: lines 0-2, creating the ones the list lacks.
  void SetConnection(std::string server, std::string path, std::string full);

 private:
  std::vector<std::string> lines_;
};

// The message database lies beside the main one: the full string with its last eight characters
// ("DATA.FDB") replaced by "MES.FDB". Counted in characters, so a Cyrillic path is cut right.
std::string MessageDatabasePath(std::string_view database);

// The text of a settings file as lines: BOM (UTF-8, UTF-16) honoured; without one UTF-8 when the bytes
// are valid UTF-8, else Windows-1251; lines end at CR LF, LF or CR, and a final line break adds no empty
// line.
std::vector<std::string> DecodeSettingsLines(std::string_view bytes);

}  // namespace tv::data

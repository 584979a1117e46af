// Address register request and the application data file by mail.

#include <filesystem>
#include <string>
#include <system_error>

#include "data/db_settings.h"
#include "data/password_hash.h"
#include "platform/form/thread_set.h"
#include "platform/net/smtp_client.h"
#include "platform/os/ini_file.h"
#include "worker/exchange/application_data.h"
#include "worker/exchange/house_codes.h"
#include "worker/jobs/job_list.h"
#include "worker/jobs/job_status.h"
#include "worker/month/month_data.h"

namespace tv::jobs {
namespace {

// The ini key for the address service's scheme, host and port. When the file lacks it, the default
// below is used.
constexpr const char* kAddressServiceKey = "address.service";
constexpr const char* kDefaultAddressService = "https://address.tarvelon.example";
constexpr const char* kRequestsDone = "Запрос кода ФИАС выполнен!";
constexpr const char* kRequestsWithErrors = "Запрос кода ФИАС выполнен с ошибками";
// The word chosen when the walk ended because the service said its limit was reached.
constexpr const char* kLimitReachedSpoken = "Достигнут предел обращений";
constexpr const char* kServiceUnreachable = "Адресный сервис недоступен";

constexpr const char* kMailHostKey = "mail.host";
constexpr const char* kMailPortKey = "mail.port";
constexpr const char* kMailBoxKey = "mail.box";
constexpr const char* kMailPasswordKey = "mail.password";
constexpr const char* kMailCaFileKey = "mail.ca_file";
constexpr const char* kUploading = "Выгрузка обновления..";
constexpr const char* kMailed = "База данных приложений обновлена!";
constexpr const char* kNotMailed = "1Приложение не обновлено: ";

// The file holds every account's data and the users' password hashes: it goes however the job ends.
class RemovedAtEnd {
 public:
  explicit RemovedAtEnd(std::filesystem::path file) : file_(std::move(file)) {}
  // The error code is only there so that removal never throws from the destructor. A file that was
  // never written, or that cannot be removed, is passed over without a word.
  ~RemovedAtEnd() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  // Not copyable: a copy would try to remove the same file a second time.
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

 private:
  std::filesystem::path file_;
};

// Reads the mail settings from the ini file in the program's folder. The port defaults to 465, and
// a missing host or box is refused before any connection is tried.
net::SmtpServer MailServer(const std::filesystem::path& folder) {
  const os::IniFile ini = os::IniFile::Load(folder / data::kIniFileName);
  net::SmtpServer server;
  server.host = ini.Get(kMailHostKey);
  server.user = ini.Get(kMailBoxKey);
  server.password = ini.Get(kMailPasswordKey);
  server.ca_file = ini.Get(kMailCaFileKey);
  const std::string port = ini.Get(kMailPortKey, "465");
  try {
    // std::stoi throws on a text with no leading number, such as "abc", or one too large for an
    // int. Either case becomes the operator's message naming the port text.
    server.port = std::stoi(port);
  } catch (const std::exception&) {
    throw std::runtime_error("порт почтового сервера не число: " + port);
  }
  // The password and the CA file may be empty; only the host and the box are required.
  if (server.host.empty() || server.user.empty())
    throw std::runtime_error(std::string("в tarvelon.ini не указан почтовый сервер (") + kMailHostKey + ") или ящик (" +
                             kMailBoxKey + ")");
  return server;
}

// The users as the file carries them: each password as its stored hash; a clear value left from before
// the hashes is hashed here, so that no password leaves in the clear.
std::vector<worker::User> Users(sql::Query& q) {
  std::vector<worker::User> users;
  for (const auto& row : q.Select({"select name, pas from pass", {}}).rows) {
    std::string pas = row[1].AsText();
    // An empty password stays empty: only a non-empty value that is not already a hash is hashed.
    if (!pas.empty() && !data::IsPasswordHash(pas)) pas = data::HashPassword(pas);
    users.push_back({row[0].AsText(), std::move(pas)});
  }
  return users;
}

}  // namespace

void AddressRegisterRequest(program::Program& p) {
  worker::HouseCodeSetup setup;
  setup.service = os::IniFile::Load(p.Folder() / data::kIniFileName).Get(kAddressServiceKey, kDefaultAddressService);
  // The walk waits through the stop token, so its pause ends early, and the walk stops, once the
  // program is closing.
  setup.sleep = [stop = p.pr.StopToken()](std::chrono::milliseconds d) { return form::SleepFor(stop, d); };
  setup.progress = [&p](int requests) { worker::ShowStatus(p, "Запрос " + std::to_string(requests)); };
  // Writes the codes into `fias` in the database and reports its counts. The screen's tables are
  // not touched.
  const worker::HouseCodeResult r = worker::RequestHouseCodes(p.db.PassTable, setup);

  // The identity rows as the job leaves them, for the screens that read them.
  auto cursor = p.db.PassTable.Open({"SELECT * FROM fias", {}});
  // Reloads the screen's identity table from the database. The cursor is released as soon as the
  // rows are copied.
  p.tables.FiasMemTable.LoadFrom(*cursor);
  cursor.reset();

  if (!r.errors.empty())
    p.loop.Post([&f = p.form, errors = r.errors] {
      for (const std::string& line : errors) f.Memo1.AddLine(line);
    });
  const std::string figures =
      "Добавлено записей  " + std::to_string(r.added) + "\n" + "Обновлено " + std::to_string(r.updated);
  // Only one word is said, in this order of priority: unreachable, limit reached, errors, done. A
  // walk stopped without any of these says nothing.
  if (!r.unreachable.empty())
    worker::Tell(p, kServiceUnreachable, r.unreachable + "\n" + figures);
  else if (r.limit)
    worker::Tell(p, kLimitReachedSpoken, figures);
  else if (!r.errors.empty())
    worker::Tell(p, kRequestsWithErrors, "Ошибок: " + std::to_string(r.errors.size()) + "\n" + figures);
  else if (!r.stopped)
    worker::Tell(p, kRequestsDone, figures);
}

void ApplicationDataMail(program::Program& p) {
  worker::ShowStatus(p, kUploading);
  const std::filesystem::path file = p.Folder() / worker::kApplicationDataFile;
  // Set up before the try, so the file is removed on every way out, whether the mail went, failed,
  // or the job returned early.
  RemovedAtEnd removed(file);
  try {
    const net::SmtpServer server = MailServer(p.Folder());
    sql::Query& q = p.db.PassTable;
    // The month tables the data file is built from; the kinds of charges are loaded separately
    // just below.
    static constexpr const char* kBases[] = {"Kart", "saldo", "nach", "counts", "tarif"};
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(q, month);
    worker::LoadMonthTables(q, open, month, kBases);
    {
      auto cursor = q.Open({"SELECT * FROM vid_nachis", {}});
      month.vid_nachisMemTable.LoadFrom(*cursor);
    }
    std::string inn;
    // With no row in `last`, the INN stays empty and the subject reads "ИНН " alone.
    if (const ResultSet last = q.Select({"select inn from last", {}}); !last.rows.empty()) inn = last.rows[0][0].AsText();
    worker::WriteApplicationData(file, worker::ApplicationDataLines(Users(q), month));
    net::MailMessage message;
    // The message goes from the configured box to that same box.
    message.from = message.to = server.user;
    message.from_name = message.subject = "ИНН " + inn;
    message.attachment = file;
    net::SendMail(server, message);
  } catch (const std::exception& e) {
    // Any failure is posted as one note with the "1" mark and the reason, and the success word is
    // skipped: reading the ini, the database, writing the file, or sending.
    p.PostNotes({kNotMailed + std::string(e.what())});
    return;
  }
  worker::Tell(p, kMailed, {});
}

}  // namespace tv::jobs

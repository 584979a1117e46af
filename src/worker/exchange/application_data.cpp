/*
 * Builds the lines of the application data file from the open month's tables and writes them to
 * disk. ApplicationDataLines first turns charge kinds, tariffs, meters, balances and charges into
 * maps keyed by trimmed ids, then walks the accounts in address order and joins each account with
 * its map entries into one line. WriteApplicationData encodes those lines and writes them to a
 * newly created file.
 */
#include "worker/exchange/application_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/account_selection.h"

namespace tv::worker {
namespace {

// Only the first meter row seen for an account is kept: try_emplace below ignores later rows with
// the same id.
struct FirstMeter {
  std::string vm_dk, vm_pokn, vm_pokk;
};

// Per-account totals: balance rows add to saldo, services and tariffs, and charge rows add to
// nach; has_saldo marks that at least one balance row was seen.
struct Sums {
  double saldo = 0, nach = 0, tariffs = 0;
  bool has_saldo = false;
  std::string services;
};

// Keys on both sides of every lookup are trimmed, so " 12" and "12" meet.
std::string ApplicationKey(std::string_view id) { return std::string(text::Trim(id)); }

// A number as the workstation writes it: its shortest form with the decimal comma.
std::string NumberText(double value) {
  // For example, 150.5 becomes "150,5".
  std::string s = Value(value).AsText();
  for (char& c : s)
    if (c == '.') c = os::kDecimalSeparator;
  return s;
}

template <class Row>
void Walk(MemTable& t, Row row) {
  auto hold = t.Hold();
  // An inactive or fieldless table contributes no rows.
  if (!t.Active() || t.FieldCount() == 0) return;
  // The filter is turned off so every row of the table counts, not only the rows the screen shows.
  t.SetFiltered(false);
  for (t.First(); !t.Eof(); t.Next()) row(t);
}

}  // namespace

std::vector<std::string> ApplicationDataLines(const std::vector<User>& users, data::Tables& month) {
  std::vector<std::string> lines;
  lines.push_back("rec" + std::to_string(users.size()));
  for (const User& u : users) lines.push_back("name" + u.name + "pas" + u.pas);

  std::unordered_map<std::string, std::string> kinds;
  // Where a charge kind's id repeats, its first name wins.
  Walk(month.vid_nachisMemTable, [&](MemTable& t) { kinds.try_emplace(ApplicationKey(t.FieldByName("id").AsString()), t.FieldByName("name").AsString()); });
  std::unordered_map<std::string, double> tariffs;
  Walk(month.tarifMemTable, [&](MemTable& t) {
    tariffs.try_emplace(ApplicationKey(t.FieldByName("kod").AsString()), t.FieldByName("tarif").AsValue().AsNumber().value_or(0));
  });
  std::unordered_map<std::string, FirstMeter> meters;
  Walk(month.countsMemTable, [&](MemTable& t) {
    meters.try_emplace(ApplicationKey(t.FieldByName("id").AsString()),
                       FirstMeter{t.FieldByName("vm_dk").AsString(), t.FieldByName("vm_pokn").AsString(),
                                  t.FieldByName("vm_pokk").AsString()});
  });
  std::unordered_map<std::string, Sums> sums;
  Walk(month.saldoMemTable, [&](MemTable& t) {
    Sums& s = sums[ApplicationKey(t.FieldByName("id").AsString())];
    s.has_saldo = true;
    // A missing or unreadable amount counts as 0.
    s.saldo += t.FieldByName("summa").AsValue().AsNumber().value_or(0);
    if (auto kind = kinds.find(ApplicationKey(t.FieldByName("pr_nach").AsString())); kind != kinds.end())
      s.services += kind->second + ", ";
    if (auto tariff = tariffs.find(ApplicationKey(t.FieldByName("id_tarif").AsString())); tariff != tariffs.end())
      s.tariffs += tariff->second;
  });
  Walk(month.nachMemTable, [&](MemTable& t) {
    // Charges need no balance row: operator[] creates the account's Sums on first use.
    sums[ApplicationKey(t.FieldByName("id").AsString())].nach += t.FieldByName("summa").AsValue().AsNumber().value_or(0);
  });

  MemTable& k = month.KartMemTable;
  auto hold = k.Hold();
  // Without an account table, the file holds only the user lines.
  if (!k.Active() || k.FieldCount() == 0) return lines;
  k.SetFiltered(false);
  // Accounts are ordered by address before the walk, so the lines come out in address order.
  k.SetIndexFieldNames(kAddressOrder);
  Field id = k.FieldByName("id"), kod = k.FieldByName("kod"), name = k.FieldByName("name"), sood = k.FieldByName("sood"),
        npi = k.FieldByName("npi"), uli = k.FieldByName("uli"), dom = k.FieldByName("dom"), korp = k.FieldByName("korp"),
        kv = k.FieldByName("kv"), k_chel = k.FieldByName("k_chel"), data_op = k.FieldByName("data_op"),
        summa_op = k.FieldByName("summa_op"), n_tel = k.FieldByName("n_tel");
  for (k.First(); !k.Eof(); k.Next()) {
    const std::string account = ApplicationKey(id.AsString());
    std::string line = "ls" + kod.AsString() + ",fi" + name.AsString() + " " + sood.AsString() + ",np" +
                       npi.AsString() + ",ul" + uli.AsString() + ",dm" + dom.AsString() + ",kr" + korp.AsString() +
                       ",kv" + kv.AsString() + ",kc" + k_chel.AsString() + ",do" + data_op.AsString() + ",op" +
                       NumberText(summa_op.AsValue().AsNumber().value_or(0));
    const auto meter = meters.find(account);
    // An account with no meter row gets empty dp, pn and pk items.
    const FirstMeter m = meter == meters.end() ? FirstMeter{} : meter->second;
    line += ",dp" + m.vm_dk + ",pn" + m.vm_pokn + ",pk" + m.vm_pokk;
    const auto found = sums.find(account);
    const Sums s = found == sums.end() ? Sums{} : found->second;
    std::string services = ",us" + s.services;
    // For example, kinds "Вода" and "Газ" build ",usВода, Газ, ", and erasing two characters
    // leaves ",usВода, Газ".
    if (s.has_saldo) services.erase(services.size() - 2);  // the last ", " of the list
    line += ",sal" + os::FormatFloat("0.00", s.saldo) + ",nc" + os::FormatFloat("0.00", s.nach) + services + ",tr" +
            os::FormatFloat("0.00", s.tariffs) + ",tl" + n_tel.AsString();
    lines.push_back(std::move(line));
  }
  return lines;
}

void WriteApplicationData(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line, the last included, ends with CR LF.
  for (const std::string& line : lines) bytes += text::ToCp1251(line) + "\r\n";
  // A file left by an earlier run may be anyone's: it goes, and the new one is made for the owner alone.
  ::unlink(file.c_str());
  // O_EXCL makes creation fail if the name reappeared after the unlink, and O_NOFOLLOW refuses a
  // symbolic link there.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) throw std::runtime_error("Файл " + file.string() + " не создан: " + std::strerror(errno));
  size_t written = 0;
  // A partial write resumes from the byte where it stopped, and an interrupted write is retried.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved first because close may overwrite it, and a write of zero bytes is treated
      // as a failure too.
      const int error = errno;
      ::close(fd);
      throw std::runtime_error("Файл " + file.string() + " не записан: " + std::strerror(error));
    }
    written += static_cast<size_t>(n);
  }
  // A failed close is reported as an unwritten file.
  if (::close(fd) != 0) throw std::runtime_error("Файл " + file.string() + " не записан: " + std::strerror(errno));
}

}  // namespace tv::worker

#include "notify/notice_run.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "data/open_month_hold.h"
#include "data/period_code.h"
#include "notify/court_notice.h"
#include "notify/month_stamps.h"
#include "notify/sms_settings.h"
#include "platform/form/thread_set.h"
#include "platform/os/date_serial.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "program/program.h"

namespace tv::notify {
namespace {

namespace chr = std::chrono;

constexpr const char* kAddressOrder = "npi;uli;domi;korp;kvi";
constexpr unsigned kDebtFirstDay = 10, kDebtLastDay = 20;
constexpr unsigned kVerificationFirstDay = 5, kVerificationLastDay = 9;
constexpr unsigned kReadingsFirstDay = 9;
constexpr int kFirstHour = 9, kLastHour = 11;
constexpr int kReadingsAge = 3;  // months since the last reading

struct Account {
  std::string id, kod, n_tel, adr, kont, data_o;  // data_o: the stamps as this run last stored them
  double saldo = 0;
};

struct Meter {
  std::string id, vm_dn, vm_dk, data_pokk;
};

struct Controller {
  std::string name, tel;
};

// Ids are found as the account table finds them: blanks around them and letter case do not count.
std::string Key(std::string_view id) { return text::ToUpper(text::Trim(id)); }

unsigned DayOf(os::DateTime when) {
  return static_cast<unsigned>(chr::year_month_day{chr::floor<chr::days>(when)}.day());
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "mm.yyyy" of a month, as dates "dd.mm.yyyy" hold it.
std::string MonthInDates(const data::PeriodCode& month) {
  return month.Suffix().substr(0, 2) + "." + std::to_string(month.Year());
}

// A meter's date read as the run reads it ("," taken for "."); throws for a text that is no date.
data::PeriodCode MonthOfDate(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const auto date = os::ParseShortDate(text);
  if (!date) throw std::invalid_argument("не дата: " + text);
  return data::PeriodCode::FromMonth(static_cast<int>(date->year()), static_cast<int>(unsigned(date->month())));
}

std::vector<Account> CopyAccounts(MemTable& accounts) {
  MemTable copy("kartsMemTable");
  copy.CopyFrom(accounts);
  copy.SetIndexFieldNames(kAddressOrder);
  std::vector<Account> out;
  auto hold = copy.Hold();
  if (!copy.Active() || copy.FieldCount() == 0) return out;
  Field id = copy.FieldByName("id"), kod = copy.FieldByName("kod"), n_tel = copy.FieldByName("n_tel"),
        adr = copy.FieldByName("adr"), saldo = copy.FieldByName("saldo"), kont = copy.FieldByName("kont"),
        data_o = copy.FieldByName("data_o");
  out.reserve(static_cast<size_t>(copy.RecordCount()));
  for (copy.First(); !copy.Eof(); copy.Next()) {
    const std::optional<double> balance = saldo.AsValue().AsNumber();
    out.push_back({id.AsString(), kod.AsString(), n_tel.AsString(), adr.AsString(), kont.AsString(),
                   data_o.AsString(), balance.value_or(0)});
  }
  return out;
}

std::unordered_map<std::string, Controller> CopyControllers(MemTable& kont) {
  std::unordered_map<std::string, Controller> out;
  auto hold = kont.Hold();
  if (!kont.Active() || kont.FieldCount() == 0) return out;
  Field id = kont.FieldByName("id"), name = kont.FieldByName("name"), tel = kont.FieldByName("tel");
  for (kont.First(); !kont.Eof(); kont.Next()) out.try_emplace(Key(id.AsString()), Controller{name.AsString(), tel.AsString()});
  return out;
}

std::string FieldOfFirstRow(MemTable& table, std::string_view field) {
  auto hold = table.Hold();
  if (!table.Active() || table.IsEmpty() || table.FieldCount() == 0) return {};
  table.First();
  return table.FieldByName(field).AsString();
}

class Run {
 public:
  Run(program::Program& p, std::stop_token stop, const NoticeRunSetup& setup)
      : p_(p), stop_(std::move(stop)), setup_(setup) {
    if (setup_.gateway.empty()) setup_.gateway = GatewayAddress(p.Folder());
    if (!setup_.now) setup_.now = [] { return os::Now(); };
    if (!setup_.sleep) setup_.sleep = [](std::stop_token s, chr::milliseconds d) { return form::SleepFor(s, d); };
    connection_.ConfigureLike(p.db.DataConnection3);
  }

  NoticeRunResult Go() {
    if (!AskBalance() || balance_ <= kLeastGatewayBalance) return result_;
    if (!ReadOpenMonth()) return result_;
    for (size_t i = 0; i < accounts_.size(); ++i) by_id_.try_emplace(Key(accounts_[i].id), i);
    controllers_ = CopyControllers(p_.tables.KontMemTable);
    NameUnconfirmed();
    try {
      if (!DebtSection() || !Sleep(setup_.pauses.sections)) return Stopped();
      if (!AskBalance()) return result_;
      if (!VerificationSection()) return Stopped();
      if (!AskBalance()) return result_;
      if (!ReadingsSection()) return Stopped();
    } catch (const MonthClosed&) {
      result_.month_closed = true;
      p_.PostNotes({"1" + std::string(kNoticeRunMonthClosed) + std::to_string(sent_) + "."});
    }
    return result_;
  }

 private:
  // Thrown inside a send when its month is no longer the open one: the run ends there.
  struct MonthClosed {};

  // The open month as the database holds it, and its accounts as stored: the run works on them whatever
  // month the workstation has loaded. False when they cannot be read.
  bool ReadOpenMonth() {
    try {
      const ResultSet last =
          query_.Select({"select per from period where id = (select max(id) from period)", {}});
      if (last.rows.empty()) return false;
      month_ = data::PeriodCode::Require(std::string(text::Trim(last.rows[0][0].AsText())));
      kart_ = month_.Table("kart");
      MemTable stored("kartoMemTable");
      auto cursor = query_.Open({"select * from " + kart_, {}});
      {
        auto hold = stored.Hold();
        stored.LoadFrom(*cursor);
      }
      cursor.reset();
      accounts_ = CopyAccounts(stored);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // Notices of this month whose sending an earlier run began and never saw confirmed (the program stopped
  // meanwhile) are named, and not sent again.
  void NameUnconfirmed() {
    std::string accounts;
    for (const Account& a : accounts_)
      if (HasUnconfirmed(a.data_o, month_.Suffix())) accounts += (accounts.empty() ? "" : ", ") + a.kod;
    if (!accounts.empty()) p_.PostNotes({"1" + std::string(kUnconfirmedNotices) + accounts});
  }

  // Runs write in one transaction on the run's connection that holds the month's period row and confirms
  // that the month is still the open one; otherwise MonthClosed, with nothing written.
  template <class Write>
  void InOpenMonth(Write write) {
    sql::Transaction unit(connection_);
    if (!data::HoldMonthIfOpen(query_, month_.Text())) throw MonthClosed{};
    write();
    unit.Commit();
  }

  // Confirms a notice's unconfirmed stamp, or takes it back, where the account's row now lives: in the open
  // month as stored, which a closing since the stamp went in has made the next one (the closing copied the
  // stamp with the row; the closed month takes no writes any more). Written only over the unconfirmed stamp.
  // MonthClosed once written when the open month is no longer the run's.
  void Settle(const Account& a, const std::string& unconfirmed, const std::string& kept) {
    // A closing committed after the transaction began is met as a conflict of the held period row; the
    // next try reads the new month.
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
      try {
        sql::Transaction unit(connection_);
        const data::PeriodCode open = data::PeriodCode::Require(data::HoldOpenMonth(query_));
        query_.Execute(
            {"update " + open.Table("kart") + " set data_o=? where Id=? and data_o=?", {kept, a.id, unconfirmed}});
        unit.Commit();
        if (!(open == month_)) throw MonthClosed{};
        return;
      } catch (const sql::DbError& e) {
        if (e.Failure() != sql::DbFailure::Conflict || attempt == kTries) throw;
      }
    }
  }

  NoticeRunResult Stopped() {
    result_.stopped = true;
    return result_;
  }

  bool Sleep(chr::milliseconds d) { return !stop_.stop_requested() && setup_.sleep(stop_, d); }

  bool AskBalance() {
    const SmsSettings s = ReadSmsSettings(p_.tables.smscentr);
    try {
      balance_ = AskBalanceAmount(setup_.gateway, s.log, s.pas, setup_.timeouts);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  bool Funded() const { return balance_ > kLeastGatewayBalance; }

  // Waits until the sending window opens; false when stopped meanwhile.
  bool WaitForWindow() {
    while (!InSendingWindow(setup_.now()))
      if (!Sleep(setup_.pauses.closed_window)) return false;
    return !stop_.stop_requested();
  }

  Account* AccountOf(const std::string& id) {
    auto it = by_id_.find(Key(id));
    return it == by_id_.end() ? nullptr : &accounts_[it->second];
  }

  // The section's day range is tested once, when it starts.
  bool DayIn(unsigned first, unsigned last) const {
    const unsigned day = DayOf(setup_.now());
    return day >= first && day <= last;
  }

  // Sends a notice when the account's stamps in the database are still those this run read or wrote, and
  // the month is still the open one. The stamp goes in before the message, marked as unconfirmed, so that
  // a run cut off while the gateway has the message never sends it again; the gateway's acceptance confirms
  // it, a refusal takes it back. text: the message for the account's balance as read now; nothing when it
  // is no longer to be sent.
  template <class Text>
  bool SendChecked(Account& a, const std::string& stamps, Text text) {
    const std::string unconfirmed = UnconfirmedStamps(stamps, slot_);
    std::optional<std::string> message;
    InOpenMonth([&] {
      const ResultSet now = query_.Select({"select DATA_O, SALDO from " + kart_ + " where Id=?", {a.id}});
      if (now.rows.empty() || now.rows[0][0].AsText() != a.data_o) return;
      message = text(now.rows[0][1].AsNumber().value_or(0));
      if (message) query_.Execute({"update " + kart_ + " set data_o=? where Id=?", {unconfirmed, a.id}});
    });
    if (!message) return false;
    bool accepted = false;
    try {
      const SmsSettings s = ReadSmsSettings(p_.tables.smscentr);
      accepted = SmsAccepted(SendSms(setup_.gateway, s.log, s.pas, *RecipientDigits(a.n_tel), *message,
                                     setup_.timeouts));
    } catch (const std::exception&) {
      accepted = false;
    }
    if (accepted) ++sent_;
    const std::string& kept = accepted ? stamps : a.data_o;
    Settle(a, unconfirmed, kept);
    a.data_o = kept;
    if (!accepted) return false;
    if (Sleep(setup_.pauses.stamp)) AskBalance();
    return true;
  }

  // What every notice does before it is sent: the phone, the window, the recipient number and the stamp
  // of its kind. The new stamps, or nothing when the account gets no notice of this kind.
  std::optional<std::string> Prepare(const Account& a, StampSlot slot, bool& stopped) {
    if (a.n_tel.empty()) return std::nullopt;
    if (!WaitForWindow()) {
      stopped = true;
      return std::nullopt;
    }
    if (!RecipientDigits(a.n_tel)) return std::nullopt;
    slot_ = slot;
    return StampFor(a.data_o, slot, month_.Suffix(), month_.Previous().Suffix());
  }

  // Each section returns false when a stop request ended it.
  bool DebtSection() {
    const std::optional<double> threshold = ParseDecimal(text::Trim(FieldOfFirstRow(p_.tables.lastMemTable, "dolgsms")));
    if (!threshold || !ReadSmsSettings(p_.tables.smscentr).On(SmsNotice::Debt)) return true;
    if (!DayIn(kDebtFirstDay, kDebtLastDay)) return true;
    for (Account& a : accounts_) {
      if (stop_.stop_requested()) return false;
      if (a.saldo <= *threshold) continue;
      try {
        if (Funded()) {
          bool stopped = false;
          const std::optional<std::string> stamps = Prepare(a, StampSlot::Debt, stopped);
          if (stopped) return false;
          if (stamps && SendChecked(a, *stamps, [&](double saldo) -> std::optional<std::string> {
                if (saldo <= *threshold) return std::nullopt;  // paid since the copy was taken
                return kDebtNoticeText + os::FormatDateTime("dd.mm.yyyy", setup_.now()) + "г. по адресу: " + a.adr +
                       " в размере " + os::FormatFloat("0.00", saldo) + ".";
              }))
            ++result_.debt;
        }
      } catch (const std::exception&) {
        continue;  // the row is passed over without its pause
      }
      if (!Sleep(setup_.pauses.row)) return false;
    }
    return true;
  }

  void ReadMeters() {
    const ResultSet rows = query_.Select({"select ID, VM_DN, VM_DK, DATA_POKK from " + month_.Table("counts"), {}});
    meters_.clear();
    for (const auto& r : rows.rows) meters_.push_back({r[0].AsText(), r[1].AsText(), r[2].AsText(), r[3].AsText()});
    std::stable_sort(meters_.begin(), meters_.end(), [](const Meter& a, const Meter& b) { return a.id < b.id; });
  }

  bool VerificationSection() {
    if (!Funded() || !ReadSmsSettings(p_.tables.smscentr).On(SmsNotice::Verification)) return true;
    if (!DayIn(kVerificationFirstDay, kVerificationLastDay)) return true;
    if (!LoadMeters()) return true;
    const std::string due = MonthInDates(month_);
    for (const Meter& m : meters_) {
      if (stop_.stop_requested()) return false;
      if (!Contains(m.vm_dk, due)) continue;
      if (Funded()) {
        Account* a = AccountOf(m.id);
        if (a) {
          bool stopped = false;
          const std::optional<std::string> stamps = Prepare(*a, StampSlot::Verification, stopped);
          if (stopped) return false;
          try {
            if (stamps && SendChecked(*a, *stamps, [&](double) -> std::optional<std::string> {
                  return kVerificationNoticeText + m.vm_dk + "г. по адресу: " + a->adr + ".";
                }))
              ++result_.verification;
          } catch (const std::exception&) {
            continue;
          }
        }
      }
      if (!Sleep(setup_.pauses.row)) return false;
    }
    return true;
  }

  bool ReadingsSection() {
    if (!Funded() || !ReadSmsSettings(p_.tables.smscentr).On(SmsNotice::Readings)) return true;
    if (DayOf(setup_.now()) < kReadingsFirstDay) return true;
    if (!LoadMeters()) return true;
    data::PeriodCode read_in = month_;
    for (int i = 0; i < kReadingsAge; ++i) read_in = read_in.Previous();
    const std::string last_read = MonthInDates(read_in);
    for (const Meter& m : meters_) {
      if (stop_.stop_requested()) return false;
      if (!Contains(m.data_pokk, last_read)) continue;
      try {
        if (Funded() && ReadingsRequest(m)) ++result_.readings;
      } catch (const StopRequested&) {
        return false;
      } catch (const std::exception&) {
        continue;
      }
      if (!Sleep(setup_.pauses.row)) return false;
    }
    return true;
  }

  struct StopRequested {};

  bool ReadingsRequest(const Meter& m) {
    // A meter installed or due this month is not asked for.
    if (MonthOfDate(m.vm_dn) == month_ || MonthOfDate(m.vm_dk) == month_) return false;
    Account* a = AccountOf(m.id);
    if (!a) return false;
    auto controller = controllers_.find(Key(a->kont));
    if (controller == controllers_.end()) return false;
    bool stopped = false;
    const std::optional<std::string> stamps = Prepare(*a, StampSlot::Readings, stopped);
    if (stopped) throw StopRequested{};
    return stamps && SendChecked(*a, *stamps, [&](double) -> std::optional<std::string> {
             return kReadingsRequestText + a->adr + ". " + controller->second.name + " " + controller->second.tel;
           });
  }

  // The month's meters, read once for both meter sections; false when they cannot be read.
  bool LoadMeters() {
    if (meters_read_) return true;
    try {
      ReadMeters();
    } catch (const std::exception&) {
      return false;
    }
    meters_read_ = true;
    return true;
  }

  program::Program& p_;
  std::stop_token stop_;
  NoticeRunSetup setup_;
  data::PeriodCode month_ = data::PeriodCode::FromMonth(2000, 1);
  std::string kart_;
  sql::Connection connection_{"smsvois"};
  sql::Query query_{"PassTable3", connection_};
  double balance_ = 0;
  StampSlot slot_ = StampSlot::Debt;  // of the notice being sent
  int sent_ = 0;                      // notices the gateway took
  std::vector<Account> accounts_;
  std::unordered_map<std::string, size_t> by_id_;
  std::unordered_map<std::string, Controller> controllers_;
  std::vector<Meter> meters_;
  bool meters_read_ = false;
  NoticeRunResult result_;
};

}  // namespace

bool InSendingWindow(os::DateTime when) {
  const auto day = chr::floor<chr::days>(when);
  const chr::weekday weekday{day};
  const auto hour = chr::duration_cast<chr::hours>(when - day).count();
  return hour >= kFirstHour && hour <= kLastHour && weekday != chr::Saturday && weekday != chr::Sunday;
}

NoticeRunResult smsvois(program::Program& p, std::stop_token stop, const NoticeRunSetup& setup) {
  return Run(p, std::move(stop), setup).Go();
}

}  // namespace tv::notify

#pragma once
// The SMS notice run smsvois: one pass after each login, started by the open-tasks counter when a gateway
// login is set. On the open month as the database holds it when the run starts (fixed for the whole run),
// with its accounts as stored then, it sends, through the gateway, the debt notices (days 10 to 20, accounts
// above the debt threshold of the requisites), the meter verification notices (days 5 to 9, meters due this
// month) and the readings requests (from the 9th, meters last read three months before), Monday to Friday
// from 09:00 to 11:59 only, and at most one notice of each kind per account and month: each send is stamped
// in the account's `data_o` (month_stamps.h) before it goes, as unconfirmed, and confirmed once the gateway
// took it, in the open month as stored then (a closing meanwhile carried the stamp to the new month), and an
// account whose stamps changed in the database since the run read or wrote them is passed over. A run that
// finds notices of the month never confirmed (a run cut off while the gateway had them) names their accounts
// and does not send them again. A send that finds its month closed on another workstation ends the run,
// which says so with the number of notices sent. A row that fails is passed over and tried again by the next
// run.
//
// The clock and the pauses come from the setup, so that a run can be played without waiting; a stop
// request ends the run at once, also while it waits for the sending window.

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "notify/sms_gateway.h"
#include "platform/os/workstation_format.h"

namespace tv::program {
class Program;
}

namespace tv::notify {

inline constexpr const char* kDebtNoticeText = "Сообщаем Вам о сумме долга на ";
inline constexpr const char* kVerificationNoticeText = "Срок поверки прибора учета истекает ";
inline constexpr const char* kNoticeRunMonthClosed =
    "Месяц закрыт на другом рабочем месте: рассылка СМС остановлена. Отправлено сообщений: ";
inline constexpr const char* kUnconfirmedNotices =
    "Рассылка СМС была прервана: отправка не подтверждена шлюзом и не повторялась, лицевые счета: ";
inline constexpr const char* kReadingsRequestText =
    "Просим Вас предоставить показания прибора учета, зарегистрированного по адресу: ";

struct NoticePauses {
  std::chrono::milliseconds row{50};              // after each account or meter handled
  std::chrono::milliseconds stamp{10};            // after a stamp is written, before the balance is asked
  std::chrono::milliseconds sections{10'000};     // after the debt section
  std::chrono::milliseconds closed_window{50'000};  // between looks at a closed sending window
};

struct NoticeRunSetup {
  std::string gateway;  // the gateway's address; empty: sms.gateway of tarvelon.ini
  net::HttpTimeouts timeouts = kGatewayTimeouts;
  NoticePauses pauses;
  // The local time; empty: the workstation's clock.
  std::function<os::DateTime()> now;
  // Waits the time given; false when a stop was requested. Empty: a real wait.
  std::function<bool(std::stop_token, std::chrono::milliseconds)> sleep;
};

struct NoticeRunResult {
  int debt = 0, verification = 0, readings = 0;  // notices the gateway took and that were stamped
  bool stopped = false;                          // ended by a stop request
  bool month_closed = false;                     // ended by a closing on another workstation
};

// The run on the open month and its accounts, both read from the database once at its start.
NoticeRunResult smsvois(program::Program& p, std::stop_token stop, const NoticeRunSetup& setup);

// The sending window: Monday to Friday, 09:00 to 11:59.
bool InSendingWindow(os::DateTime when);

}  // namespace tv::notify

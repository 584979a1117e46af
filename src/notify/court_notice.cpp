/*
 * Builds and sends the court notice. SendCourtNotice runs its checks and the gateway calls on the
 * calling thread, and the two event-thread entry points read the account, check the switch and
 * hand the send to a thread started on p.threads. A LoadingMark is held by that thread and ended
 * after the send, whether it was sent, skipped or threw. The thread does not touch the form; a
 * failure's text is posted back to the event loop to be set in mes.
 */
#include "notify/court_notice.h"

#include "platform/os/workstation_format.h"
#include "program/loading_mark.h"
#include "program/program.h"

namespace tv::notify {

std::string CourtNoticeText(double saldo, std::string_view position, std::string_view user) {
  return kCourtNoticeText + os::FormatFloat("0.00", saldo) + ". " + std::string(position) + " " + std::string(user);
}

CourtNoticeOutcome SendCourtNotice(const std::string& gateway, const SmsSettings& settings,
                                   const CourtNoticeAccount& account, std::string_view position, std::string_view user,
                                   tv::net::HttpTimeouts timeouts) {
  if (!settings.Sends(SmsNotice::Court)) return CourtNoticeOutcome::Off;
  if (account.n_tel.empty()) return CourtNoticeOutcome::NoPhone;
  // The gateway is asked only after the local checks, so an account without a phone costs no
  // request; with a balance of 10 the result is LowBalance, with 10.01 the notice goes.
  if (AskBalanceAmount(gateway, settings.log, settings.pas, timeouts) <= kLeastGatewayBalance)
    return CourtNoticeOutcome::LowBalance;
  const std::optional<std::string> number = RecipientNumber(account.n_tel);
  if (!number) return CourtNoticeOutcome::ShortPhone;
  SendSms(gateway, settings.log, settings.pas, *number, CourtNoticeText(account.saldo, position, user), timeouts);
  return CourtNoticeOutcome::Sent;
}

void SendCourtNoticeForCard(program::Program& p) {
  CourtNoticeAccount account;
  {
    auto hold = p.tables.KartMemTable.Hold();
    account.n_tel = p.tables.KartMemTable.FieldByName("N_TEL").AsString();
    account.saldo = p.tables.KartMemTable.FieldByName("SALDO").AsFloat();
  }
  SendCourtNoticeFor(p, account);
}

void SendCourtNoticeFor(program::Program& p, const CourtNoticeAccount& account) {
  const SmsSettings settings = ReadSmsSettings(p.tables.smscentr);
  // Checked here too, so that no thread or loading mark is started while the court notices are
  // off.
  if (!settings.Sends(SmsNotice::Court)) return;
  program::LoadingMark sending(p);
  // Everything but p is captured by value now, so the thread works on this account, these settings
  // and the user's position and name as they were at the call.
  p.threads.Start("court notice", [&p, gateway = GatewayAddress(p.Folder()), settings, account,
                                   position = p.g.polzovateld.Get(), user = p.g.polzovatel.Get(),
                                   sending](std::stop_token) mutable {
    std::string failure;
    try {
      SendCourtNotice(gateway, settings, account, position, user);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // The outcome is not looked at: Off, NoPhone, LowBalance and ShortPhone end the thread with no
    // message; only an exception's text reaches mes.
    if (!failure.empty()) p.loop.Post([&p, failure] { p.g.mes = kCourtNoticeFailed + failure; });
    sending.Done();
  });
}

}  // namespace tv::notify

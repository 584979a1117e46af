#include "cards/payment.h"

#include <cmath>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <thread>

#include "billing/charge_run.h"
#include "cards/card_view.h"
#include "cards/card_write.h"
#include "cards/chronology_row.h"
#include "cards/nach.h"
#include "data/selected_month.h"
#include "platform/os/date_serial.h"
#include "platform/sql/connection.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "platform/value/money.h"
#include "program/open_month_write.h"

namespace tv::cards {

namespace {

constexpr double kKindRowHeight = 21;
constexpr int kConflictAttempts = 20;

// The counter as a text column holds it: a missing or empty value counts as no receipt yet.
long long CounterValue(const Value& v) {
  std::string text = v.AsText();
  text.erase(0, text.find_first_not_of(' '));  // all of it when it is blank
  long long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

std::string FirstCharacter(std::string_view text) {
  const std::u32string chars = text::Decode(text);
  return chars.empty() ? std::string() : text::Encode(chars[0]);
}

void FillKindGrid(program::Program& p) {
  program::TForm1& f = p.form;
  MemTable& kinds = p.tables.korrMemTable;
  auto hold = kinds.Hold();
  tv::form::StringGrid& grid = f.StringGrid4;
  // Wide enough for the longest kind's name ("Списание безнадежного долга") and a letter code.
  grid.SetColumnWidth(0, 30);
  grid.SetColumnVisible(0, true);
  grid.SetColumnWidth(1, 290);
  grid.SetColumnVisible(1, true);
  grid.SetColumnVisible(2, false);
  grid.Hide();
  grid.SetWidth(322);
  grid.SetRowCount(kinds.RecordCount());
  int row = 0;
  for (kinds.First(); !kinds.Eof(); kinds.Next(), ++row) {
    grid.SetCell(0, row, kinds.FieldByName("kod").AsString());
    grid.SetCell(1, row, kinds.FieldByName("name").AsString());
  }
  grid.SetHeight(kKindRowHeight * grid.RowCount() + 3);
}

// The day the payment is dated: the work date, or the selected month's last day when the work date lies
// after it.
std::string PaymentDate(program::Program& p) {
  const double work = p.g.myDate, last = p.g.dk;
  return os::FormatShortDate(os::SerialDate(last > 0 && work > last ? last : work));
}

// The charges and the balance after a committed payment, from the account's rows as the database holds them
// (another workstation may have changed its services or meters since the card was read). What fails is
// told, and the payment stays posted.
void RecomputeAfterPayment(program::Program& p) {
  try {
    nachStored(p);
    FillServicesGrid(p);
  } catch (const WriteRefused& error) {
    p.Refuse(kRecomputeFailed, error.what());
  } catch (const std::exception& error) {
    // The database's own text goes to the log, not to the operator.
    std::cerr << "tarvelon: " << kRecomputeFailed << " " << error.what() << '\n';
    p.Refuse(kRecomputeFailed);
  }
}

}  // namespace

std::optional<double> ParseAmount(std::string_view text) {
  std::string s = AmountText(text);
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) return std::nullopt;
  // from_chars takes no plus sign and no blanks: exactly a sign, digits and at most one point.
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  // Kopecks at most, and within the one bound of amounts.
  const size_t point = s.find('.');
  if (point != std::string::npos && s.size() - point - 1 > 2) return std::nullopt;
  if (!IsMoneyAmount(value)) return std::nullopt;
  return value;
}

std::string AmountText(std::string_view typed) {
  std::string s(typed);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

std::string ReceiptNumberText(long long number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%08lld", number);
  return buffer;
}

std::optional<std::string> PaymentKindCode(data::Tables& t, std::string_view field) {
  const std::string code = FirstCharacter(field);
  if (code.empty() || code == " ") return std::nullopt;
  if (field.size() > code.size() && field[code.size()] != ' ') return std::nullopt;
  MemTable& kinds = t.korrMemTable;
  auto hold = kinds.Hold();
  for (kinds.First(); !kinds.Eof(); kinds.Next())
    if (kinds.FieldByName("kod").AsString() == code) return code;
  return std::nullopt;
}

bool KindOffersReceipt(data::Tables& t, const std::string& code) {
  MemTable& kinds = t.korrMemTable;
  auto hold = kinds.Hold();
  for (kinds.First(); !kinds.Eof(); kinds.Next())
    if (kinds.FieldByName("kod").AsString() == code) return kinds.FieldByName("kvit").AsString() == kReceiptMark;
  return false;
}

void OpenPaymentPanel(program::Program& p) {
  bool refused = false;
  if (p.tables.kart_uMemTable.RecordCount() == 0) {
    p.Refuse(kNoServicesRefusal);
    refused = true;
  }
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(program::kOlderMonthLocked);
    refused = true;
  }
  if (refused) return;

  // The amount due as stored now: another workstation may have taken a payment or changed the account since
  // the card was read. A month closed there meanwhile is told in words and the panel stays closed, the
  // keyboard where it was.
  try {
    nachStored(p);
  } catch (const WriteRefused& error) {
    p.Refuse(error.what());
    return;
  } catch (const sql::DbError& error) {
    p.Refuse(RefusalWords(error, kPostingFailed));
    return;
  }
  FillServicesGrid(p);
  program::TForm1& f = p.form;
  f.Label36.SetText("ОПЛАТЫ");
  f.Edit19.Clear();
  const std::optional<double> due = ParseAmount(f.LO.Text());
  f.Edit22.SetText(due && *due > 0 ? f.LO.Text() : "0");
  FillKindGrid(p);
  p.g.focKart = "21";
  f.Image47.Show();
  // A kind kept from the last payment would let four Enters post the whole amount due unseen: the operator
  // chooses the kind anew each time.
  f.Edit18.Clear();
  f.Edit18.SetFocus();
  {
    auto hold = p.tables.PlatMemTable.Hold();
    p.tables.PlatMemTable.SetFiltered(false);
  }
  f.Edit19.SetText(PaymentDate(p));
  f.Edit21.SetText(p.g.polzovatel);
  f.Edit20.SetText(ReceiptNumberText(NextReceiptNumber(p)));
  f.Memo2.SetShowScrollBars(false);
  f.Memo2.ClearLines();
  f.Image55.Hide();
  f.Image57.Hide();
}

long long NextReceiptNumber(program::Program& p) {
  const std::string id = p.g.polzovatelid;
  if (!id.empty()) {
    const ResultSet rows = p.db.PassTable.Select({"select numkvit from pass where ID = ?", {id}});
    if (!rows.rows.empty()) p.g.numkvit = static_cast<int>(CounterValue(rows.rows[0][0]));
  }
  return p.g.numkvit + 1LL;
}

namespace {

long long PostOnce(program::Program& p, const PaymentEntry& e) {
  const data::PeriodCode month = data::SelectedPeriod(p.tables.PERIODMemTable);
  sql::Query& q = p.db.PassTable;
  sql::Transaction t(p.db.DataConnection);
  ConfirmOpenMonth(p, month.Text());
  // The counter moves first, in the database, so the number is this posting's alone; the user's row is
  // locked until the commit, and a second workstation's posting waits for it.
  long long number = p.g.numkvit + 1LL;
  if (!e.oper_id.empty()) {
    const ResultSet rows = q.Select(
        {"update pass set numkvit = cast(cast(iif(trim(coalesce(numkvit, '')) = '', '0', numkvit) as bigint) + 1 "
         "as varchar(20)) where ID = ? returning numkvit",
         {e.oper_id}});
    // The counter set is never null: a null (or no row) says the user was deleted since the login, and
    // nothing is posted under the name.
    if (rows.rows.empty() || rows.rows[0][0].IsNull()) throw UserGone();
    number = CounterValue(rows.rows[0][0]);
  }
  const std::string receipt = ReceiptNumberText(number);
  const std::chrono::year_month_day today = os::Today();
  q.Execute({"insert into " + month.Table("PLAT") +
                 " (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M, RAB_D) values (?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?)",
             {e.account_id, receipt, "0", e.amount, e.date, receipt, e.kind, e.remark, e.oper,
              os::FormatShortDate(today)}});
  q.Execute({"update " + month.Table("kart") + " set summa_op = ?, data_op = ? where Id = ?",
             {e.amount, e.date, e.account_id}});
  if (e.oper != kBulkOperator)
    WriteChronologyRow(p.runner, {e.account_id, e.remark, e.amount_text, e.oper, "Оплата " + e.kind_text, today});
  t.Commit();
  return number;
}

}  // namespace

long long PostPayment(program::Program& p, const PaymentEntry& e) {
  // Another workstation posting for the same user holds the counter's row until it commits; the
  // posting then starts again from a fresh transaction.
  for (int attempt = 1;; ++attempt) {
    try {
      return PostOnce(p, e);
    } catch (const sql::DbError& error) {
      if (error.Failure() != sql::DbFailure::Conflict || attempt == kConflictAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
  }
}

void PostFromPanel(program::Program& p) {
  program::TForm1& f = p.form;
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(program::kOlderMonthLocked);
    return;
  }
  PaymentEntry e;
  const std::optional<std::string> kind = PaymentKindCode(p.tables, f.Edit18.Text());
  if (!kind) {
    f.Image55.Hide();
    f.Edit18.SetFocus();
    p.Refuse(kUnknownKind);
    return;
  }
  const std::optional<double> amount = ParseAmount(f.Edit22.Text());
  if (!amount) {
    f.Image55.Hide();
    f.Edit22.SetFocus();
    p.Refuse(kBadAmount);
    return;
  }
  if (std::llround(*amount * 100) == 0) {
    f.Image55.Hide();
    f.Edit22.SetFocus();
    p.Refuse(kZeroAmount);
    return;
  }
  if (text::Length(f.Memo2.Text()) > kLongestRemark) {
    f.Image55.Hide();
    f.Memo2.SetFocus();
    p.Refuse(kRemarkTooLong);
    return;
  }
  {
    auto hold = p.tables.KartMemTable.Hold();
    e.account_id = p.tables.KartMemTable.FieldByName("ID").AsString();
  }
  e.kind = *kind;
  e.kind_text = f.Edit18.Text();
  e.amount = *amount;
  e.amount_text = AmountText(f.Edit22.Text());
  e.date = f.Edit19.Text();
  e.remark = f.Memo2.Text();
  e.oper = p.g.polzovatel;
  e.oper_id = p.g.polzovatelid;

  long long number = 0;
  try {
    number = PostPayment(p, e);
  } catch (const WriteRefused& error) {
    // The keyboard back in the panel's first field, where the next key works (Esc closes the panel).
    f.Image55.Hide();
    f.Edit18.SetFocus();
    p.Refuse(error.what());
    return;
  } catch (const sql::DbError& error) {
    f.Image55.Hide();
    f.Edit18.SetFocus();
    p.Refuse(RefusalWords(error, kPostingFailed));
    return;
  }
  const std::string receipt = ReceiptNumberText(number);
  p.g.numkvit = static_cast<int>(number);
  f.Edit20.SetText(receipt);
  RecomputeAfterPayment(p);

  if (KindOffersReceipt(p.tables, e.kind)) {
    f.Image47.Show();
    f.Image55.Hide();
    f.Image57.Show();
  } else {
    p.g.focKart = "2";
    f.Image47.Hide();
    f.Image55.Hide();
  }
}

}  // namespace tv::cards

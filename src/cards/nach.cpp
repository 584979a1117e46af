#include "cards/nach.h"

#include <optional>
#include <string>
#include <vector>

#include "billing/charge_run.h"
#include "billing/statement_sink.h"
#include "cards/balance_block.h"
#include "cards/card_reload.h"
#include "cards/card_write.h"
#include "platform/sql/connection.h"

namespace tv::cards {

using billing::AccountCharges;
using billing::ChargeBooks;
using billing::ChargeOutcome;
using billing::MonthBounds;

bool DisplayRun(const program::Globals& g) { return !(g.focus == "f54" || g.focus == "f56"); }

namespace {

std::string CardAccount(program::Program& p) {
  auto hold = p.tables.KartMemTable.Hold();
  return p.tables.KartMemTable.FieldByName("ID").AsString();
}

struct Computed {
  bool display;
  MonthBounds bounds;
  ChargeBooks books;
  AccountCharges charges;
};

Computed Compute(program::Program& p, const billing::StatementSink& sink) {
  const bool display = DisplayRun(p.g);
  const MonthBounds bounds{p.g.dn.load(), p.g.dk.load(), p.g.dd.load()};
  ChargeBooks books = display ? ChargeBooks::ReadWithNames(p.tables) : ChargeBooks::Read(p.tables);
  AccountCharges charges = billing::RecomputeAccount(p.tables, sink, bounds, display, &books);
  return {display, bounds, std::move(books), std::move(charges)};
}

void Show(program::Program& p, const Computed& c) {
  const ChargeOutcome& o = c.charges.outcome;
  p.g.kopkart = o.kopkart;
  if (o.nsals) p.g.nsals = *o.nsals;

  // Every note of the run reaches the operator: the card's notes (spoken) first, then the problems.
  std::vector<std::string> notes;
  size_t board_from = 0;
  if (c.display) {
    const data::PeriodCode month = billing::SelectedMonth(p.tables);
    const std::string m2 =
        p.loop.Invoke([&] { return ShowBalanceBlock(p.form, c.charges, c.books, month, c.bounds); });
    if (!m2.empty()) {
      notes.push_back("1" + m2);
      p.Speak(m2);
      // The board keeps each line of a card's note once: opening or drawing the card again, or a payment
      // adding its remark, only tells the lines it has already.
      p.ToBoard(p.boarded_notes.Unseen(month.Text() + "\n" + CardAccount(p), m2));
      board_from = 1;
    }
  } else if (p.loop.InEventThread()) {
    p.form.LabelTar.SetText("");
  } else {
    p.loop.Post([&p] { p.form.LabelTar.SetText(""); });
  }

  if (!o.problems.empty()) {
    std::string text;
    for (const std::string& line : o.problems) text += (text.empty() ? "" : " ") + line;
    notes.push_back("1" + text);
  }
  p.PostNotes(notes, board_from);
}

void Run(program::Program& p, const billing::StatementSink& sink) { Show(p, Compute(p, sink)); }

}  // namespace

void nach(program::Program& p) {
  // The account's statements go in one write turn, which confirms the month is still the open one: a card
  // opened after another workstation closed the month writes nothing into it and says so, and shows what
  // it computed.
  std::optional<std::string> refused;
  Run(p, [&p, &refused](const std::vector<sql::Statement>& statements) {
    if (statements.empty() || !p.runner.OpenMonthSelected()) return;
    try {
      WriteTurn(p, [&] {
        for (const sql::Statement& s : statements) p.runner.ExecSQL(s);
      });
    } catch (const WriteRefused& e) {
      refused = e.what();
    }
  });
  if (refused) p.Refuse(*refused);
}

void ShowCharges(program::Program& p) {
  const Computed c = Compute(p, billing::NoWrites());
  p.g.kopkart = c.charges.outcome.kopkart;
  if (c.charges.outcome.nsals) p.g.nsals = *c.charges.outcome.nsals;
  if (c.display) p.loop.Invoke([&] { ShowBalanceBlock(p.form, c.charges, c.books, billing::SelectedMonth(p.tables), c.bounds); });
}

void ShowStoredCard(program::Program& p) {
  const std::string id = CardAccount(p);
  const data::PeriodCode month = billing::SelectedMonth(p.tables);
  {
    // One transaction, so that the rows read agree with each other as one commit left them.
    sql::Transaction t(p.db.DataConnection);
    ReloadAccountRows(p, id, month);
    t.Commit();
  }
  ShowCharges(p);
}

void nachStored(program::Program& p, const std::function<void()>& first) {
  const std::string id = CardAccount(p);
  const data::PeriodCode month = billing::SelectedMonth(p.tables);
  std::optional<Computed> computed;
  try {
    WriteTurn(p, [&] {
      // The account's row is held first: a payment or change of another workstation waits for this commit,
      // or this turn is lost and read again with it.
      p.db.PassTable.Execute({"update " + month.Table("kart") + " set summa_op = summa_op where Id = ?", {Value(id)}});
      if (first) first();
      ReloadAccountRows(p, id, month);
      computed = Compute(p, [&p](const std::vector<sql::Statement>& statements) {
        for (const sql::Statement& s : statements) p.runner.ExecSQL(s);
      });
    });
  } catch (...) {
    // Memory may hold rows of the turn taken back: the card goes back to what is stored, and its balance
    // block shows the stored balance, whatever refused the write. When even that read fails, the first
    // failure is the one the operator is told.
    try {
      ReloadAccountRows(p, id, month);
      ShowCharges(p);
    } catch (...) {
    }
    throw;
  }
  Show(p, *computed);
}

}  // namespace tv::cards

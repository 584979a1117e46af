#include "cards/nach.h"

#include "billing/charge_run.h"
#include "billing/statement_sink.h"
#include "cards/balance_block.h"
#include "cards/card_write.h"

namespace tv::cards {

using billing::AccountCharges;
using billing::ChargeBooks;
using billing::ChargeOutcome;
using billing::MonthBounds;

bool DisplayRun(const program::Globals& g) { return !(g.focus == "f54" || g.focus == "f56"); }

namespace {

void Run(program::Program& p, const billing::StatementSink& sink) {
  const bool display = DisplayRun(p.g);
  const MonthBounds bounds{p.g.dn.load(), p.g.dk.load(), p.g.dd.load()};
  const ChargeBooks books = display ? ChargeBooks::ReadWithNames(p.tables) : ChargeBooks::Read(p.tables);
  const AccountCharges charges =
      billing::RecomputeAccount(p.tables, sink, bounds, display, &books);
  const ChargeOutcome& o = charges.outcome;

  p.g.kopkart = o.kopkart;
  if (o.nsals) p.g.nsals = *o.nsals;

  // Every note of the run reaches the operator: the card's notes (spoken) first, then the problems.
  std::vector<std::string> notes;
  if (display) {
    const data::PeriodCode month = billing::SelectedMonth(p.tables);
    const std::string m2 =
        p.loop.Invoke([&] { return ShowBalanceBlock(p.form, charges, books, month, bounds); });
    if (!m2.empty()) {
      notes.push_back("1" + m2);
      p.Speak(m2);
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
  p.PostNotes(notes);
}

}  // namespace

void nach(program::Program& p) { Run(p, billing::TransactionalSink(p.runner, p.db.DataConnection)); }

void nach(program::Program& p, const std::function<void()>& first) {
  Run(p, [&p, &first](const std::vector<sql::Statement>& statements) {
    WriteTurn(p, [&] {
      first();
      for (const sql::Statement& s : statements) p.runner.ExecSQL(s);
    });
  });
}

}  // namespace tv::cards

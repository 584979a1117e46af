/*
 * Runs the sprav thread: loads the open month's accounts, adding a test account when the month has
 * none, and waits for the reference-book loader. It then shows the start summary in vizar and
 * starts the open-tasks counter before running the clock. Control changes go through p.loop.Post,
 * since this runs off the event thread.
 */
#include "app/login/account_loader.h"

#include <exception>
#include <string>

#include "billing/month_bounds.h"
#include "data/selected_month.h"
#include "app/login/load_failure.h"
#include "app/login/start_summary.h"
#include "notify/open_tasks.h"
#include "platform/form/thread_set.h"
#include "platform/os/workstation_format.h"

namespace tv::login {

const TestAccountColumn kTestAccount[26] = {
    {"ID", "1000000001"}, {"kod", "1000000001"}, {"n_du", "1"},       {"name", "Тестовый адрес"},
    {"adr", "Неизвестно"}, {"np", ""},           {"kod_ul", ""},      {"dom", "0"},
    {"korp", ""},          {"kv", ""},            {"n_tel", ""},       {"k_chel", "0"},
    {"k_chel_ots", "0"},   {"data_n", nullptr},  {"data_o", ""},      {"vm_pri", ""},
    {"data_r", ""},        {"raute", "0"},        {"raion", "0"},      {"data_op", ""},
    {"summa_op", "0.00"},  {"kont", "0"},         {"udob", ""},        {"saldo", "0.00"},
    {"GRAF", "0,0,0,0,0,0,0,0,0,0,0,0,"},        {"kvi", "0"}};

namespace {

void LoadAccounts(program::Program& p, const data::PeriodCode& month) {
  auto cursor = p.db.PassTable.Open({"SELECT * FROM " + month.Table("Kart"), {}});
  p.tables.KartMemTable.LoadFrom(*cursor);
}

void InsertTestAccount(program::Program& p, const data::PeriodCode& month) {
  sql::Statement insert{"insert into " + month.Table("kart") + " (", {}};
  std::string marks;
  for (const TestAccountColumn& c : kTestAccount) {
    // Params is still empty at the first column, so that column gets no leading comma and the text
    // reads "(ID, kod, ...)  VALUES ( ?, ?, ...)".
    if (!insert.params.empty()) {
      insert.text += ", ";
      marks += ", ";
    }
    insert.text += c.name;
    marks += "?";
    insert.params.emplace_back(c.value != nullptr ? std::string(c.value)
                                                  : os::FormatDateTime("01.mm.yyyy", os::Today()));
  }
  insert.text += ")  VALUES ( " + marks + ")";
  p.runner.ExecSQL(insert);
}

// Steps that end the loader when they fail: the accounts, the month's bounds, the test account.
void LoadOpenMonth(program::Program& p) {
  data::Tables& t = p.tables;
  data::PeriodCode month = data::SelectOpenPeriod(t.PERIODMemTable);
  LoadAccounts(p, month);
  p.loader.karti = 1;

  const billing::MonthBounds bounds = billing::MonthBounds::Of(month);
  p.g.dn = bounds.dn;
  p.g.dk = bounds.dk;
  p.g.dd = bounds.dd;

  // For an empty month, both tables are closed and the period is selected again before reloading.
  // Only in this branch does kartdMemTable get a copy of the reloaded accounts.
  if (t.KartMemTable.IsEmpty()) {
    InsertTestAccount(p, month);
    t.kartdMemTable.Close();
    t.KartMemTable.Close();
    month = data::SelectOpenPeriod(t.PERIODMemTable);
    LoadAccounts(p, month);
    t.kartdMemTable.CopyFrom(t.KartMemTable);
  }
}

}  // namespace

void sprav(program::Program& p, std::stop_token stop, const AccountLoaderSetup& setup,
           const std::atomic<bool>& books_failed, const StartSummary& summary, program::LoadingMark loading) {
  // Any exception from the load, the bounds or the test insert is shown on the wait picture and
  // ends the thread without starting the clock.
  try {
    LoadOpenMonth(p);
  } catch (const std::exception& e) {
    ShowLoadFailure(p, kAccountsNotLoaded, e.what());
    return;
  }

  // Polls every books_poll until the reference loader sets sprav2off to "off". It returns if that
  // loader failed or the sleep is cut short.
  while (!(p.g.sprav2off == "off")) {
    if (books_failed || !tv::form::SleepFor(stop, setup.books_poll)) return;
  }

  // The summary is complete once sprav2off is "off", so its charges text is copied into the
  // closure here.
  p.loop.Post([&p, charges = summary.charges] { p.form.vizar.SetText(charges); });

  p.g.PlotGrid1P = "11";
  p.loop.Post([&p] { p.form.stop.Hide(); });
  p.g.focus = "1";

  if (!summary.payments.empty())
    p.loop.Post([&p, payments = summary.payments] { p.form.vizar.SetText(p.form.vizar.Text() + payments); });

  // The counter starts the notice run, which reads the SMS settings, the requisites and the controllers:
  // it starts only once the reference books are in.
  if (stop.stop_requested()) return;  // the program is closing: no new thread
  // The counter's own mark is made before this thread's mark ends, and it is ended when Tarvo
  // returns.
  program::LoadingMark counting(p);
  p.threads.Start("Tarvo", [&p, counting, notices = setup.notices](std::stop_token counter_stop) mutable {
    notify::Tarvo(p, counter_stop, notices);
    counting.Done();
  });
  loading.Done();

  // The clock occupies this thread until stop is requested.
  RunClock(p, stop, setup.clock);
}

}  // namespace tv::login

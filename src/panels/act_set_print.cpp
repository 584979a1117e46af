#include "panels/act_set_print.h"

#include <utility>
#include <vector>

#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "data/account_months.h"
#include "data/selected_month.h"
#include "panels/act_number.h"
#include "panels/act_set.h"
#include "panels/print_periods.h"
#include "program/exception_report.h"

namespace tv::panels {

namespace {

constexpr const char* kDocumentsBusy = "Идет печать документов, дождитесь ее окончания";

using cards::RowText;

ActSupplier Supplier(MemTable& last) {
  auto hold = last.Hold();
  if (last.Active() && !last.IsEmpty()) last.First();
  return {RowText(last, "pred"),  RowText(last, "inn"),  RowText(last, "kpp"),   RowText(last, "adresall"),
          RowText(last, "telur"), RowText(last, "rc"),   RowText(last, "bank"),  RowText(last, "bik"),
          RowText(last, "kcoun"), RowText(last, "dir"),  RowText(last, "fiodir"), RowText(last, "gbuh")};
}

ActCustomer Customer(MemTable& kart) {
  auto hold = kart.Hold();
  return {RowText(kart, "Uname"), RowText(kart, "Unameall"), RowText(kart, "name"), RowText(kart, "inn"),
          RowText(kart, "kpp"),   RowText(kart, "Uadres"),   RowText(kart, "adr"),  RowText(kart, "n_tel"),
          RowText(kart, "rc"),    RowText(kart, "bank"),     RowText(kart, "dog")};
}

ActAccount Account(MemTable& kart) {
  auto hold = kart.Hold();
  return {RowText(kart, "ID"), RowText(kart, "kod")};
}

// The number the panel offered: the requisites' aktnum as it stands in memory.
std::string Offered(MemTable& last) {
  auto hold = last.Hold();
  if (last.Active() && !last.IsEmpty()) last.First();
  return RowText(last, "aktnum");
}

void KeepNext(program::Program& p, int following) {
  const std::string next = std::to_string(following);
  {
    MemTable& last = p.tables.lastMemTable;
    auto hold = last.Hold();
    if (last.Active() && !last.IsEmpty()) {
      last.First();
      last.Edit();
      last.FieldByName("aktnum").Set(Value(next));
      last.Post();
    }
  }
  // A set that fails while printing leaves the panel open on the next free number.
  p.form.Edit60.SetText(next);
}

template <class Fill>
void PrintDocument(program::Program& p, const char* template_name, Fill fill) {
  program::ReleaseDocument release{p.documents};
  fill(p.documents.OpenTemplate(template_name).ActiveSheet());
  p.documents.PrintCopies(kActCopies);
}

// The set's documents in print order, by the names the operator knows them by.
struct SetDocument {
  const char* name;
  const char* template_name;
  void (*write)(office::Worksheet&, const ActSet&);
};
constexpr SetDocument kSetDocuments[] = {{"акт", kActTemplate, WriteAct},
                                         {"счет", kBillTemplate, WriteBill},
                                         {"счет-фактура", kInvoiceTemplate, WriteInvoice},
                                         {"акт снятия показаний", kMeterActTemplate, WriteMeterAct}};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A set cut off while printing has used its number: the operator hears which documents went to the
// printer, and how to print the set again under the same number.
std::string PrintFailure(const ActNumber& reserved, const std::vector<std::string>& printed, const std::string& reason) {
  const std::string n = std::to_string(reserved.number);
  return "Документы № " + n + " не напечатаны: " + reason + ". Номер " + n + " израсходован" +
         (printed.empty() ? "" : " (напечатаны: " + Joined(printed) + ")") + ", следующий свободный номер " +
         std::to_string(reserved.next) + "; чтобы повторить печать под № " + n + ", введите " + n;
}

ActSet ReadSet(program::Program& p) {
  const auto from = PrintPeriodMonth(p.form.Edit58.Text());
  if (!from) throw ActRefusal("\"" + p.form.Edit58.Text() + "\" не является месяцем");
  const int from_index = static_cast<int>(from->year()) * 12 + static_cast<int>(static_cast<unsigned>(from->month())) - 1;
  const auto months = data::PeriodsFrom(data::ReadPeriods(p.db.PassTable), from_index);
  if (months.empty()) throw ActRefusal("Нет периода с " + p.form.Edit58.Text() + ": акт и счет не напечатаны");
  // The account's name, addresses and requisites as stored now, as its amounts are read below: another
  // workstation may have changed them since the card was opened.
  cards::ShowStoredCard(p);
  const data::AccountMonths rows =
      data::ReadAccountMonths(p.db.PassTable, Account(p.tables.KartMemTable).id, months, kActParts);
  ActSet set;
  set.months = ActMonths(rows, p.tables.vid_nachisMemTable, p.tables.pribuchMemTable);
  set.date = ActDocumentDate(data::SelectedPeriod(p.tables.PERIODMemTable), os::Now());
  set.supplier = Supplier(p.tables.lastMemTable);
  set.customer = Customer(p.tables.KartMemTable);
  return set;
}

}  // namespace

void ForgetQuestion(program::Program& p, ActRepeatQuestion& question) {
  question.asked.reset();
  if (!question.told.empty()) p.Withdraw(std::exchange(question.told, std::string()));
}

bool PrintActSet(program::Program& p, ActRepeatQuestion& question) {
  const std::optional<int> repeat = question.asked;
  ForgetQuestion(p, question);
  // The worker's documents and this set share the one document in hand.
  if (!p.g.focusPr.Get().empty() || p.documents.Ap()) {
    p.Refuse(kDocumentsBusy);
    return false;
  }
  ActSet set;
  ActNumber reserved;
  try {
    ParseActNumber(p.form.Edit60.Text());
    set = ReadSet(p);
    reserved = ReserveActNumber(p.db.DataConnection, p.db.PassTable, p.form.Edit60.Text(),
                                Offered(p.tables.lastMemTable), Account(p.tables.KartMemTable), repeat);
  } catch (const ActNumberGiven& given) {
    question.asked = given.Number();
    question.told = given.what();
    p.Refuse(question.told);
    return false;
  } catch (const ActRefusal& refusal) {
    p.Refuse(refusal.what());
    return false;
  }
  set.number = reserved.number;
  KeepNext(p, reserved.next);
  std::vector<std::string> printed;
  try {
    for (const SetDocument& d : kSetDocuments) {
      // The act of meter readings goes to paper only when the account has meters in the last period.
      if (d.write == WriteMeterAct && set.months.back().meters.empty()) continue;
      PrintDocument(p, d.template_name, [&](office::Worksheet& s) { d.write(s, set); });
      printed.push_back(d.name);
    }
  } catch (...) {
    // The next free number is offered as the panel offers it on opening: typing replaces it.
    tv::form::FocusSelected(p.form.Edit60);
    p.Refuse(PrintFailure(reserved, printed, program::ExceptionMessage(std::current_exception())));
    return false;
  }
  return true;
}

}  // namespace tv::panels

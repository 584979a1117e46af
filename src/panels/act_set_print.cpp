#include "panels/act_set_print.h"

#include "cards/panel_fields.h"
#include "data/account_months.h"
#include "data/selected_month.h"
#include "panels/act_number.h"
#include "panels/act_set.h"
#include "panels/print_periods.h"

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

std::string AccountId(MemTable& kart) {
  auto hold = kart.Hold();
  return RowText(kart, "ID");
}

// The number the panel offered: the requisites' aktnum as it stands in memory.
std::string Offered(MemTable& last) {
  auto hold = last.Hold();
  if (last.Active() && !last.IsEmpty()) last.First();
  return RowText(last, "aktnum");
}

void KeepNext(program::Program& p, int number) {
  const std::string next = std::to_string(number + 1);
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

ActSet ReadSet(program::Program& p) {
  const auto from = PrintPeriodMonth(p.form.Edit58.Text());
  if (!from) throw ActRefusal("\"" + p.form.Edit58.Text() + "\" не является месяцем");
  const int from_index = static_cast<int>(from->year()) * 12 + static_cast<int>(static_cast<unsigned>(from->month())) - 1;
  const auto months = data::PeriodsFrom(data::ReadPeriods(p.db.PassTable), from_index);
  if (months.empty()) throw ActRefusal("Нет периода с " + p.form.Edit58.Text() + ": акт и счет не напечатаны");
  const data::AccountMonths rows =
      data::ReadAccountMonths(p.db.PassTable, AccountId(p.tables.KartMemTable), months, kActParts);
  ActSet set;
  set.months = ActMonths(rows, p.tables.vid_nachisMemTable, p.tables.pribuchMemTable);
  set.date = ActDocumentDate(data::SelectedPeriod(p.tables.PERIODMemTable), os::Now());
  set.supplier = Supplier(p.tables.lastMemTable);
  set.customer = Customer(p.tables.KartMemTable);
  return set;
}

}  // namespace

bool PrintActSet(program::Program& p) {
  // The worker's documents and this set share the one document in hand.
  if (!p.g.focusPr.Get().empty() || p.documents.Ap()) {
    p.Refuse(kDocumentsBusy);
    return false;
  }
  ActSet set;
  try {
    ParseActNumber(p.form.Edit60.Text());
    set = ReadSet(p);
    set.number = ReserveActNumber(p.db.DataConnection, p.db.PassTable, p.form.Edit60.Text(),
                                  Offered(p.tables.lastMemTable));
  } catch (const ActRefusal& refusal) {
    p.Refuse(refusal.what());
    return false;
  }
  KeepNext(p, set.number);
  PrintDocument(p, kActTemplate, [&](office::Worksheet& s) { WriteAct(s, set); });
  PrintDocument(p, kBillTemplate, [&](office::Worksheet& s) { WriteBill(s, set); });
  PrintDocument(p, kInvoiceTemplate, [&](office::Worksheet& s) { WriteInvoice(s, set); });
  // The act of meter readings goes to paper only when the account has meters in the last period.
  if (!set.months.back().meters.empty())
    PrintDocument(p, kMeterActTemplate, [&](office::Worksheet& s) { WriteMeterAct(s, set); });
  return true;
}

}  // namespace tv::panels

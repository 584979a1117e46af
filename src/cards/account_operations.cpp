/*
 * Carries out the account panel's delete and duplicate commands against the selected month's
 * tables, then brings the in-memory account list and the form into line. Each command first passes
 * OpenMonthWrite and does its database reads and writes inside one WriteTurn. It touches the
 * in-memory tables and panels only after that turn returns. Deletion is checked against the card's
 * opening balance before any write, and against the month's payments inside the turn. Duplication
 * takes its number and id from NextAccountKeys, checked against the kart table of every stored
 * month.
 */
#include "cards/account_operations.h"

#include <stdexcept>

#include "billing/charge_run.h"
#include "cards/account_search.h"
#include "cards/card_open.h"
#include "cards/card_panels.h"
#include "cards/card_view.h"
#include "cards/card_write.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

namespace {

constexpr const char* kBalanceNotZero = "Для удаления карточки входящее сальдо должно быть нулевым.";
constexpr const char* kHasPayments = "У лицевого счета есть оплаты в этом месяце: карточка не удалена.";
constexpr const char* kDeleted = "Карточка удалена.";
// Written to the new row's GRAF column: twelve zeros, each followed by a comma.
constexpr const char* kNewAccountHistory = "0,0,0,0,0,0,0,0,0,0,0,0,";

// The months whose tables exist, the open one among them.
std::vector<data::PeriodCode> StoredMonths(program::Program& p) {
  // Lists the system catalogue's relations named KART plus four characters; those four, prefixed
  // with "k", are parsed as a period code, and a name that does not parse is skipped.
  std::vector<data::PeriodCode> months;
  const ResultSet rows = p.db.PassTable.Select(
      {"select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$RELATION_NAME starting with 'KART' and "
       "char_length(trim(RDB$RELATION_NAME)) = 8",
       {}});
  for (const auto& row : rows.rows)
    if (auto month = data::PeriodCode::Parse("k" + row.at(0).AsText().substr(4))) months.push_back(*month);
  return months;
}

// Runs a one-parameter count query; true when the first cell is positive, and a null count counts
// as zero.
bool AnyRow(program::Program& p, const std::string& statement, const std::string& value) {
  return p.db.PassTable.Select({statement, {value}}).rows.at(0).at(0).AsNumber().value_or(0) > 0;
}

// Taken in any month's accounts, or by an identity row (numbers) or a chronology row (ids).
bool Taken(program::Program& p, const std::vector<data::PeriodCode>& months, const char* column,
           const std::string& value, const char* also) {
  for (const data::PeriodCode& m : months)
    if (AnyRow(p, "select count(*) from " + m.Table("kart") + " where " + column + " = ?", value)) return true;
  return AnyRow(p, also, value);
}

// Reads cell (1, 0) of the card's grid; text that is not a number throws, so deletion stops rather
// than treating it as zero.
double OpeningBalance(program::TForm1& f) {
  const std::string cell = f.StringGrid1.Cells(1, 0);
  const auto n = ParseDecimal(cell);
  if (!n) throw std::runtime_error("Входящее сальдо \"" + cell + "\" не является числом");
  return *n;
}

// The list loses the deleted account's row; the row after it becomes current.
void RelistWithout(program::Program& p) {
  MemTable& accounts = p.tables.KartMemTable;
  std::string id;
  {
    // The id is read before Delete, while the cursor still stands on the row being removed.
    auto hold = accounts.Hold();
    id = accounts.FieldByName("ID").AsString();
    accounts.Delete();
  }
  DropListedAccount(p, id);
}

}  // namespace

void DeleteAccount(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  // Checked before OpenMonthWrite, so a nonzero balance opens no write at all.
  if (OpeningBalance(f) != 0) {
    p.Refuse(kBalanceNotZero);
    return;
  }
  if (!OpenMonthWrite(p)) return;
  const data::PeriodCode month = billing::SelectedMonth(t);
  const std::string id = RowText(t.KartMemTable, "id");
  const std::string kod = RowText(t.KartMemTable, "kod");
  bool payments = false;
  // The payment check and the deletes share one turn, so no payment can slip in between them; with
  // payments the lambda returns having written nothing.
  WriteTurn(p, [&] {
    payments = AnyRow(p, "select count(*) from " + month.Table("plat") + " where id = ?", id);
    if (payments) return;
    for (const char* table : {"kart", "nach", "counts", "kart_u", "plat", "saldo"})
      p.runner.ExecSQL({"DELETE FROM " + month.Table(table) + " WHERE id = ?", {id}});
    // The identity row stays: the older months' cards of the account still show it.
    Chronicle(p, id, "", "Удаление карточки абонента лицевой счет " + kod);
  });
  if (payments) {
    p.Refuse(kHasPayments);
    return;
  }
  RelistWithout(p);
  // Focus keeps its first two characters with "1" appended; focKart keeps only its first.
  p.g.focus.Update([](std::string& focus) { focus = focus.substr(0, 2) + "1"; });
  f.ImKart.Hide();
  p.g.focKart.Update([](std::string& k) { k = k.substr(0, 1); });
  for (tv::form::Control* c : {static_cast<tv::form::Control*>(&f.ImLS), static_cast<tv::form::Control*>(&f.Image96),
                               static_cast<tv::form::Control*>(&f.Image99)})
    c->Hide();
  p.Speak(kDeleted);
  p.g.mes = std::string("2") + kDeleted;
}

void DuplicateAccount(program::Program& p) {
  if (!OpenMonthWrite(p)) return;
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  MemTable& accounts = t.KartMemTable;
  const data::PeriodCode month = billing::SelectedMonth(t);
  int count = 0;
  std::string np, kod_ul, n_du, raute, raion, kont, uf, uadres;
  {
    auto hold = accounts.Hold();
    auto text = [&](const char* column) { return accounts.FieldByName(column).AsString(); };
    np = text("np");
    kod_ul = text("kod_ul");
    n_du = text("n_du");
    raute = text("raute");
    raion = text("raion");
    kont = text("kont");
    uf = text("UF");
    uadres = text("Uadres");
  }
  // Names are looked up in the books only for nonempty codes; an unknown code gives an empty name.
  const std::string npi = np.empty() ? "" : ReferenceName(t.NPMemTable, "id", np).value_or("");
  const std::string uli = kod_ul.empty() ? "" : ReferenceName(t.UlMemTable, "kod", kod_ul).value_or("");
  // The address comes from the panel's settlement and street fields as shown, not from the stored
  // codes.
  const std::string adr = f.Edit36.Text() + " ул." + f.Edit37.Text();
  const std::chrono::year_month_day today = os::Today();
  // The new account's opening date is the first day of the current month, in the workstation's
  // short date format.
  const std::string opened = os::FormatShortDate(today.year() / today.month() / 1);
  NewAccountKeys keys;
  WriteTurn(p, [&] {
    // Months are listed inside the turn so the uniqueness checks see the same state as the insert.
    // Example: 250 accounts; if number 251 is free, the id tried first is 250 + 100001 + 2 =
    // 100253.
    const std::vector<data::PeriodCode> months = StoredMonths(p);
    count = static_cast<int>(p.db.PassTable.Select({"select count(*) from " + month.Table("kart"), {}})
                                 .rows.at(0).at(0).AsNumber().value_or(0));
    keys = NextAccountKeys(
        count, [&](const std::string& kod) { return Taken(p, months, "KOD", kod, "select count(*) from fias where id = ?"); },
        [&](const std::string& id) { return Taken(p, months, "ID", id, "select count(*) from NEW_TABLE where id = ?"); });
    // Parameters fill, in order, the ID, kod, n_du, adr, np, npi, kod_ul, uli, data_n, raute,
    // raion, kont, GRAF, UF and Uadres columns; every other column starts empty or zero.
    p.runner.ExecSQL(
        {"insert into " + month.Table("kart") +
             " (ID, kod, n_du, name, adr, np, npi, kod_ul, uli, dom, domi, korp, kv, kvi, n_tel, k_chel, k_chel_ots, "
             "data_r, data_o, vm_pri, data_n, raute, raion, data_op, summa_op, kont, udob, saldo, GRAF, UF, Uname, "
             "UnameAll, inn, kpp, rc, bank, Uadres) values (?, ?, ?, '', ?, ?, ?, ?, ?, '0', 0, '', '', 0, '', '0', "
             "'0', '', '', '', ?, ?, ?, '', 0, ?, '', 0, ?, ?, '', '', '', '', '', '', ?)",
         {keys.id, keys.kod, n_du, adr, np, npi, kod_ul, uli, opened, raute, raion, kont, kNewAccountHistory, uf, uadres}});
    Chronicle(p, keys.id, "", "Регистрация абонента лицевой счет " + keys.kod);
  });
  // The list shows every account of the month now, in address order, with their totals.
  SearchTotals totals;
  {
    auto hold = accounts.Hold();
    // The list is reloaded unfiltered with every row of the month, so the new row is in it; the
    // empty search text yields totals over all of them.
    accounts.SetFiltered(false);
    accounts.Close();
    auto rows = p.db.PassTable.Open({"SELECT * FROM " + month.Table("kart"), {}});
    accounts.LoadFrom(*rows);
    totals = FindAccounts(accounts, "");
  }
  f.Labgrid.SetText(SearchSummary(totals));
  ListAccounts(f, accounts, totals);
  // The card is opened by the new number, not by the id.
  OpenCardOf(p, keys.kod);
  ShowMenuHighlight(f, '5');
  OpenAccountPanel(p);
  f.Image96.Hide();
}

}  // namespace tv::cards

/*
 * Writes the demo company's accounts into the database, one batched insert per table. Write runs a
 * fill callback over every account and commits once at the end. Every table except fias and
 * NEW_TABLE takes the open month's code in its name. The chronology is gathered across all
 * accounts and written in date order. The result lists each table's name with the number of rows
 * written, in writing order.
 */
#include "setup/demo_writer.h"

#include <algorithm>
#include <functional>

#include "platform/os/decimal_round.h"
#include "setup/batch_insert.h"
#include "setup/demo_money.h"

namespace tv::dbsetup {

namespace {

using Row = std::vector<Value>;

// Runs fill over every account, adding the rows it makes into table, and reports the count.
size_t Write(sql::Connection& main, const std::string& table, const std::vector<std::string>& columns,
             const DemoCompany& company, const std::function<void(const Account&, BatchInsert&)>& fill) {
  // The rows are committed once, after every account has been filled, and Rows() reports how many
  // were added.
  BatchInsert insert(main, table, columns);
  for (const Account& a : company.accounts) fill(a, insert);
  insert.Commit();
  return insert.Rows();
}

// std::stod reads the leading number, so house "12а" gives 12. An empty string gives 0, and text
// with no leading digits throws.
double Number(const std::string& digits) { return digits.empty() ? 0 : std::stod(digits); }

}  // namespace

std::vector<std::pair<std::string, size_t>> WriteAccounts(sql::Connection& main, const DemoCompany& company) {
  const ReferenceBooks& books = company.books;
  const data::PeriodCode& month = company.month.code;
  std::vector<std::pair<std::string, size_t>> counts;
  // Only month-bound tables go through this helper, so each open month has its own kart, kart_u,
  // counts, saldo, nach and plat.
  auto table = [&](const std::string& base) { return month.Table(base); };

  // The values in each Row follow the column list position by position, so a new column needs its
  // value at the same place.
  counts.emplace_back(
      table("kart"),
      Write(main, table("kart"), {"ID",     "KOD",   "N_DU",  "NAME",     "ADR",        "NP",     "KOD_UL", "DOM",
                                  "KORP",   "KV",    "N_TEL", "K_CHEL",   "K_CHEL_OTS", "DATA_N", "DATA_O", "VM_PRI",
                                  "DATA_R", "RAUTE", "RAION", "DATA_OP",  "SUMMA_OP",   "KONT",   "UDOB",   "SALDO",
                                  "GRAF",   "UF",    "UNAME", "UNAMEALL", "UADRES",     "INN",    "KPP",    "RC",
                                  "BANK",   "DOG",   "DOMI",  "ULI",      "NPI",        "KVI",    "SOOD"},
            company, [&](const Account& a, BatchInsert& out) {
              const Settlement& s = books.settlements[static_cast<size_t>(a.settlement)];
              // An account without a street (-1) writes an empty street code and name.
              const std::string street_code =
                  a.street >= 0 ? std::to_string(books.streets[static_cast<size_t>(a.street)].id) : "";
              const std::string street_name = a.street >= 0 ? books.streets[static_cast<size_t>(a.street)].name : "";
              // Private accounts have no details, so all their legal columns are written as empty
              // strings.
              const LegalDetails d = a.details.value_or(LegalDetails{});
              // The second-tier fields N_DU, K_CHEL_OTS and DATA_O are fixed at "1", "0" and empty
              // for every account.
              out.Add(Row{a.id,
                          a.number,
                          "1",
                          a.name,
                          a.Address(books),
                          std::to_string(s.id),
                          street_code,
                          a.house,
                          a.building,
                          a.flat,
                          a.phone,
                          std::to_string(a.residents),
                          "0",
                          DayText(a.opened),
                          "",
                          a.valid_meter,
                          a.birth_date,
                          std::to_string(a.area),
                          std::to_string(a.budget),
                          a.last_payment_date,
                          a.last_payment,
                          std::to_string(a.controller),
                          a.Tokens(),
                          a.balance,
                          a.History(),
                          a.legal ? "Юр. Лицо" : "Физ. Лицо",
                          d.short_name,
                          d.full_name,
                          d.address,
                          d.inn,
                          d.kpp,
                          d.account,
                          d.bank,
                          d.contract,
                          Number(a.house),
                          street_name,
                          s.name,
                          Number(a.flat),
                          a.mark});
            }));

  counts.emplace_back(table("kart_u"),
                      Write(main, table("kart_u"), {"ID", "KOD_UD", "PR_NACH", "DATA_N", "DATA_K", "KOIF", "PRIB", "I"},
                            company, [&](const Account& a, BatchInsert& out) {
                              // Each service gives one kart_u row, and PRIB carries the number of
                              // the meter that measures it.
                              for (const Service& s : a.services)
                                out.Add(Row{a.id, s.norm, std::to_string(s.kind), DayText(s.start),
                                            s.end ? DayText(*s.end) : "", s.coefficient, s.meter_link, s.key});
                            }));

  counts.emplace_back(table("counts"),
                      Write(main, table("counts"),
                            {"ID", "IND_COU", "NOM_COU", "PR_COUNT", "VM_DN", "VM_DK", "VM_POKN", "VM_POKK", "VM_MAX",
                             "PR_UST", "MESTO", "VM_NOMER", "VM_PLOMBA", "VM_AM_PLOM", "PR_NACH", "DATA_POKK"},
                            company, [&](const Account& a, BatchInsert& out) {
                              // VM_MAX is always 99999 and PR_UST is always 1. The other fields
                              // come from the meter.
                              for (const Meter& m : a.meters)
                                out.Add(Row{a.id, m.key, std::to_string(m.model), std::to_string(m.kind),
                                            DayText(m.installed), DayText(m.verified_until), std::to_string(m.previous),
                                            std::to_string(m.current), "99999", "1", std::to_string(m.place), m.number,
                                            m.seal, m.state_number, m.link, DayText(m.reading_date)});
                            }));

  counts.emplace_back(table("saldo"),
                      Write(main, table("saldo"), {"ID", "KOL", "SUMMA", "PR_NACH", "ID_TARIF"}, company,
                            [&](const Account& a, BatchInsert& out) {
                              for (const Balance& b : a.balances)
                                out.Add(Row{a.id, b.quantity, b.amount, std::to_string(b.kind), b.tariff_code});
                            }));

  counts.emplace_back(
      table("nach"),
      Write(main, table("nach"), {"ID", "KOL", "SUMMA", "PR_NACH"}, company, [&](const Account& a, BatchInsert& out) {
        // Quantities are rounded to three places here. Amounts were already rounded to kopecks
        // when computed.
        for (const Charge& c : a.charges) out.Add(Row{a.id, os::Round(c.quantity, 3), c.amount, std::to_string(c.kind)});
      }));

  // Every payment row and chronology row records the demo's single operator.
  const std::string& user = books.user.name;
  counts.emplace_back(table("plat"),
                      Write(main, table("plat"),
                            {"ID", "ID_PLAT", "KOL", "SUMMA", "DAT", "NOM_DOC", "PR_SUB", "PS_TXT", "RAB_M", "RAB_D"},
                            company, [&](const Account& a, BatchInsert& out) {
                              for (const Payment& p : a.payments)
                                out.Add(Row{a.id, p.number, "0", p.amount, DayText(p.date), p.document, p.kind,
                                            p.remark, user, DayText(p.entered)});
                            }));

  // fias is not month-bound, and it is keyed by the account number rather than the id. Accounts
  // without identity data are skipped.
  counts.emplace_back("fias", Write(main, "fias", {"ID", "pasp", "els", "fias", "snils", "inn"}, company,
                                    [&](const Account& a, BatchInsert& out) {
                                      if (!a.identity) return;
                                      const Identity& i = *a.identity;
                                      out.Add(Row{a.number, i.passport, i.els, i.house_code, i.snils, i.inn});
                                    }));

  // The chronology keeps the order in which things happened.
  struct Dated {
    const Account* account;
    const Note* note;
  };
  std::vector<Dated> notes;
  for (const Account& a : company.accounts)
    for (const Note& n : a.notes) notes.push_back({&a, &n});
  // The stable sort keeps notes with the same date in account order, and in the order each account
  // added them.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Dated& x, const Dated& y) { return x.note->date < y.note->date; });
  BatchInsert chronology(main, "NEW_TABLE", {"ID", "dat", "tx", "znach", "oper", "dei"});
  for (const Dated& d : notes) {
    const Note& n = *d.note;
    // Notes without text write null Values into tx and znach.
    chronology.Add(Row{d.account->id, DayText(n.date), n.with_text ? Value(n.text) : Value(),
                       n.with_text ? Value(n.value) : Value(), user, n.action});
  }
  chronology.Commit();
  // NEW_TABLE comes last in the counts, after the month tables and fias.
  counts.emplace_back("NEW_TABLE", chronology.Rows());
  return counts;
}

}  // namespace tv::dbsetup

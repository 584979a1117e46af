/*
 * Reassigns chosen columns of a month's accounts in one pass. ReassignMonth checks that the
 * order's month is still open, reads that month's kart, narrows it to the order's selection and
 * reports the count. Reassign then writes one UPDATE per selected row through a batch committed
 * once. Afterwards the kart is read again, so the month's copy shows what was stored.
 */
#include "worker/reassignment.h"

#include <vector>

#include "cards/built_address.h"
#include "platform/sql/batch_writer.h"
#include "worker/debtor_lists.h"
#include "worker/month_data.h"

namespace tv::worker {
namespace {

// The statement's text: the assigned columns, then the address, for one account by id.
std::string UpdateText(const data::PeriodCode& month, const panels::NewValues& v) {
  // Columns are added in the same order that Reassign pushes its parameters. For example, a new
  // street and house give "set uli=?, kod_ul=?, dom=?, adr=? where Id=?".
  std::string set;
  auto add = [&set](const char* column) { set.append(set.empty() ? "" : ", ").append(column).append("=?"); };
  if (v.kont) add("kont");
  if (v.raute) add("raute");
  if (v.settlement) {
    add("npi");
    add("np");
  }
  if (v.street) {
    add("uli");
    add("kod_ul");
  }
  if (v.dom) add("dom");
  // The address is written every time, even when only kont or raute change.
  add("adr");
  return "update " + month.Table("kart") + " set " + set + " where Id=?";
}

}  // namespace

int Reassign(sql::Connection& connection, const data::PeriodCode& month, MemTable& accounts,
             const panels::NewValues& v) {
  const std::string text = UpdateText(month, v);
  auto hold = accounts.Hold();
  Field id = accounts.FieldByName("id"), npi = accounts.FieldByName("npi"), uli = accounts.FieldByName("uli"),
        dom = accounts.FieldByName("dom"), korp = accounts.FieldByName("korp"), kv = accounts.FieldByName("kv");
  sql::BatchWriter batch(connection, sql::BatchWriter::Once());
  std::vector<Value> params;
  int updated = 0;
  for (accounts.First(); !accounts.Eof(); accounts.Next()) {
    params.clear();
    if (v.kont) params.emplace_back(*v.kont);
    if (v.raute) params.emplace_back(*v.raute);
    if (v.settlement) {
      params.emplace_back(v.settlement->name);
      params.emplace_back(v.settlement->id);
    }
    if (v.street) {
      params.emplace_back(v.street->name);
      params.emplace_back(v.street->kod);
    }
    if (v.dom) params.emplace_back(*v.dom);
    // Each part of the address that is not reassigned comes from the row's current value. The
    // built address therefore joins the new parts with the kept ones.
    const std::string settlement = v.settlement ? v.settlement->name : npi.AsString();
    const std::string street = v.street ? v.street->name : uli.AsString();
    const std::string house = v.dom ? *v.dom : dom.AsString();
    params.emplace_back(cards::BuiltAddress({settlement, street, house, korp.AsString(), kv.AsString()}));
    // The id goes last, because it matches the trailing "where Id=?".
    params.emplace_back(id.AsString());
    batch.Run({text, params});
    ++updated;
  }
  batch.Commit();
  return updated;
}

ReassignOutcome ReassignMonth(sql::Query& query, const panels::Reassignment& order, data::Tables& month,
                              const std::function<void(int)>& selected) {
  static constexpr const char* kAccountsOnly[] = {"Kart"};
  ReassignOutcome out;
  const data::PeriodCode open = LoadPeriods(query, month);
  // If the order was made for a month that is no longer open, nothing is read or written.
  if (open.Text() != order.month) {
    out.month_open = false;
    return out;
  }
  LoadMonthTables(query, open, month, kAccountsOnly);
  MemTable& accounts = month.KartMemTable;
  Select(accounts, order.selection, "");
  out.selected = accounts.RecordCount();
  if (selected) selected(out.selected);
  if (out.selected == 0) return out;
  out.updated = Reassign(query.Conn(), open, accounts, order.values);
  // The kart is read again so that it holds the rows as the update stored them.
  LoadMonthTables(query, open, month, kAccountsOnly);
  return out;
}

}  // namespace tv::worker

#include "worker/edits/reassignment.h"


#include "cards/built_address.h"
#include "data/tables.h"
#include "platform/sql/batch_writer.h"
#include "worker/month/account_selection.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

// What selects an account and what its address is built from; the filter compares as the screen's
// account table does, letter case aside.
constexpr const char* kReassignmentAccountColumns = "ID, NPI, ULI, DOM, KORP, KV, RAUTE, KONT";
constexpr FilterOptions kAccountFilter{true, true};
// Past about this many accounts, one sort of the screen's month costs less than moving each row.
constexpr size_t kMirroredInOrder = 2000;

// The statement's text: the assigned columns, then the address, for one account by id.
std::string UpdateText(const data::PeriodCode& month, const panels::NewValues& v) {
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
  add("adr");
  return "update " + month.Table("kart") + " set " + set + " where Id=?";
}

}  // namespace

std::vector<WrittenAccount> Reassign(sql::Connection& connection, const data::PeriodCode& month, MemTable& accounts,
                                     const panels::NewValues& v) {
  const std::string text = UpdateText(month, v);
  auto hold = accounts.Hold();
  Field id = accounts.FieldByName("id"), npi = accounts.FieldByName("npi"), uli = accounts.FieldByName("uli"),
        dom = accounts.FieldByName("dom"), korp = accounts.FieldByName("korp"), kv = accounts.FieldByName("kv");
  sql::BatchWriter batch(connection, sql::BatchWriter::Once());
  std::vector<WrittenAccount> written;
  std::vector<Value> params;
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
    const std::string settlement = v.settlement ? v.settlement->name : npi.AsString();
    const std::string street = v.street ? v.street->name : uli.AsString();
    const std::string house = v.dom ? *v.dom : dom.AsString();
    WrittenAccount account{id.AsString(), cards::BuiltAddress({settlement, street, house, korp.AsString(), kv.AsString()})};
    params.emplace_back(account.adr);
    params.emplace_back(account.id);
    batch.Run({text, params});
    written.push_back(std::move(account));
  }
  batch.Commit();
  return written;
}

ReassignOutcome ReassignMonth(sql::Query& query, const panels::Reassignment& order,
                              const std::function<void(int)>& selected) {
  ReassignOutcome out;
  data::Tables periods;
  const data::PeriodCode open = LoadPeriods(query, periods);
  if (open.Text() != order.month) {
    out.month_open = false;
    return out;
  }
  MemTable accounts("reassigned");
  accounts.SetFilterOptions(kAccountFilter);
  {
    auto cursor = query.Open({std::string("select ") + kReassignmentAccountColumns + " from " + open.Table("kart"), {}});
    accounts.LoadFrom(*cursor);
  }
  Select(accounts, order.selection, "");
  out.selected = accounts.RecordCount();
  if (selected) selected(out.selected);
  if (out.selected == 0) return out;
  out.written = Reassign(query.Conn(), open, accounts, order.values);
  return out;
}

void MirrorReassignment(MemTable& screen, const panels::NewValues& v, const std::vector<WrittenAccount>& written) {
  auto hold = screen.Hold();
  if (!screen.Active() || screen.FieldCount() == 0) return;
  // A copy on the screen's index takes over the screen's order instead of sorting the month again, and
  // the screen takes the copy's rows back the same way; a row whose address changes moves to its place
  // in the copy as it is posted. Each move walks the order, so many accounts are written into a copy
  // without index, which the screen then sorts once.
  MemTable copy("mirror");
  if (written.size() <= kMirroredInOrder) {
    copy.SetIndexFieldNames(screen.IndexFieldNames());
    copy.SetIndexesActive(screen.IndexesActive());
  }
  copy.CopyFrom(screen);
  auto set = [&copy](const char* column, const std::string& value) { copy.FieldByName(column).Set(Value(value)); };
  for (const WrittenAccount& a : written) {
    // An account added by another workstation since the screen read the month is not there.
    if (!copy.Locate("id", {Value(a.id)})) continue;
    copy.Edit();
    if (v.kont) set("kont", *v.kont);
    if (v.raute) set("raute", *v.raute);
    if (v.settlement) {
      set("npi", v.settlement->name);
      set("np", v.settlement->id);
    }
    if (v.street) {
      set("uli", v.street->name);
      set("kod_ul", v.street->kod);
    }
    if (v.dom) set("dom", *v.dom);
    set("adr", a.adr);
    copy.Post();
  }
  screen.CopyFrom(copy);
}

}  // namespace tv::worker

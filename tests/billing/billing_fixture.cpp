/*
 * Builds the program state the billing tests run on. MakeMonthFolder creates a month's databases
 * once per build through PreparedFolder, and FolderFor copies that result once per process into a
 * temporary folder. The constructor opens a Program on the copy, loads the periods, moves to the
 * last one and sets the month's bounds, and MoveTo repeats those last steps for another month. Put
 * writes an account's rows through the program's own query, and LoadAccount or LoadMonth then read
 * them into the in-memory tables. Every table name comes from month_, so after MoveTo all writes
 * and reads go to the new month's tables.
 */
#include "billing_fixture.h"

#include <filesystem>
#include <map>

#include "data/period_code.h"
#include "setup/program_folder.h"
#include "support/prepared_folder.h"
#include "support/temp_dir.h"

namespace tv::billing::test {

namespace {

namespace fs = std::filesystem;

// A month's norms, tariffs, kinds of charge and payment codes.
void MakeMonthFolder(const std::string& month, const fs::path& folder) {
  const data::PeriodCode code = data::PeriodCode::Require(month);
  {
    dbsetup::NewProgramFolder f(folder);
    f.CreateDatabases(code);
    sql::Query q("PassTable", f.Main());
    const std::string mmyy = code.Suffix(), year = std::to_string(code.Year());
    // mm is the first two characters of the suffix, so the dated norms 3 and 5 fall on the 20th
    // and the 10th of the fixture's own month, in the day.month.year form the rows use.
    const std::string mm = mmyy.substr(0, 2);
    const std::string udob = "insert into udob" + mmyy + " (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP, DN, DK) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    q.Execute({udob, {1, "1", "1", "1", "Вода на человека", 3.5, "1", "", ""}});
    q.Execute({udob, {2, "2", "2", "2", "Стоки на счёт", 10.0, "0", "", ""}});
    q.Execute({udob, {3, "3", "1", "1", "Вода до 20-го", 3.5, "1", "", "20." + mm + "." + year}});
    // Tariff "99" is never inserted below, so norm 4 always lacks its tariff.
    q.Execute({udob, {4, "4", "2", "99", "Без тарифа", 10.0, "0", "", ""}});
    q.Execute({udob, {5, "5", "1", "1", "Вода с 10-го", 3.5, "1", "10." + mm + "." + year, ""}});
    const std::string tarif = "insert into tarif" + mmyy + " (ID, KOD, NAME, TARIF) values (?, ?, ?, ?)";
    q.Execute({tarif, {1, "1", "Вода", 40.0}});
    q.Execute({tarif, {2, "2", "Стоки", 25.5}});
    // vid_nachis and korr are not month tables, so they are cleared first and end up holding only
    // the fixture's two kinds and two payment codes.
    q.Execute({"delete from vid_nachis", {}});
    q.Execute({"insert into vid_nachis (ID, name, ei) values (1, 'Водоснабжение', 'м3')", {}});
    q.Execute({"insert into vid_nachis (ID, name, ei) values (2, 'Водоотведение', 'м3')", {}});
    q.Execute({"delete from korr", {}});
    q.Execute({"insert into korr (ID, kod, name, kvit) values (1, 'о', 'Касса', '*')", {}});
    q.Execute({"insert into korr (ID, kod, name, kvit) values (2, 'б', 'Банк', '')", {}});
    f.Finish();
  }
}

// One folder per month for the whole test process, copied from the one made for the test program's build.
fs::path FolderFor(const std::string& month) {
  // Both statics are shared by every fixture in the process, and the map returns the same folder
  // for a repeated month, so rows written by earlier tests stay in the databases.
  static tv::test::TempDir dir;
  static std::map<std::string, fs::path> made;
  if (auto it = made.find(month); it != made.end()) return it->second;
  const fs::path prepared =
      tv::test::PreparedFolder("billing: " + month, [&](const fs::path& to) { MakeMonthFolder(month, to); });
  const fs::path folder = dir.Path() / month;
  fs::copy(prepared, folder, fs::copy_options::recursive);
  // The connection file names the copy's main database, so the program opens the copy and not the
  // prepared folder.
  dbsetup::NewConnFile(folder / dbsetup::kMainDatabaseFile).Save(folder / data::ConnFile::kFileName);
  made[month] = folder;
  return folder;
}

}  // namespace

BillingFixture::BillingFixture(const std::string& month) : month_(month) {
  const fs::path folder = FolderFor(month);
  auto voice = std::make_unique<speech::RecordingVoice>();
  // The raw pointer is taken before ownership moves into the Program, and it stays valid as long
  // as program_ lives.
  voice_ = voice.get();
  program_ = std::make_unique<program::Program>(folder, std::move(voice));
  program::Program& p = *program_;
  p.db.Configure((folder / dbsetup::kMainDatabaseFile).string(), (folder / dbsetup::kMessageDatabaseFile).string(), {});
  Load(p.tables.PERIODMemTable, "select * from period order by id");
  // The period with the highest id becomes the current record.
  p.tables.PERIODMemTable.Last();
  Load(p.tables.vid_nachisMemTable, "select * from vid_nachis");
  Load(p.tables.korrMemTable, "select * from korr");
  const MonthBounds b = Bounds();
  p.g.dn = b.dn;
  p.g.dk = b.dk;
  p.g.dd = b.dd;
  // "112" is the card's focus, and tests set "f54" for a worker run.
  p.g.focus = "112";
}

BillingFixture::~BillingFixture() { program_->Close(); }

// vid_nachis and korr are left loaded because they are not month tables, and focus keeps whatever
// a test set.
void BillingFixture::MoveTo(const std::string& month) {
  month_ = month;
  program::Program& p = *program_;
  Load(p.tables.PERIODMemTable, "select * from period order by id");
  p.tables.PERIODMemTable.Last();
  const MonthBounds b = Bounds();
  p.g.dn = b.dn;
  p.g.dk = b.dk;
  p.g.dd = b.dd;
}

MonthBounds BillingFixture::Bounds() const { return MonthBounds::Of(data::PeriodCode::Require(month_)); }

std::string BillingFixture::Table(const std::string& base) const { return data::PeriodCode::Require(month_).Table(base); }

void BillingFixture::Load(MemTable& table, const std::string& statement, const std::vector<Value>& params) {
  table.SetFiltered(false);  // a run leaves the account tables filtered to its account
  auto cursor = P().db.PassTable.Open({statement, params});
  table.LoadFrom(*cursor);
}

void BillingFixture::Put(const AccountFix& a) {
  sql::Query& q = P().db.PassTable;
  // KOD is "9" followed by the id, so account "113" gets code 9113, the code the run's messages
  // quote.
  q.Execute({"insert into " + Table("kart") + " (ID, KOD, K_CHEL, VM_PRI, SOOD, SALDO) values (?, ?, ?, ?, ?, ?)",
             {a.id, "9" + a.id, a.k_chel, a.vm_pri, a.sood, a.saldo}});
  for (const ServiceFix& s : a.services)
    q.Execute({"insert into " + Table("kart_u") + " (ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I) "
               "values (?, ?, ?, ?, ?, ?, ?, ?)",
               {a.id, s.kod_ud, s.pr_nach, s.data_n, s.data_k, s.koif, s.prib, "k" + s.pr_nach + s.kod_ud}});
  for (const MeterFix& m : a.meters)
    q.Execute({"insert into " + Table("counts") + " (ID, PR_NACH, IND_COU, VM_DN, VM_DK, VM_POKN, VM_POKK, PR_COUNT) "
               "values (?, ?, ?, ?, ?, ?, ?, '1')",
               {a.id, m.pr_nach, m.ind_cou, m.vm_dn, m.vm_dk, m.vm_pokn, m.vm_pokk}});
  for (const AmountFix& s : a.saldo_rows)
    q.Execute({"insert into " + Table("saldo") + " (ID, KOL, SUMMA, PR_NACH, ID_TARIF) values (?, ?, ?, ?, '1')",
               {a.id, s.kol, s.summa, s.pr_nach}});
  for (const AmountFix& n : a.nach_rows)
    q.Execute({"insert into " + Table("nach") + " (ID, KOL, SUMMA, PR_NACH) values (?, ?, ?, ?)",
               {a.id, n.kol, n.summa, n.pr_nach}});
  for (const PaymentFix& pay : a.payments)
    q.Execute({"insert into " + Table("plat") + " (ID, SUMMA, PR_SUB, PS_TXT, RAB_M) values (?, ?, ?, ?, ?)",
               {a.id, pay.summa, pay.pr_sub, pay.ps_txt, pay.rab_m}});
}

void BillingFixture::LoadAccount(const std::string& id) {
  data::Tables& t = P().tables;
  Load(t.udobMemTable, "select * from " + Table("udob"));
  Load(t.tarifMemTable, "select * from " + Table("tarif"));
  // Norms and tariffs load whole, while the account tables load only the rows of this id.
  Load(t.KartMemTable, "select * from " + Table("kart") + " where ID=?", {id});
  Load(t.kart_uMemTable, "select * from " + Table("kart_u") + " where ID=?", {id});
  Load(t.countsMemTable, "select * from " + Table("counts") + " where ID=?", {id});
  Load(t.saldoMemTable, "select * from " + Table("saldo") + " where ID=?", {id});
  Load(t.nachMemTable, "select * from " + Table("nach") + " where ID=?", {id});
  Load(t.PlatMemTable, "select * from " + Table("plat") + " where ID=?", {id});
  // The account becomes the current record, as on an opened card.
  t.KartMemTable.First();
}

void BillingFixture::LoadMonth() {
  data::Tables& t = P().tables;
  Load(t.udobMemTable, "select * from " + Table("udob"));
  Load(t.tarifMemTable, "select * from " + Table("tarif"));
  for (auto [table, base] : {std::pair{&t.KartMemTable, "kart"}, {&t.kart_uMemTable, "kart_u"},
                             {&t.countsMemTable, "counts"}, {&t.saldoMemTable, "saldo"}, {&t.nachMemTable, "nach"},
                             {&t.PlatMemTable, "plat"}})
    Load(*table, "select * from " + Table(base));
  t.KartMemTable.First();
}

std::vector<AmountFix> BillingFixture::DbRows(const std::string& base, const std::string& id) {
  ResultSet rs = P().db.PassTable.Select(
      {"select PR_NACH, KOL, SUMMA from " + Table(base) + " where ID=? order by PR_NACH", {id}});
  std::vector<AmountFix> out;
  for (const auto& row : rs.rows)
    out.push_back({row[0].AsText(), row[1].AsNumber().value_or(0), row[2].AsNumber().value_or(0)});
  return out;
}

std::string BillingFixture::DbKartField(const std::string& id, const std::string& field) {
  ResultSet rs = P().db.PassTable.Select({"select " + field + " from " + Table("kart") + " where ID=?", {id}});
  // rows.at throws when no account has this id.
  return rs.rows.at(0).at(0).AsText();
}

double BillingFixture::DbKartSaldo(const std::string& id) {
  // std::stod throws on an empty or non-numeric SALDO text.
  return std::stod(DbKartField(id, "SALDO"));
}

}  // namespace tv::billing::test

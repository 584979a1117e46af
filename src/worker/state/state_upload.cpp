/*
 * Fills one kind of the state housing system's import template from the open month's tables.
 * FillUpload first checks that the template has every sheet the kind's blocks name. It then holds
 * and unfilters the month and identity tables and builds UploadMonthRows, whose readers fix column
 * places and whose groups tie counts and nach records to accounts. It walks the identity table and
 * builds each qualifying row's values per block in UploadRowCells; only when all of them are made
 * are they written to the blocks' sheets at each block's next_row. Empty rows then go below each
 * block, and the reference, tariff and date helpers supply the quoted values.
 */
#include "worker/state/state_upload.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "billing/row_reader.h"
#include "platform/office/office_error.h"
#include "platform/os/decimal_round.h"
#include "platform/text/text.h"
#include "worker/month/month_groups.h"

namespace tv::worker {

// Kart, counts and nach are read through UploadMonthRows, and udob and tarif through
// ReadUploadTariffs, so each column those readers ask for appears here, with ID besides.
const MonthColumns kStateUploadMonth[5] = {
    {"Kart", "ID, KOD, NAME, ADR, K_CHEL, KVI, UDOB, SALDO, SUMMA_OP, DATA_OP"},
    {"counts", "ID, IND_COU, NOM_COU, PR_COUNT, VM_DK, VM_POKN, VM_POKK, VM_NOMER, VM_AM_PLOM, DATA_POKK"},
    {"nach", "ID, KOL, SUMMA"},
    {"udob", "KOD, PR_NACH, ID_TARF"},
    {"tarif", "KOD, TARIF"},
};

namespace {

using billing::RowReader;

constexpr const char* kColdWater = "Холодная вода";
constexpr const char* kNo = "нет";
// The test runs on the sum rounded to cents: 4999.996 rounds to 5000.00 and is not quoted, so the
// document shows 0 paid and no payment date.
constexpr double kLargePayment = 5000;  // a last payment from this sum on is not quoted on the document

std::string UploadTrimmed(std::string_view s) { return std::string(text::Trim(s)); }

// Readings and counts are kept as text: written as numbers when they are numbers, as the template's
// numeric columns expect, else as they stand.
Value UploadNumberOrText(const std::string& s) {
  // Blank-only text becomes Null, and a number is parsed from the trimmed text, but text that is
  // no number is returned as given, untrimmed.
  const std::string trimmed = UploadTrimmed(s);
  if (trimmed.empty()) return Value::Null();
  if (const std::optional<double> x = ParseDecimal(trimmed)) return Value(*x);
  return Value(s);
}

// Only the empty string becomes Null; unlike UploadNumberOrText, blanks are kept, so a blank-only
// value is written as text.
Value UploadText(const std::string& s) { return s.empty() ? Value::Null() : Value(s); }

// Sums go out as text with two decimals; the writing loop in FillUpload assigns again those that
// hold the decimal separator.
std::string UploadMoney(double x) { return os::FormatFloat("0.00", x); }

// One identity row's values for each block of its kind, kept apart until the whole row is made.
struct UploadRowCells {
  // Index b belongs to the b-th block of UploadBlocks for the kind, so the row order each case
  // sets must follow the block order; an empty row also leaves that block's next_row where it was.
  std::vector<std::vector<Value>> rows;  // by block; an empty one adds no row to its block
};

// Where a kind's sheet takes its values: from a fixed first row and column 1, so many columns wide, with
// so many rows written empty below the data.
struct UploadBlock {
  // sheet is the 1-based worksheet number and columns the width of every row written; FillUpload
  // rejects the template when a sheet number exceeds its worksheet count.
  int sheet, first_row, columns, empty_rows;
  // Set to first_row before the walk and advanced by one for each row written to the block.
  int next_row = 0;
};

std::vector<UploadBlock> UploadBlocks(UploadKind kind) {
  // Each case's block order must match the order in which FillUpload's matching case puts its
  // rows, and each block's columns must equal the width passed to UploadRow there. Accounts write
  // holder, premises and contract to sheets 1 to 3; payment documents write head, service,
  // reading, meter service and payee, the last on sheet 9 from row 2 with no empty rows.
  switch (kind) {
    case UploadKind::kReadings:
      return {{1, 2, 9, 2}};
    case UploadKind::kMeters:
      return {{1, 2, 33, 2}};
    case UploadKind::kAccounts:
      return {{1, 3, 21, 1}, {2, 3, 5, 1}, {3, 3, 9, 1}};
    case UploadKind::kPaymentDocuments:
      return {{1, 4, 23, 1}, {2, 4, 37, 1}, {3, 3, 4, 1}, {4, 3, 3, 1}, {9, 2, 8, 0}};
  }
  return {};
}

// The month's tables as the rows read them: columns found once, records grouped by account once.
struct UploadMonthRows {
  RowReader kart, meters;
  // Account index a of the groups is read as Kart record a + 1 throughout FillUpload.
  MonthGroups groups;
  // Read once when the struct is built, with ReadUploadTariffs taking its own holds on udob and
  // tarif.
  UploadTariffs tariffs;
  RowReader charges;

  // Members are built in declaration order, which the initializer list follows; the column lists
  // fix the indexes that upload_kart and upload_meter name.
  explicit UploadMonthRows(data::Tables& m)
      : kart(m.KartMemTable, {"kod", "adr", "name", "k_chel", "kvi", "udob", "saldo", "summa_op", "data_op"}),
        meters(m.countsMemTable, {"ind_cou", "nom_cou", "pr_count", "vm_dk", "vm_pokn", "vm_pokk", "vm_nomer",
                                  "vm_am_plom", "data_pokk"}),
        groups(m, {"counts", "nach"}),
        tariffs(ReadUploadTariffs(m.udobMemTable, m.tarifMemTable)),
        charges(m.nachMemTable, {"kol", "summa"}) {}
};

// The places of the columns in the readers above.
namespace upload_kart {
// Must follow the kart reader's column list entry by entry: moving a name in either shifts every
// later index.
enum Column { kKod, kAdr, kName, kKChel, kKvi, kUdob, kSaldo, kSummaOp, kDataOp };
}  // namespace upload_kart
namespace upload_meter {
// Must follow the meters reader's column list in the same way.
enum Column { kIndCou, kNomCou, kPrCount, kVmDk, kVmPokn, kVmPokk, kVmNomer, kVmAmPlom, kDataPokk };
}  // namespace upload_meter

struct UploadIdentity {
  // Trimmed values of one identity row: els and fias decide whether the row qualifies, fias also
  // fills the premises row, and un1 and un2 go to the meters kind.
  std::string els, fias, un1, un2;
};

// Values are default-constructed, so the columns a kind never sets are written as such.
std::vector<Value> UploadRow(int columns) { return std::vector<Value>(static_cast<size_t>(columns)); }
// column is 1-based and must lie between 1 and the row's width.
void UploadSet(std::vector<Value>& row, int column, Value v) { row[static_cast<size_t>(column - 1)] = std::move(v); }

// Only the key is trimmed here, and ReadUploadReferences trims the stored ids, so " 7" finds "7";
// a missing key gives the empty string, which UploadText turns into Null.
std::string UploadLookup(const std::unordered_map<std::string, std::string>& book, const std::string& key) {
  const auto found = book.find(UploadTrimmed(key));
  return found == book.end() ? std::string() : found->second;
}

// Surname up to the first blank, first name up to the second, the rest the patronymic: a name of one
// word is all patronymic, of two words the second is.
void UploadSplitName(const std::string& name, std::string& surname, std::string& first, std::string& patronymic) {
  surname.clear();
  first.clear();
  // Splits on single blanks only: "A B C D" gives A, B and "C D", while "A  B" with two blanks
  // gives surname A, an empty first name and patronymic B.
  const size_t a = name.find(' ');
  if (a == std::string::npos) {
    patronymic = name;
    return;
  }
  surname = name.substr(0, a);
  const std::string rest = name.substr(a + 1);
  const size_t b = rest.find(' ');
  if (b == std::string::npos) {
    patronymic = rest;
    return;
  }
  first = rest.substr(0, b);
  patronymic = rest.substr(b + 1);
}

// 3 gives "03" and 12 gives "12".
std::string UploadTwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

UploadReferences ReadUploadReferences(sql::Query& q) {
  UploadReferences refs;
  for (const auto& row : q.Select({"select ID, prib from pribuch", {}}).rows)
    refs.meter_kinds.try_emplace(UploadTrimmed(row[0].AsText()), row[1].AsText());
  for (const auto& row : q.Select({"select ID, name from model_pribor", {}}).rows)
    refs.meter_models.try_emplace(UploadTrimmed(row[0].AsText()), row[1].AsText());
  // The select's column order fixes the indexes read below. Only the first row of last is used;
  // with no rows every requisite stays empty and is later written as Null.
  const ResultSet last = q.Select({"select ogrn, kpp, usl, iddog, datadog, bik, rc from last", {}});
  if (!last.rows.empty()) {
    const auto& r = last.rows[0];
    refs.ogrn = r[0].AsText();
    refs.kpp = r[1].AsText();
    refs.usl = r[2].AsText();
    refs.iddog = r[3].AsText();
    refs.datadog = r[4].AsText();
    refs.bik = r[5].AsText();
    refs.rc = r[6].AsText();
  }
  return refs;
}

UploadTariffs ReadUploadTariffs(MemTable& norms, MemTable& tariffs) {
  UploadTariffs out;
  {
    // Each table is held only while its reader walks it; records are numbered from 1.
    auto hold = norms.Hold();
    const RowReader r(norms, {"kod", "pr_nach", "id_tarf"});
    // The first record of a kod wins; the key is taken as the reader gives it, without trimming.
    for (int rec = 1; rec <= r.Count(); ++rec)
      out.norms.try_emplace(r.Text(rec, 0), UploadTariffs::Norm{r.Text(rec, 1), r.Text(rec, 2)});
  }
  {
    auto hold = tariffs.Hold();
    const RowReader r(tariffs, {"kod", "tarif"});
    for (int rec = 1; rec <= r.Count(); ++rec) out.prices.try_emplace(r.Text(rec, 0), r.Number(rec, 1));
  }
  return out;
}

double UploadTariffSum(std::string_view tokens, const UploadTariffs& tariffs) {
  // Each token is read up to its 'd': the head up to 'r' names the pair, and the text between 'u'
  // and the closing 'd' is the norm code. With "t1ru5dt2ru7d", norm 5 of kind A priced 10 and norm
  // 7 also of kind A priced 20, the first pair adds 10 and the second is skipped because kind A is
  // already counted, giving 10.
  double sum = 0;
  std::unordered_set<std::string> pairs_counted;  // "t" + kind + "r" of each pair counted
  std::unordered_set<std::string> kinds_counted;
  std::string_view rest = tokens;
  // rest holds a 'u' inside the loop, so front() works on a non-empty view; text after the last
  // 'u' is never read.
  while (rest.find('u') != std::string_view::npos) {
    // A 'u' at the start means the walk is inside a token's tail, so it skips to the next 't' and
    // ends when there is none.
    if (rest.front() == 'u') {
      const size_t t = rest.find('t');
      if (t == std::string_view::npos) break;
      rest.remove_prefix(t);
    }
    const size_t d = rest.find('d');
    if (d == std::string_view::npos) break;  // a token cut short ends the string
    const std::string_view pair = rest.substr(0, d + 1);
    rest.remove_prefix(d + 1);
    const size_t r = pair.find('r');
    const size_t u = pair.find('u');
    if (r == std::string_view::npos || u == std::string_view::npos || u > d) continue;
    const std::string head(pair.substr(0, r + 1));
    // A head is marked only once its pair adds a price, so a pair that failed a lookup does not
    // block a later pair with the same head.
    if (pairs_counted.contains(head)) continue;
    // size - u - 2 drops the 'u' and the closing 'd': for "t1ru5d" the code is "5".
    const auto norm = tariffs.norms.find(std::string(pair.substr(u + 1, pair.size() - u - 2)));
    if (norm == tariffs.norms.end()) continue;
    const auto price = tariffs.prices.find(norm->second.tariff);
    if (price == tariffs.prices.end() || kinds_counted.contains(norm->second.kind)) continue;
    sum += price->second;
    pairs_counted.insert(head);
    kinds_counted.insert(norm->second.kind);
  }
  return sum;
}

std::string VerifiedOn(std::string_view due) {
  const std::optional<std::chrono::year_month_day> date = os::ParseShortDate(due);
  // The throw is caught in FillUpload, which lists the row as failed instead of writing it.
  if (!date) throw std::runtime_error("срок поверки \"" + std::string(due) + "\" не дата");
  // Subtracting years keeps the day and month, so 29 February can land on an invalid date; it is
  // then moved to the month's last day, 28 February.
  std::chrono::year_month_day back = *date - std::chrono::years(6);
  if (!back.ok()) back = back.year() / back.month() / std::chrono::last;
  return os::FormatShortDate(back);
}

UploadResult FillUpload(office::Workbook& book, UploadKind kind, data::Tables& month, const data::PeriodCode& open,
                        MemTable& fias, const UploadReferences& refs, const std::function<os::DateTime()>& now) {
  std::vector<UploadBlock> blocks = UploadBlocks(kind);
  // All sheet checks run before anything is written, so a template that is short of sheets is
  // rejected untouched.
  for (const UploadBlock& b : blocks)
    if (b.sheet > book.WorksheetCount())
      throw office::OfficeError("В шаблоне нет листа " + std::to_string(b.sheet) + ": листов " +
                                std::to_string(book.WorksheetCount()));
  // next_row starts at 0, so every block is set to its first_row here.
  for (UploadBlock& b : blocks) b.next_row = b.first_row;

  // Every table read is held for the whole fill, because holds lives until the function returns,
  // and unfiltered, so the readers and groups see all records.
  MemTable* const tables[] = {&month.KartMemTable, &month.countsMemTable, &month.nachMemTable,
                              &month.udobMemTable, &month.tarifMemTable,  &fias};
  std::vector<MemTable::Holder> holds;
  for (MemTable* t : tables) {
    holds.push_back(t->Hold());
    t->SetFiltered(false);
  }
  // Built only after the filters are off, because its tariffs and groups are read when it is made.
  UploadMonthRows c(month);

  UploadResult out;

  // Accounts by number, the first of a number wins.
  std::unordered_map<std::string, size_t> accounts;
  // Maps each account number to its group index; with duplicate numbers the first account wins for
  // every identity row naming that number.
  for (size_t a = 0; a < c.groups.AccountCount(); ++a)
    accounts.try_emplace(UploadTrimmed(c.kart.Text(static_cast<int>(a) + 1, upload_kart::kKod)), a);

  // Month 3 gives "03." followed by the year; it fills the head row's period column.
  const std::string month_text = UploadTwoDigits(open.Month()) + "." + std::to_string(open.Year());
  const RowReader ids(fias, {"id", "els", "fias", "un1", "un2"});
  // n is the serial of the next row written: skipped and failed identity rows do not advance it,
  // so serials stay gapless.
  int n = 1;
  for (int f = 1; f <= ids.Count(); ++f) {
    const UploadIdentity id{UploadTrimmed(ids.Text(f, 1)), UploadTrimmed(ids.Text(f, 2)), UploadTrimmed(ids.Text(f, 3)),
                            UploadTrimmed(ids.Text(f, 4))};
    // Rows without els are skipped for every kind; readings and payment documents also need fias.
    if (id.els.empty()) continue;
    if ((kind == UploadKind::kReadings || kind == UploadKind::kPaymentDocuments) && id.fias.empty()) continue;
    const auto found = accounts.find(UploadTrimmed(ids.Text(f, 0)));
    // Identity rows whose account number is not in the month are left out.
    if (found == accounts.end()) continue;
    const size_t a = found->second;
    const int k = static_cast<int>(a) + 1;
    const std::span<const int> counts = c.groups.Rows("counts", a);
    // Records are numbered from 1, so 0 means the account has no meter.
    int meter = counts.empty() ? 0 : counts.front();
    // Readings go to the system under its own meter number, which the download gives to the meter an
    // export row names, not always to the account's first: the first meter that has one is read.
    if (kind == UploadKind::kReadings) {
      meter = 0;
      for (int rec : counts)
        if (!UploadTrimmed(c.meters.Text(rec, upload_meter::kVmAmPlom)).empty()) {
          meter = rec;
          break;
        }
    }
    // Readings and meter information need a meter; accounts and payment documents go on without
    // one, and a payment document then writes a norm service and no meter rows.
    if ((kind == UploadKind::kReadings || kind == UploadKind::kMeters) && meter == 0) continue;

    const std::string kod = UploadTrimmed(c.kart.Text(k, upload_kart::kKod));
    UploadRowCells cells;
    // Any std::exception while the values are made, such as one from VerifiedOn, drops the whole
    // identity row from every sheet, and the next row takes its serial.
    try {
      switch (kind) {
        case UploadKind::kReadings: {
          auto row = UploadRow(9);
          UploadSet(row, 1, UploadText(c.kart.Text(k, upload_kart::kAdr)));
          // Non-empty after trimming, by the meter choice above.
          UploadSet(row, 2, c.meters.Text(meter, upload_meter::kVmAmPlom));
          UploadSet(row, 3, kColdWater);
          UploadSet(row, 5, UploadNumberOrText(c.meters.Text(meter, upload_meter::kVmPokk)));
          UploadSet(row, 8, UploadText(c.meters.Text(meter, upload_meter::kDataPokk)));
          UploadSet(row, 9, kNo);
          cells.rows = {std::move(row)};
          break;
        }
        case UploadKind::kMeters: {
          auto row = UploadRow(33);
          const std::string number = c.meters.Text(meter, upload_meter::kVmNomer);
          // A blank meter number falls back to the account code.
          UploadSet(row, 2, UploadText(UploadTrimmed(number).empty() ? kod : number));
          UploadSet(row, 3, "Индивидуальный");
          UploadSet(row, 4, UploadText(UploadLookup(refs.meter_kinds, c.meters.Text(meter, upload_meter::kPrCount))));
          UploadSet(row, 5, UploadText(UploadLookup(refs.meter_models, c.meters.Text(meter, upload_meter::kNomCou))));
          UploadSet(row, 6, UploadText(c.kart.Text(k, upload_kart::kAdr)));
          // UN1 is written only when there is no UN2, so at most one of columns 7 and 8 is filled.
          if (id.un2.empty() && !id.un1.empty()) UploadSet(row, 7, id.un1);
          if (!id.un2.empty()) UploadSet(row, 8, id.un2);
          UploadSet(row, 10, id.els);
          UploadSet(row, 11, kNo);
          UploadSet(row, 13, kNo);
          UploadSet(row, 16, kColdWater);
          UploadSet(row, 17, "Кубический метр");
          UploadSet(row, 18, "Однотарифный");
          UploadSet(row, 19, UploadNumberOrText(c.meters.Text(meter, upload_meter::kVmPokk)));
          const std::string verified = VerifiedOn(c.meters.Text(meter, upload_meter::kVmDk));
          for (int col : {23, 24, 25, 26}) UploadSet(row, col, verified);
          UploadSet(row, 27, "6 лет");
          for (int col : {28, 30, 32}) UploadSet(row, col, kNo);
          if (const std::string seal = UploadTrimmed(c.meters.Text(meter, upload_meter::kVmAmPlom)); !seal.empty())
            UploadSet(row, 33, seal);
          cells.rows = {std::move(row)};
          break;
        }
        case UploadKind::kAccounts: {
          // The serial ties the holder, premises and contract rows together across sheets 1 to 3.
          const std::string serial = std::to_string(n);
          auto holder = UploadRow(21);
          UploadSet(holder, 1, serial);
          UploadSet(holder, 2, kod);
          UploadSet(holder, 3, id.els);
          UploadSet(holder, 4, "ЛС РСО");
          UploadSet(holder, 5, "Нет");
          UploadSet(holder, 6, "Нет");
          std::string surname, first, patronymic;
          UploadSplitName(c.kart.Text(k, upload_kart::kName), surname, first, patronymic);
          UploadSet(holder, 7, UploadText(surname));
          UploadSet(holder, 8, UploadText(first));
          UploadSet(holder, 9, UploadText(patronymic));
          UploadSet(holder, 21, UploadNumberOrText(c.kart.Text(k, upload_kart::kKChel)));
          auto premises = UploadRow(5);
          UploadSet(premises, 1, serial);
          UploadSet(premises, 2, UploadText(c.kart.Text(k, upload_kart::kAdr)));
          UploadSet(premises, 3, UploadText(id.fias));
          // The premises number is rounded to a whole number; 0 leaves both the premises kind and
          // the number empty.
          if (const double flat = os::Round(c.kart.Number(k, upload_kart::kKvi), 0); flat != 0) {
            UploadSet(premises, 4, "Жилое помещение");
            UploadSet(premises, 5, flat);
          }
          auto contract = UploadRow(9);
          UploadSet(contract, 1, serial);
          UploadSet(contract, 2, "Договор ресурсоснабжения (ЛС РСО или ЛС РЦ)");
          UploadSet(contract, 3, UploadText(refs.iddog));
          UploadSet(contract, 9, UploadText(refs.datadog));
          cells.rows = {std::move(holder), std::move(premises), std::move(contract)};
          break;
        }
        case UploadKind::kPaymentDocuments: {
          // now() is called once per row; the same doc id ties this row's records on all five
          // sheets.
          const std::string doc = "D" + kod + os::FormatDateTime("sszzzddmmyyyy", now());
          double kol = 0, summa = 0;
          for (int rec : c.groups.Rows("nach", a)) {
            kol += c.charges.Number(rec, 0);
            summa += c.charges.Number(rec, 1);
          }
          const double saldo = c.kart.Number(k, upload_kart::kSaldo);
          const double paid = c.kart.Number(k, upload_kart::kSummaOp);
          // quoted decides both the paid sum, which is 0 when not quoted, and whether the payment
          // date is written.
          const bool quoted = os::Round(paid, 2) < kLargePayment;
          auto head = UploadRow(23);
          UploadSet(head, 1, id.els);
          UploadSet(head, 2, "Текущий");
          UploadSet(head, 3, doc);
          UploadSet(head, 4, month_text);
          UploadSet(head, 9, UploadMoney(summa));
          UploadSet(head, 10, UploadMoney(quoted ? paid : 0));
          if (quoted) UploadSet(head, 12, UploadText(c.kart.Text(k, upload_kart::kDataOp)));
          UploadSet(head, 14, UploadMoney(saldo));
          UploadSet(head, 22, UploadText(refs.ogrn));
          UploadSet(head, 23, UploadText(refs.kpp));
          auto service = UploadRow(37);
          UploadSet(service, 1, doc);
          UploadSet(service, 2, UploadText(refs.usl));
          // meter is the account's first counts record here, or 0 when it has none.
          UploadSet(service, 4, meter ? "Прибор учета" : "Норматив");
          UploadSet(service, 5, os::FormatFloat("0", kol));
          UploadSet(service, 8, UploadMoney(UploadTariffSum(c.kart.Text(k, upload_kart::kUdob), c.tariffs)));
          UploadSet(service, 9, UploadMoney(summa));
          UploadSet(service, 15, UploadMoney(summa));
          // A saldo of 150 and summa of 100 write 50 with two decimals; the payee row repeats it.
          UploadSet(service, 16, UploadMoney(saldo - summa));
          UploadSet(service, 21, UploadMoney(saldo));
          UploadSet(service, 35, UploadText(refs.ogrn));
          UploadSet(service, 36, UploadText(refs.kpp));
          UploadSet(service, 37, n);
          std::vector<Value> reading, meter_service;
          // Without a meter both rows stay empty, so sheets 3 and 4 get no row for this document.
          if (meter) {
            const std::string name =
                c.meters.Text(meter, upload_meter::kIndCou) + c.meters.Text(meter, upload_meter::kVmNomer);
            reading = UploadRow(4);
            UploadSet(reading, 1, doc);
            UploadSet(reading, 2, UploadText(name));
            UploadSet(reading, 3, UploadNumberOrText(c.meters.Text(meter, upload_meter::kVmPokn)));
            UploadSet(reading, 4, "м[3*]");
            meter_service = UploadRow(3);
            UploadSet(meter_service, 1, doc);
            UploadSet(meter_service, 2, UploadText(name));
            UploadSet(meter_service, 3, UploadText(refs.usl));
          }
          auto payee = UploadRow(8);
          UploadSet(payee, 1, doc);
          UploadSet(payee, 2, n);
          UploadSet(payee, 3, UploadText(refs.bik));
          UploadSet(payee, 4, UploadText(refs.rc));
          UploadSet(payee, 5, kod);
          UploadSet(payee, 6, UploadMoney(summa));
          UploadSet(payee, 7, UploadMoney(saldo - summa));
          UploadSet(payee, 8, UploadMoney(saldo));
          cells.rows = {std::move(head), std::move(service), std::move(reading), std::move(meter_service),
                        std::move(payee)};
          break;
        }
      }
    } catch (const std::exception& e) {
      out.failed.push_back("Строка " + std::to_string(n) + ", лицевой счет " + kod + ": " + e.what());
      continue;
    }
    // cells.rows has one entry per block, in block order.
    for (size_t b = 0; b < cells.rows.size(); ++b) {
      if (cells.rows[b].empty()) continue;
      UploadBlock& block = blocks[b];
      std::vector<std::vector<Value>> one;
      one.push_back(std::move(cells.rows[b]));
      office::Worksheet& sheet = book.Worksheets(block.sheet);
      // The range spans the block's columns, which equal the row's width, so each row is written
      // in one call.
      sheet.Range(block.next_row, 1, block.next_row, block.columns).Value(one);
      // The sums are the upload's only texts with a decimal comma: stored as the numbers they show.
      for (size_t col = 0; col < one.front().size(); ++col)
        if (const Value& v = one.front()[col]; v.IsText() && v.Text().find(os::kDecimalSeparator) != std::string::npos)
          sheet.Cells(block.next_row, static_cast<int>(col) + 1) = v.Text();
      // Advanced only for rows actually written.
      ++block.next_row;
    }
    ++n;
  }
  // Below each block's last written row, empty_rows rows across its width are set to Null; the
  // payee block has none.
  for (const UploadBlock& b : blocks)
    if (b.empty_rows > 0)
      book.Worksheets(b.sheet).Range(b.next_row, 1, b.next_row + b.empty_rows - 1, b.columns) = Value::Null();
  // n started at 1, so this is the count of rows written.
  out.written = n - 1;
  return out;
}

}  // namespace tv::worker

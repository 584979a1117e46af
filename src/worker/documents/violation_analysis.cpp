/*
 * Builds the neighbour comparison and writes from it two sheets: the violation analysis and the
 * controllers' tasks. ReadViolationRows copies the selected accounts and their services and
 * meters, along with the charge kinds and norms, into plain rows. NeighbourTokens groups those
 * accounts by street and by house or flat, then lists the tokens each group is expected to hold.
 * Missing and ViolationGrounds turn an account's gaps into lines of text. Each sheet has one
 * writing function that goes through SheetWriter; with a null sheet it only advances rows, so
 * LastViolationRow and LastTaskRow run the same loop as the fills and return the row the fill
 * would end on.
 */
#include "worker/documents/violation_analysis.h"

#include <algorithm>
#include <chrono>

#include "platform/office/text_fit.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "panels/selection_filter.h"
#include "worker/documents/document_frame.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

namespace chr = std::chrono;

// Passed to Borders to rule a single line under the full-name caption of the tasks.
constexpr int kBottomEdge = 4;
// Points per text line in the violation list; each row's height is this times the lines it holds.
constexpr double kViolationLineHeight = 15;
// The tasks' body font and the font of each account's heading lines, points.
constexpr double kTaskFont = 10, kTaskHeadFont = 12;
// The tasks template's row height: one line of the body font.
constexpr double kTaskLineHeight = 15;
// An account whose parsed residents number is below this gets the ground asking to check its
// residents.
constexpr int kFewestResidents = 3;
// Above this balance, rounded to cents, the tasks print the debt acknowledgement line.
constexpr double kDebtAcknowledged = 3000;
// kMonths is the number of values read from the history; kOlderMonths is how many leading values
// LastSix skips.
constexpr int kMonths = 12, kOlderMonths = 6;
// Used in place of an empty history: twelve zeros, each followed by a comma, so the history parses
// and splits like a stored one.
constexpr const char* kNoHistory = "0,0,0,0,0,0,0,0,0,0,0,0,";
// The violation list's rows start under the template's captions, the tasks under the title.
constexpr int kViolationFirstRow = 5, kTaskFirstRow = 3;
// The rightmost column that the two sheets' full-width rows merge and frame.
constexpr int kViolationLastColumn = 8, kTaskLastColumn = 9;
// The template's widths of the holder's and the address's columns and of the current data (F:G), in
// characters (a line holds a little less than its width).
constexpr size_t kNameWidth = 30, kAddressWidth = 36, kCurrentWidth = 28;

// Trimmed text, for values compared exactly (ids, codes, tip, counts); holder names and addresses
// are read untrimmed.
std::string Text(Field f) { return std::string(text::Trim(f.AsString())); }

// "dd.mm.yyyyг." of the month's first day.
std::string TitleDate(const data::PeriodCode& month) {
  // Day 1 of the month's year and month.
  const chr::year_month_day dn{chr::year{month.Year()}, chr::month{static_cast<unsigned>(month.Month())}, chr::day{1}};
  return os::FormatDateTime("dd.mm.yyyyг.", dn);
}

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so "Дом", which is 6
// bytes, counts as 3.
size_t Characters(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Lines a text takes in a wrapped column of `width` characters: its own lines, each broken between words
// as the words fill it (a word longer than the line takes lines of its own).
int WrappedLines(std::string_view s, size_t width) {
  int lines = 0;
  // Runs at least once, so an empty text is one line, and a trailing line feed adds one more empty
  // line.
  for (size_t start = 0; start <= s.size();) {
    const size_t end = std::min(s.find('\n', start), s.size());
    size_t used = 0;
    int here = 1;
    for (size_t w = start; w < end;) {
      const size_t stop = std::min(s.find(' ', w), end);
      const size_t word = Characters(s.substr(w, stop - w));
      // A word that does not fit after the words already on the line starts a new one; the first
      // word on a line never triggers this.
      if (used > 0 && used + 1 + word > width) ++here, used = 0;
      // A space is counted only between words; two spaces in a row make an empty word that still
      // takes a space.
      used += (used > 0 ? 1 : 0) + word;
      while (used > width) ++here, used -= width;
      // Moves past the space; when stop is the line's end this leaves the inner loop.
      w = stop + 1;
    }
    lines += here;
    // Skips the line feed; after the last line, start goes past the size and the loop ends.
    start = end + 1;
  }
  return std::max(lines, 1);
}

// Plain substring search in the account's token string; the end letters of a token keep "t1r" from
// matching inside "t11r".
bool Holds(const std::string& udob, const std::string& token) { return udob.find(token) != std::string::npos; }

// Tokens wrap an id between one leading and one trailing letter; TokenName strips both letters and
// reads the leading one to tell kinds from norms.
std::string KindToken(const ViolationRows::Kind& k) { return "t" + k.id + "r"; }
std::string NormToken(const ViolationRows::Norm& n) { return "u" + n.kod + "d"; }

// The tokens a group of neighbours has: every service one of them has, then the best amenities by norm
// (per account, then per resident, for houses; per resident only for flats).
std::vector<std::string> ExpectedOf(const ViolationRows& rows, const std::vector<const ViolationRows::Account*>& group, bool flats) {
  // True when at least one account of the group holds the token.
  auto anyone_has = [&](const std::string& token) {
    return std::any_of(group.begin(), group.end(), [&](const ViolationRows::Account* a) { return Holds(a->udob, token); });
  };
  std::vector<std::string> tokens;
  for (const ViolationRows::Kind& k : rows.kinds)
    if (anyone_has(KindToken(k))) tokens.push_back(KindToken(k));
  const ViolationRows::Norm *per_resident = nullptr, *per_account = nullptr;
  for (const ViolationRows::Norm& n : rows.norms) {
    // Skips norms of 1 or less (unreadable norms read as 0), any tip but "1" for flats, and norms
    // no neighbour holds.
    if (n.norm <= 1 || (flats && n.tip != "1") || !anyone_has(NormToken(n))) continue;
    // Tip "1" competes for the per-resident slot and every other tip for the per-account slot, but
    // only tip "0" can win the latter.
    const ViolationRows::Norm*& best = n.tip == "1" ? per_resident : per_account;
    // Strictly greater, so of equal norms the first in table order stays; held norms of 2 and 3,
    // both tip "0", leave the 3.
    if ((n.tip == "1" || n.tip == "0") && (!best || n.norm > best->norm)) best = &n;
  }
  // Houses get their per-account best before their per-resident best; flats get only the
  // per-resident one.
  if (!flats && per_account) tokens.push_back(NormToken(*per_account));
  if (per_resident) tokens.push_back(NormToken(*per_resident));
  return tokens;
}

// Street code plus a separator byte and a kind word, so a street's houses and flats form two
// groups.
std::string GroupKey(const ViolationRows::Account& a) { return a.kod_ul + (a.flat ? "\x1f" "flat" : "\x1f" "house"); }

// The history's twelve monthly quantities; a missing or unreadable value counts as 0.
std::vector<double> MonthlyValues(const std::string& graf) {
  std::vector<double> values;
  size_t start = 0;
  // Always exactly twelve values, whatever the string holds.
  for (int i = 0; i < kMonths; ++i) {
    const size_t comma = graf.find(',', start);
    const std::string_view value =
        start < graf.size() ? std::string_view(graf).substr(start, comma == std::string::npos ? std::string::npos : comma - start)
                            : std::string_view();
    values.push_back(ParseDecimal(text::Trim(value)).value_or(0));
    // Once the commas run out, start sits at the end and the remaining values read as empty, so 0;
    // "5,7" gives 5, 7 and ten zeros.
    start = comma == std::string::npos ? graf.size() : comma + 1;
  }
  return values;
}

// Returns what follows the sixth comma, or empty when there are fewer; "1,2,3,4,5,6,7,8" gives
// "7,8".
std::string LastSix(const std::string& graf) {
  size_t pos = 0;
  for (int i = 0; i < kOlderMonths; ++i) {
    pos = graf.find(',', pos);
    if (pos == std::string::npos) return {};
    ++pos;
  }
  return graf.substr(pos);
}

// The consumption falls over the year, or nothing was consumed in the last six months.
bool SuspectedConsumption(const std::string& stored) {
  const std::string graf = stored.empty() ? kNoHistory : stored;
  const std::vector<double> m = MonthlyValues(graf);
  // While each neighbouring pair of months has a positive mean, the added half-differences
  // telescope to half of last minus first: 10 then 4 gives s = -3, a suspected fall.
  double s = 0, previous = m[0];
  for (int k = 1; k < kMonths; ++k) {
    const double d = (m[k] - previous) / 2;
    s += m[k] - d > 0 ? d : -d;
    previous = m[k];
  }
  // The six-month check compares text exactly, so a stored history's spacing or number format
  // decides the match.
  return s < 0 || LastSix(graf) == kNothingForSixMonths;
}

// Unreadable residents count as 0, which also falls below kFewestResidents.
double Residents(const std::string& k_chel) { return ParseDecimal(text::Trim(k_chel)).value_or(0); }

// Writes into a sheet, or only moves along its rows when there is none: the fill's dry run counts the rows
// a document will take before its template is opened.
class SheetWriter {
 public:
  explicit SheetWriter(office::Worksheet* sheet) : sheet_(sheet) {}
  // With no sheet nothing is written, but the caller still moves its rows, so the dry run and the
  // fill end on the same row.
  void Put(int row, int first, int last, int align, const std::string& value) {
    if (!sheet_) return;
    // Merges only spans wider than one column.
    if (last > first) sheet_->Range(row, first, row, last).MergeCells(true);
    office::Range cell = sheet_->Cells(row, first);
    cell.HorizontalAlignment(align);
    // An empty value sets merge and alignment only, leaving the cell for the controller to fill
    // in.
    if (!value.empty()) cell = value;
  }
  // The row's block from first to last wrapped between words and grown to its text in that font.
  void Fit(int row, int first, int last, double font) {
    if (sheet_) office::FitWrappedText(*sheet_, sheet_->Range(row, first, row, last), font);
  }
  // A value from the database in a row that others share: one longer than its cell wraps there and its
  // row grows to it.
  void PutFitted(int row, int first, int last, int align, const std::string& value) {
    // Lines are counted from the value's own line feeds; the row is fitted only when the sheet's
    // wrapping at the body font needs more, so values that fit keep the template's height.
    Put(row, first, last, align, value);
    if (!sheet_) return;
    const int lines = 1 + static_cast<int>(std::count(value.begin(), value.end(), '\n'));
    if (office::WrappedLines(value, sheet_->Range(row, first, row, last).Width(), kTaskFont) > lines)
      Fit(row, first, last, kTaskFont);
  }
  // The rows from first to last that a value made taller than a line read from their tops, so that the
  // captions and values beside it stand level with its first line.
  void Level(int first, int last) {
    // Used for one meter row as well as for whole blocks of pairs.
    if (!sheet_) return;
    for (int row = first; row <= last; ++row)
      if (sheet_->RowHeight(row) > kTaskLineHeight)
        sheet_->Range(row, 1, row, kTaskLastColumn).VerticalAlignment(kVerticalTop);
  }
  // Reaches the sheet directly; callers use it only inside an `if (out)`, since the sheet is null
  // in the dry run.
  office::Worksheet* operator->() { return sheet_; }
  explicit operator bool() const { return sheet_ != nullptr; }

 private:
  office::Worksheet* sheet_;
};

// setup is null in the dry run and is read only where out is set.
int ViolationRowsOf(SheetWriter out, const ViolationRows& rows, const NeighbourTokens& expected, const ViolationSetup* setup) {
  if (out) {
    out->Cells(1, 1) = "Анализ нарушений " + TitleDate(setup->month);
    // The caption over the current data spans rows 3 to 4 of columns F to G; rows 3 to 4 then
    // repeat on each printed page.
    out->Range(3, 6, 4, 7).MergeCells(true);
    out->Cells(3, 6).WrapText(true).HorizontalAlignment(kCentre) = "Текущие данные";
    out->PrintTitleRows("$3:$4");
  }
  // Rows used below the first one: each account with grounds takes two, its data row and its
  // grounds row.
  int j = 0;
  for (const ViolationRows::Account& a : rows.accounts) {
    const std::vector<std::string> grounds = ViolationGrounds(rows, a, expected.Missing(a));
    // Accounts without grounds take no rows at all.
    if (grounds.empty()) continue;
    int r = j + kViolationFirstRow;
    if (out) {
      // Written as text so the account number is kept as typed.
      out->Cells(r, 1).SetText(a.kod);
      out->Cells(r, 2) = a.name;
      out->Cells(r, 3) = a.adr;
      std::string now = "Кол-во проживающих " + a.k_chel;
      // Counts every service, including those whose code has no norm and so add no line; the row
      // height still allows for them.
      int services = 0;
      if (auto it = rows.services.find(a.id); it != rows.services.end())
        for (const ViolationRows::Service& s : it->second) {
          ++services;
          if (const ViolationRows::Norm* n = rows.NormOf(s.kod_ud)) now += "\n" + n->name + " " + s.koif;
        }
      out->Range(r, 6, r, 7).MergeCells(true);
      out->Cells(r, 6).HorizontalAlignment(kLeft).WrapText(true) = now;
      // Tall enough for the service lines as their names wrap, and for the holder and address likewise.
      const int lines = std::max({services + 1, WrappedLines(now, kCurrentWidth), WrappedLines(a.name, kNameWidth),
                                  WrappedLines(a.adr, kAddressWidth)});
      // With two services and short name and address, the height is 3 lines, 45 points.
      out->Cells(r, 1).RowHeight(kViolationLineHeight * lines);
      out->Cells(r, 8) = os::FormatFloat("0.00", a.saldo);
      // Only the account's first meter gives the reading's date and value.
      if (auto m = rows.meters.find(a.id); m != rows.meters.end() && !m->second.empty()) {
        out->Cells(r, 4) = m->second.front().data_pokk;
        out->Cells(r, 5) = m->second.front().vm_pokk;
      }
    }
    ++j;
    r = j + kViolationFirstRow;
    if (out) {
      std::string text = "Возможные нарушения: ";
      for (const std::string& g : grounds) text += g;
      out->Range(r, 1, r, kViolationLastColumn).MergeCells(true);
      out->Cells(r, 1).HorizontalAlignment(kLeft).WrapText(true) = text + ".";
      // One line per ground, since each starts with a line feed, plus the caption's line.
      out->Cells(r, 1).RowHeight(kViolationLineHeight * static_cast<double>(grounds.size() + 1));
    }
    ++j;
  }
  if (out) out->Range(kViolationFirstRow, 1, j + kViolationFirstRow - 1, kViolationLastColumn).Borders().LineStyle(kContinuous);
  // The last row written; with no account listed this is row 4, the captions' last row.
  return j + kViolationFirstRow - 1;
}

int TaskRowsOf(SheetWriter out, const ViolationRows& rows, const NeighbourTokens& expected, const ViolationSetup* setup) {
  if (out) out->Cells(1, 1) = "Задания " + TitleDate(setup->month);
  // The next free row; each account's block starts at the current one.
  int next = kTaskFirstRow;
  // Draws nothing when the block is empty (to < from).
  auto frame = [&](int from, int to, int first, int last) {
    if (out && to >= from) out->Range(from, first, to, last).Borders().LineStyle(kContinuous);
  };
  for (const ViolationRows::Account& a : rows.accounts) {
    // A bold line across all nine columns.
    auto head = [&](const std::string& text) {
      out.Put(next, 1, kTaskLastColumn, kLeft, text);
      if (out) out->Range(next, 1, next, kTaskLastColumn).Font().Size(kTaskHeadFont).Font().Bold(true);
      // A long holder or address wraps and its row grows; bold letters take a tenth more room.
      out.Fit(next, 1, kTaskLastColumn, kTaskHeadFont * 1.1);
      ++next;
    };
    head("Л/Счет: " + a.kod + "  " + a.name);
    head("адрес " + a.adr);
    // A holder's name with a period gets a ruled row for the full name.
    if (a.name.find('.') != std::string::npos) {
      out.Put(next, 1, kTaskLastColumn, kLeft, "Ф.И.О. полностью:");
      if (out) out->Range(next, 1, next, kTaskLastColumn).Borders(kBottomEdge).LineStyle(kContinuous);
      ++next;
    }
    out.Put(next, 1, 4, kLeft, "Текущие данные");
    out.Put(next, 6, 9, kLeft, "Необходимые данные");
    // s is the first row shared by the two columns below the captions.
    const int s = ++next;

    // The rows of the two columns side by side grow to the longer value of either.
    auto pair = [&](const std::string& caption, const std::string& value) {
      out.Put(next, 1, 2, kLeft, caption);
      out.PutFitted(next, 3, 4, kRight, value);
      ++next;
    };
    if (!a.n_tel.empty()) pair("Телефон:", a.n_tel);
    if (!a.data_r.empty()) pair("Дата рождения:", a.data_r);
    // Caption in columns 1 to 3, count centred in column 4.
    auto counted = [&](const std::string& caption, const std::string& value) {
      out.PutFitted(next, 1, 3, kLeft, caption);
      out.PutFitted(next, 4, 4, kCentre, value);
      ++next;
    };
    counted("Кол-во проживающих:", a.k_chel);
    if (auto it = rows.services.find(a.id); it != rows.services.end())
      for (const ViolationRows::Service& sv : it->second)
        if (const ViolationRows::Norm* n = rows.NormOf(sv.kod_ud)) counted(n->name, sv.koif);
    frame(s, next - 1, 1, 4);
    const int left_end = next;

    // The right column restarts at s, so the blanks to fill sit level with the current data.
    next = s;
    out.Put(next, 6, 7, kLeft, "Телефон:");
    out.Put(next++, 8, 9, kLeft, "");
    out.Put(next, 6, 7, kLeft, "Дата рождения:");
    out.Put(next++, 8, 9, kLeft, "");
    out.Put(next++, 6, 8, kLeft, "Кол-во проживающих:");
    for (const std::string& token : expected.Missing(a))
      out.PutFitted(next++, 6, 8, kLeft, TokenName(rows, token, a.flat).value_or(""));
    frame(s, next - 1, 6, 9);
    // The block continues under whichever column is longer.
    next = std::max(next, left_end);
    out.Level(s, next - 1);

    // One row per meter under a caption row and a heading row, with the current reading left
    // blank.
    if (auto m = rows.meters.find(a.id); m != rows.meters.end() && !m->second.empty()) {
      out.Put(next++, 1, 2, kLeft, "Прибор учета");
      const int heading = next;
      out.Put(next, 1, 2, kCentre, "Номер прибора");
      out.Put(next, 3, 4, kCentre, "Номер пломбы");
      out.Put(next, 5, 6, kCentre, "Показания");
      out.Put(next, 7, 7, kCentre, "Срок до");
      out.Put(next++, 8, 9, kCentre, "Тек. показания");
      for (const ViolationRows::Meter& meter : m->second) {
        out.PutFitted(next, 1, 2, kLeft, meter.vm_nomer);
        out.PutFitted(next, 3, 4, kLeft, meter.vm_plomba);
        out.PutFitted(next, 5, 6, kCentre, meter.vm_pokk);
        out.PutFitted(next, 7, 7, kCentre, meter.vm_dk);
        out.Put(next, 8, 9, kLeft, "");
        out.Level(next, next);
        ++next;
      }
      frame(heading, next - 1, 1, 9);
    }
    // 3000.004 rounds to 3000.00, which is not above, so it gets no line.
    if (os::Round(a.saldo, 2) > kDebtAcknowledged) {
      out.Put(next, 1, kTaskLastColumn, kLeft,
              "Уведомлен(а) о том, что моя задолженность перед " + (setup ? setup->supplier : "") + " на " +
                  (setup ? TitleDate(setup->month) : "") + " составляет " + os::FormatFloat("0.00", a.saldo) + ".");
      // The supplier's name, up to its column's length, wraps and the row grows to it.
      out.Fit(next, 1, kTaskLastColumn, kTaskFont);
      ++next;
    }
    // One blank row before the signature, then one blank row between accounts.
    ++next;
    out.Put(next, 1, kTaskLastColumn, kRight, "Подпись абонента _________________________");
    next += 2;
  }
  // The last account's signature row; with no accounts this is row 1.
  return next - 2;
}

}  // namespace

// The columns the documents and the selection read; the selection's own (which hold the token string, the
// residents and the meter mark) come with the filter.
void LoadNeighbourMonth(sql::Query& q, const data::PeriodCode& month, data::Tables& t) {
  // Each table with the columns read from it.
  const MonthColumns tables[] = {
      {"Kart", std::string("ID, KOD, NAME, ADR, KOD_UL, GRAF, N_TEL, DATA_R, KVI, SALDO, DOMI, KORP, ") +
                   panels::kIndividualSelectionColumns},
      {"kart_u", "ID, KOD_UD, KOIF"},
      {"counts", "ID, VM_NOMER, VM_PLOMBA, VM_POKK, DATA_POKK, VM_DK"},
      {"udob", "KOD, NAME, NORM, TIP"}};
  LoadMonthColumns(q, month, t, tables);
}

// Linear search; the first match wins, and the pointer is into kinds, so it is valid while rows is
// unchanged.
const ViolationRows::Kind* ViolationRows::KindOf(const std::string& id) const {
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.id == id; });
  return it == kinds.end() ? nullptr : &*it;
}

const ViolationRows::Norm* ViolationRows::NormOf(const std::string& kod) const {
  auto it = std::find_if(norms.begin(), norms.end(), [&](const Norm& n) { return n.kod == kod; });
  return it == norms.end() ? nullptr : &*it;
}

ViolationRows ReadViolationRows(MemTable& accounts, MemTable& services, MemTable& meters, MemTable& kinds,
                                MemTable& norms) {
  ViolationRows rows;
  {
    auto hold = accounts.Hold();
    Field id = accounts.FieldByName("id"), kod = accounts.FieldByName("kod"), name = accounts.FieldByName("name"),
          adr = accounts.FieldByName("adr"), kod_ul = accounts.FieldByName("kod_ul"),
          udob = accounts.FieldByName("udob"), vm_pri = accounts.FieldByName("vm_pri"),
          graf = accounts.FieldByName("graf"), k_chel = accounts.FieldByName("k_chel"),
          n_tel = accounts.FieldByName("n_tel"), data_r = accounts.FieldByName("data_r"),
          kvi = accounts.FieldByName("kvi"), saldo = accounts.FieldByName("saldo");
    rows.accounts.reserve(static_cast<size_t>(accounts.RecordCount()));
    // Goes through the accounts as the caller filtered and ordered them; services and meters below
    // are read whole, with any filter switched off.
    for (accounts.First(); !accounts.Eof(); accounts.Next())
      rows.accounts.push_back({Text(id), kod.AsString(), name.AsString(), adr.AsString(), Text(kod_ul),
                               udob.AsString(), Text(vm_pri), graf.AsString(), Text(k_chel), Text(n_tel),
                               Text(data_r), kvi.AsValue().AsNumber().value_or(0) != 0, saldo.AsFloat()});
  }
  {
    auto hold = services.Hold();
    services.SetFiltered(false);
    Field id = services.FieldByName("id"), kod_ud = services.FieldByName("kod_ud"), koif = services.FieldByName("koif");
    for (services.First(); !services.Eof(); services.Next())
      rows.services[Text(id)].push_back({Text(kod_ud), Text(koif)});
  }
  {
    auto hold = meters.Hold();
    meters.SetFiltered(false);
    Field id = meters.FieldByName("id"), nomer = meters.FieldByName("vm_nomer"),
          plomba = meters.FieldByName("vm_plomba"), pokk = meters.FieldByName("vm_pokk"),
          data_pokk = meters.FieldByName("data_pokk"), vm_dk = meters.FieldByName("vm_dk");
    for (meters.First(); !meters.Eof(); meters.Next())
      rows.meters[Text(id)].push_back({nomer.AsString(), plomba.AsString(), pokk.AsString(), data_pokk.AsString(),
                                       vm_dk.AsString()});
  }
  {
    auto hold = kinds.Hold();
    // A closed or empty table of kinds leaves no kind tokens to expect.
    if (kinds.Active() && kinds.FieldCount() > 0) {
      Field id = kinds.FieldByName("id"), name = kinds.FieldByName("name");
      for (kinds.First(); !kinds.Eof(); kinds.Next()) rows.kinds.push_back({Text(id), name.AsString()});
    }
  }
  {
    auto hold = norms.Hold();
    Field kod = norms.FieldByName("kod"), name = norms.FieldByName("name"), norm = norms.FieldByName("norm"),
          tip = norms.FieldByName("tip");
    for (norms.First(); !norms.Eof(); norms.Next())
      rows.norms.push_back({Text(kod), name.AsString(), Text(tip), ParseDecimal(Text(norm)).value_or(0)});
  }
  return rows;
}

std::optional<std::string> TokenName(const ViolationRows& rows, const std::string& token, bool flat) {
  // A token needs its two end letters and at least one character between them.
  if (token.size() < 3) return std::nullopt;
  const std::string inner = token.substr(1, token.size() - 2);
  // Any leading letter other than 't' is looked up among the norms.
  if (token.front() == 't') {
    if (const auto* k = rows.KindOf(inner)) return k->name;
  } else if (const auto* n = rows.NormOf(inner); n && !(flat && n->tip == "0")) {
    return n->name;
  }
  return std::nullopt;
}

NeighbourTokens::NeighbourTokens(const ViolationRows& rows) {
  std::unordered_map<std::string, std::vector<const ViolationRows::Account*>> groups;
  // The pointers into rows.accounts are used only inside this constructor.
  for (const ViolationRows::Account& a : rows.accounts) groups[GroupKey(a)].push_back(&a);
  // Every account in a group shares its flat flag through the key, so the first one decides.
  for (const auto& [key, group] : groups) expected_.emplace(key, ExpectedOf(rows, group, group.front()->flat));
}

std::vector<std::string> NeighbourTokens::Missing(const ViolationRows::Account& a) const {
  std::vector<std::string> missing;
  auto it = expected_.find(GroupKey(a));
  // An account outside the rows this was built from expects nothing.
  if (it == expected_.end()) return missing;
  for (const std::string& token : it->second)
    if (!Holds(a.udob, token)) missing.push_back(token);
  return missing;
}

std::vector<std::string> ViolationGrounds(const ViolationRows& rows, const ViolationRows::Account& a,
                                          const std::vector<std::string>& missing) {
  std::vector<std::string> grounds;
  for (const std::string& token : missing)
    if (const auto name = TokenName(rows, token, a.flat))
      grounds.push_back(std::string(token.front() == 't' ? "\n   Предполагается наличие услуги: "
                                                         : "\n   Предполагается наличие удобства: ") +
                        *name);
  // Only accounts marked "д" in vm_pri are checked for falling consumption.
  if (a.vm_pri == "д" && SuspectedConsumption(a.graf))
    grounds.push_back("\n   Подозрение на несанкционированное потребление, рекомендуется произвести проверку");
  if (Residents(a.k_chel) < kFewestResidents)
    grounds.push_back("\n   Рекомендуется сверить соответствие числа проживающих");
  return grounds;
}

// The dry run, with no sheet and no setup.
int LastViolationRow(const ViolationRows& rows, const NeighbourTokens& expected) {
  return ViolationRowsOf(SheetWriter(nullptr), rows, expected, nullptr);
}

void FillViolationAnalysis(office::Worksheet& sheet, const ViolationRows& rows, const NeighbourTokens& expected,
                           const ViolationSetup& setup) {
  ViolationRowsOf(SheetWriter(&sheet), rows, expected, &setup);
}

int LastTaskRow(const ViolationRows& rows, const NeighbourTokens& expected) {
  return TaskRowsOf(SheetWriter(nullptr), rows, expected, nullptr);
}

void FillControllerTasks(office::Worksheet& sheet, const ViolationRows& rows, const NeighbourTokens& expected,
                         const ViolationSetup& setup) {
  TaskRowsOf(SheetWriter(&sheet), rows, expected, &setup);
}

}  // namespace tv::worker

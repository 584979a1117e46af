/*
 * Keeps one worksheet part as a pugixml tree, plus an index over it: rows_ maps each row number to
 * its <row> node and a column-sorted list of its <c> nodes, and merges_, auto_rows_ and
 * row_breaks_ hold state that is written into the tree only by Save. The constructor validates the
 * sheet and builds the index. Reads go through FindCell to CellText or Value, which decode a cell
 * by its t attribute and format numbers with the workbook's styles. Writes go through RowFor,
 * CellNode and CellNodeIn, which insert nodes in sheet order and update the index in step. Touch
 * then marks both the sheet and the book as changed.
 */
#include "platform/office/worksheet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/office/entered_text.h"
#include "platform/office/number_format.h"
#include "platform/office/office_error.h"
#include "platform/office/ooxml_text.h"
#include "platform/office/styles.h"
#include "platform/office/workbook.h"
#include "platform/office/xml_part.h"
#include "platform/text/text.h"

namespace tv::office {
namespace {

// Child elements of <worksheet> in the order they must appear; it is passed to ChildInOrder
// wherever such a child may need to be created.
const std::initializer_list<std::string_view> kSheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};

// Pixel metrics of the standard font (Calibri 11 and the like): the width of a digit, and the cell
// padding that column widths in files include.
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;
// 72 points per inch over 96 pixels per inch.
constexpr double kPointsPerPixel = 0.75;

// from_chars reads a leading number and ignores what follows, so "12x" gives 12, while "" or "x"
// gives the fallback.
int ParseInt(std::string_view text, int fallback) {
  int value = fallback;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() ? value : fallback;
}


// Turns a stored width (characters including padding) into whole pixels; trunc(128/7) is 18, so
// 9.140625 gives trunc((2340+18)/256*7) = trunc(64.48) = 64.
double ColumnPixels(double file_width) {
  return std::trunc((256 * file_width + std::trunc(128 / kDigitPixels)) / 256 * kDigitPixels);
}

// Text that starts or ends with a space, tab or line feed needs xml:space="preserve" on its <t>,
// or XML readers may trim it; inner whitespace never needs it.
bool NeedsPreserve(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  return !text.empty() && (space(text.front()) || space(text.back()));
}

// A number cell's value only when its whole text is a finite number: "12abc" or "0x10" is no 12 or 0, and
// "nan" or "1e999" no value at all; such a cell is read as the text it holds, which its reader refuses.
std::optional<double> CellNumber(std::string_view raw) {
  double number = 0;
  const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
  // from_chars accepts "inf" and "nan", hence the isfinite test; an exponent out of range such as
  // "1e999" sets ec instead.
  if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Days since 1899-12-30 for an ISO date "yyyy-mm-ddThh:mm:ss" of a date-typed cell.
std::optional<double> IsoToSerial(std::string_view iso) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  // Only year, month and day are required; missing time fields stay 0, so a date alone gives a
  // whole number and a trailing "T12:00:00" adds 0.5.
  if (std::sscanf(std::string(iso).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss) < 3) return std::nullopt;
  using namespace std::chrono;
  // A negative month or day wraps to a large unsigned value, which ok() rejects, as it rejects day
  // 31 of a 30-day month.
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return std::nullopt;
  double days = static_cast<double>((sys_days{ymd} - sys_days{year_month_day{year{1899}, December, 30d}}).count());
  // The time becomes a fraction of a day: 18:00:00 is 64800 seconds, or 0.75.
  return days + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

}  // namespace

// Parses the part and throws OfficeError unless its root is <worksheet>. It then reads the default
// row height and column width, and indexes every row and cell. Rows and cells that lack an r get
// one written, so later code can rely on the attribute. Rows must rise strictly within
// 1..kMaxRows, and cells within a row must rise strictly by column, or the sheet is refused as
// damaged.
Worksheet::Worksheet(Workbook& book, std::string name, std::string part, int position, std::string_view xml)
    : book_(book), name_(std::move(name)), part_(std::move(part)), position_(position) {
  doc_ = ParseXml(xml, part_);
  pugi::xml_node root = doc_->document_element();
  if (LocalName(root) != "worksheet") throw OfficeError("Часть книги " + part_ + " не является листом");
  prefix_ = PrefixOf(root);
  // These element names are stored once and reused by every read and write below.
  c_name_ = N("c"), v_name_ = N("v"), f_name_ = N("f"), is_name_ = N("is"), t_name_ = N("t"), row_name_ = N("row");
  sheet_data_ = ChildInOrder(root, "sheetData", kSheetOrder);
  if (pugi::xml_node fmt = Child(root, "sheetFormatPr")) {
    // An absent or zero defaultRowHeight reads as 0 and keeps the built-in default.
    if (double h = fmt.attribute("defaultRowHeight").as_double(); h > 0) default_row_height_ = h;
    if (double w = fmt.attribute("defaultColWidth").as_double(); w > 0)
      default_col_pixels_ = ColumnPixels(w);
    else if (pugi::xml_attribute base = fmt.attribute("baseColWidth"))
      default_col_pixels_ = std::ceil((base.as_double() * kDigitPixels + kPaddingPixels) / 8) * 8;
  }

  int last_row = 0;
  for (pugi::xml_node row = sheet_data_.first_child(); row; row = row.next_sibling()) {
    if (LocalName(row) != "row") continue;
    // A row without r follows the previous one: rows 3, (none), 5 become 3, 4, 5, and 3, 3 is
    // refused.
    int r = ParseInt(row.attribute("r").value(), last_row + 1);
    if (r < 1 || r > kMaxRows || r <= last_row)
      throw OfficeError("Лист \"" + name_ + "\" повреждён: неверный номер строки " + std::to_string(r));
    if (!row.attribute("r")) SetAttribute(row, "r", std::to_string(r));
    last_row = r;
    RowSlot& slot = rows_[r];
    slot.node = row;
    int last_col = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (LocalName(c) != "c") continue;
      // A cell without r takes the column after the previous cell; one with r must name this same
      // row.
      CellRef ref{r, last_col + 1};
      if (pugi::xml_attribute a = c.attribute("r")) {
        auto parsed = ParseCellName(a.value());
        if (!parsed || parsed->row != r)
          throw OfficeError("Лист \"" + name_ + "\" повреждён: неверный адрес ячейки " + std::string(a.value()));
        ref = *parsed;
      } else {
        if (ref.col > kMaxColumns) throw OfficeError("Лист \"" + name_ + "\" повреждён: слишком много ячеек в строке");
        c.append_attribute("r").set_value(CellName(ref).c_str());
      }
      // Keeping columns strictly rising leaves slot.cells sorted, which CellAtOrAfter's binary
      // search depends on.
      if (ref.col <= last_col)
        throw OfficeError("Лист \"" + name_ + "\" повреждён: ячейки строки " + std::to_string(r) + " не по порядку");
      last_col = ref.col;
      slot.cells.emplace_back(ref.col, c);
    }
  }
  // A mergeCell whose ref does not parse is skipped rather than refused.
  if (pugi::xml_node merges = Child(root, "mergeCells"))
    for (pugi::xml_node m = merges.first_child(); m; m = m.next_sibling())
      if (auto r = ParseRangeName(m.attribute("ref").value())) merges_.Append(*r);
}

Worksheet::~Worksheet() = default;

office::Range Worksheet::Cells(int row, int col) { return office::Range(*this, MakeRange({row, col}, {row, col})); }

office::Range Worksheet::Range(int row1, int col1, int row2, int col2) {
  return office::Range(*this, MakeRange({row1, col1}, {row2, col2}));
}

office::Range Worksheet::Range(const office::Range& first, const office::Range& last) {
  // Spans from the top-left cell of `first` to the bottom-right cell of `last`.
  return office::Range(*this, MakeRange(first.Ref().first, last.Ref().last));
}

office::Range Worksheet::Range(std::string_view address) {
  auto r = ParseRangeName(address);
  if (!r) throw OfficeError("Неверный адрес диапазона: " + std::string(address));
  return office::Range(*this, *r);
}

// The bounding box of every row's first and last cell and of every merged area; 0 means "none
// yet", since rows and columns start at 1. Cells at B2 and D5 with a merge A7:C8 give A2:D8. A
// sheet with no cells and no merges gives A1. An existing cell counts even when it only carries a
// style.
office::Range Worksheet::UsedRange() {
  int top = 0, bottom = 0, left = 0, right = 0;
  auto take = [&](int row1, int col1, int row2, int col2) {
    top = top ? std::min(top, row1) : row1;
    left = left ? std::min(left, col1) : col1;
    bottom = std::max(bottom, row2);
    right = std::max(right, col2);
  };
  // A row's cells are sorted, so its front and back give its leftmost and rightmost columns.
  for (const auto& [r, slot] : rows_)
    if (!slot.cells.empty()) take(r, slot.cells.front().first, r, slot.cells.back().first);
  // A merged area shows as one cell over its whole extent, written or not.
  for (const RangeRef& m : merges_.All()) take(m.first.row, m.first.col, m.last.row, m.last.col);
  if (!top) return Cells(1, 1);
  return Range(top, left, bottom, right);
}

// Accepts "$1:$3" or "1:3" and stores the sheet-local _xlnm.Print_Titles name as the quoted sheet
// name with apostrophes doubled, so sheet Sheet's gives 'Sheet''s'!$1:$3. An empty argument stores
// an empty value.
void Worksheet::PrintTitleRows(std::string_view rows) {
  if (rows.empty()) {
    book_.SetDefinedName("_xlnm.Print_Titles", position_, "");
    return;
  }
  int first = 0, last = 0;
  std::string text(rows);
  // sscanf ignores trailing text, so "1:3x" is accepted as 1:3.
  if (std::sscanf(text.c_str(), "$%d:$%d", &first, &last) != 2 && std::sscanf(text.c_str(), "%d:%d", &first, &last) != 2)
    throw OfficeError("Неверные строки заголовка печати: " + text);
  if (first < 1 || last < first || last > kMaxRows) throw OfficeError("Неверные строки заголовка печати: " + text);
  std::string quoted = "'";
  for (char c : name_) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  quoted += "'!$" + std::to_string(first) + ":$" + std::to_string(last);
  book_.SetDefinedName("_xlnm.Print_Titles", position_, quoted);
}

// Returns what follows the last '!', so 'A'!$1:$3 gives $1:$3; a value without '!', including an
// empty one, is returned whole.
std::string Worksheet::PrintTitleRows() const {
  std::string value = book_.DefinedName("_xlnm.Print_Titles", position_);
  size_t bang = value.rfind('!');
  return bang == std::string::npos ? value : value.substr(bang + 1);
}

namespace {

// The first cell of a row at or after column `col`.
template <typename Cells>
auto CellAtOrAfter(Cells& cells, int col) {
  // Appending at the right edge is the usual case, so a column past the last cell returns end
  // without searching.
  if (cells.empty() || cells.back().first < col) return cells.end();
  return std::lower_bound(cells.begin(), cells.end(), col, [](const auto& cell, int c) { return cell.first < c; });
}

}  // namespace

// Returns a null node when the row or the exact column is absent; pugixml calls on a null node
// yield empty results, which Formula and StyleOf rely on.
pugi::xml_node Worksheet::FindCell(CellRef c) const {
  auto row = rows_.find(c.row);
  if (row == rows_.end()) return {};
  const RowCells& cells = row->second.cells;
  auto cell = CellAtOrAfter(cells, c.col);
  return cell == cells.end() || cell->first != c.col ? pugi::xml_node() : cell->second;
}

Worksheet::RowSlot& Worksheet::RowFor(int row) {
  // Documents are written top down: the row asked for is mostly the last one or a new one below it.
  if (!rows_.empty()) {
    auto last = std::prev(rows_.end());
    if (last->first == row) return last->second;
    // A row below the last is appended to sheetData, so the tree and the map stay in the same
    // order.
    if (last->first < row) {
      pugi::xml_node node = sheet_data_.append_child(row_name_.c_str());
      node.append_attribute("r").set_value(row);
      RowSlot& slot = rows_.emplace_hint(rows_.end(), row, RowSlot{})->second;
      slot.node = node;
      return slot;
    }
  }
  // Otherwise the new <row> goes before the first higher row, keeping the XML in ascending order.
  auto it = rows_.lower_bound(row);
  if (it != rows_.end() && it->first == row) return it->second;
  pugi::xml_node node = it == rows_.end() ? sheet_data_.append_child(row_name_.c_str())
                                          : sheet_data_.insert_child_before(row_name_.c_str(), it->second.node);
  node.append_attribute("r").set_value(row);
  RowSlot& slot = rows_.emplace_hint(it, row, RowSlot{})->second;
  slot.node = node;
  return slot;
}

// CheckCell is called before the row or cell is created.
pugi::xml_node Worksheet::CellNode(CellRef c) {
  CheckCell(c);
  return CellNodeIn(RowFor(c.row), c);
}

// Finds the cell in the row or inserts a new <c> before the first higher column, so the XML and
// slot.cells keep one order.
pugi::xml_node Worksheet::CellNodeIn(RowSlot& slot, CellRef c) {
  auto it = CellAtOrAfter(slot.cells, c.col);
  if (it != slot.cells.end() && it->first == c.col) return it->second;
  pugi::xml_node node = it == slot.cells.end() ? slot.node.append_child(c_name_.c_str())
                                               : slot.node.insert_child_before(c_name_.c_str(), it->second);
  node.append_attribute("r").set_value(CellName(c).c_str());
  // A new cell takes the format of its row, else of its column, as the application gives it.
  int style = 0;
  // A row style counts only when customFormat is set; otherwise a <col> covering the column
  // supplies its style, and 0 writes no s.
  if (slot.node.attribute("customFormat").as_bool())
    style = slot.node.attribute("s").as_int();
  else if (pugi::xml_node col = ColumnNode(c.col))
    style = col.attribute("style").as_int();
  if (style) node.append_attribute("s").set_value(style);
  // The row's spans hint may no longer cover the new column, so it is dropped rather than
  // recomputed.
  slot.node.remove_attribute("spans");
  slot.cells.emplace(it, c.col, node);
  return node;
}

// Each content change calls this so both the sheet and its workbook are saved as changed.
void Worksheet::Touch() {
  modified_ = true;
  book_.MarkModified();
}

// Removes <v>, <f> and <is> together with the type attributes; s stays, so a cleared cell keeps
// its format.
void Worksheet::ClearContent(pugi::xml_node cell) {
  while (pugi::xml_node child = cell.first_child()) cell.remove_child(child);
  cell.remove_attribute("t");
  cell.remove_attribute("cm");
  cell.remove_attribute("vm");
}

std::string Worksheet::Text(CellRef c) const { return CellText(FindCell(c)); }

std::vector<std::string> Worksheet::RowTexts(int row, int last_col) const { return RowCellTexts(row, last_col, false); }

// Passes value=true, so numbers go through NumberValueText instead of FormatNumber.
std::string Worksheet::ValueText(CellRef c) const { return CellText(FindCell(c), true); }

std::vector<std::string> Worksheet::RowValueTexts(int row, int last_col) const {
  return RowCellTexts(row, last_col, true);
}

// Rows from `first` on that hold at least one <c>; a <row> with no cells is left out.
std::vector<int> Worksheet::RowsWithCells(int first) const {
  std::vector<int> rows;
  for (auto it = rows_.lower_bound(first); it != rows_.end(); ++it)
    if (!it->second.cells.empty()) rows.push_back(it->first);
  return rows;
}

// Indexed by column, with slot 0 unused: last_col 3 gives 4 entries, and absent cells stay "". A
// negative last_col gives a single empty entry.
std::vector<std::string> Worksheet::RowCellTexts(int row, int last_col, bool value) const {
  std::vector<std::string> out(static_cast<size_t>(std::max(last_col, 0)) + 1);
  const auto slot = rows_.find(row);
  if (slot == rows_.end()) return out;
  for (const auto& [col, cell] : slot->second.cells) {
    if (col > last_col) break;
    if (col >= 1) out[static_cast<size_t>(col)] = CellText(cell, value);
  }
  return out;
}

// Decodes by t: inline text from <is>, shared strings by their index text, formula strings and
// errors decoded, and booleans as words ("1" is true, anything else false). Dates and numbers are
// formatted with the cell's number format; a raw value that does not parse is returned as written.
std::string Worksheet::CellText(pugi::xml_node cell, bool value) const {
  if (!cell) return {};
  std::string_view type = cell.attribute("t").value();
  if (type == "inlineStr") return StringItemText(cell.child(is_name_.c_str()));
  pugi::xml_node v = cell.child(v_name_.c_str());
  if (!v) return {};
  std::string_view raw = v.child_value();
  if (type == "s") return book_.SharedString(raw);
  if (type == "str" || type == "e") return DecodeCellText(raw);
  if (type == "b") return raw == "1" ? "ИСТИНА" : "ЛОЖЬ";
  double number = 0;
  if (type == "d") {
    auto serial = IsoToSerial(raw);
    if (!serial) return std::string(raw);
    number = *serial;
  } else {
    const std::optional<double> read = CellNumber(raw);
    if (!read) return std::string(raw);
    number = *read;
  }
  const std::string code = book_.GetStyles().FormatCode(cell.attribute("s").as_int());
  return value ? NumberValueText(number, code, book_.Date1904()) : FormatNumber(number, code, book_.Date1904());
}

// Like CellText but typed: text types give text, booleans 1 or 0, dates their serial and numbers a
// double. A missing cell, or one with no <v> such as a formula written by SetFormula, gives an
// empty Value. Unparsable numbers and dates come back as their raw text.
tv::Value Worksheet::Value(CellRef c) const {
  pugi::xml_node cell = FindCell(c);
  if (!cell) return {};
  std::string_view type = cell.attribute("t").value();
  if (type == "inlineStr" || type == "s" || type == "str" || type == "e") {
    if (type != "inlineStr" && !cell.child(v_name_.c_str())) return {};
    return tv::Value(CellText(cell));
  }
  pugi::xml_node v = cell.child(v_name_.c_str());
  if (!v) return {};
  std::string_view raw = v.child_value();
  if (type == "b") return tv::Value(raw == "1" ? 1 : 0);
  if (type == "d") {
    if (auto serial = IsoToSerial(raw)) return tv::Value(*serial);
    return tv::Value(std::string(raw));
  }
  if (const std::optional<double> number = CellNumber(raw)) return tv::Value(*number);
  return tv::Value(std::string(raw));
}

// Works on a missing cell too, since a null node has no <f>; the stored formula lacks its '=',
// which is put back here.
std::string Worksheet::Formula(CellRef c) const {
  pugi::xml_node f = FindCell(c).child(f_name_.c_str());
  return f ? "=" + std::string(f.child_value()) : std::string();
}

// Empty text leaves the cell existing but empty, with its style. Text with a line feed also
// switches wrapping on; the wrap applier is built once per sheet and reused.
void Worksheet::SetText(CellRef c, std::string_view text) {
  pugi::xml_node cell = CellNode(c);
  ClearContent(cell);
  Touch();
  if (text.empty()) return;
  cell.append_attribute("t").set_value("inlineStr");
  pugi::xml_node t = cell.append_child(is_name_.c_str()).append_child(t_name_.c_str());
  if (NeedsPreserve(text)) t.append_attribute("xml:space").set_value("preserve");
  std::string encoded = EncodeCellText(text);
  t.append_child(pugi::node_pcdata).set_value(encoded.c_str());
  if (text.find('\n') != std::string_view::npos) {
    if (!wrap_) {
      StyleChange wrap;
      wrap.wrap = true;
      wrap_ = std::make_unique<StyleApplier>(book_.GetStyles(), std::move(wrap));
    }
    const int old = cell.attribute("s").as_int();
    SetStyle(cell, old, (*wrap_)(old));
    book_.MarkStyles();
  }
}

// Reads text as if typed: anything ReadEnteredNumber does not take, or any cell formatted as text
// ("@"), gets the text itself. Otherwise the number is stored, and the cell's format is kept when
// it matches the entry, when it is General and the entry's format is "0", or when it already shows
// the value as typed. Only failing all three applies the entry's format, through an applier cached
// per format code.
void Worksheet::SetEntered(CellRef c, std::string_view text) {
  const std::optional<EnteredNumber> number = ReadEnteredNumber(text, book_.Date1904());
  if (!number) return SetText(c, text);
  pugi::xml_node cell = CellNode(c);
  const int old = cell.attribute("s").as_int();
  const std::string code = book_.GetStyles().FormatCode(old);
  if (code == "@") return SetText(c, text);
  SetNumber(c, number->value);
  // A format the cell has already that shows the number as written stays, as the template set it.
  if (code == number->format || (code == "General" && number->format == "0")) return;
  if (code != "General" && ShowsAs(FormatNumber(number->value, code, book_.Date1904()), text)) return;
  auto applier = number_formats_.find(number->format);
  if (applier == number_formats_.end()) {
    StyleChange change;
    change.number_format = number->format;
    applier = number_formats_.emplace(number->format, std::make_unique<StyleApplier>(book_.GetStyles(), std::move(change))).first;
  }
  SetStyle(cell, old, (*applier->second)(old));
  book_.MarkStyles();
}

void Worksheet::SetNumber(CellRef c, double number) {
  // Infinity and NaN have no stored form in a cell.
  if (!std::isfinite(number)) throw OfficeError("В ячейку нельзя записать бесконечность или не-число");
  pugi::xml_node cell = CellNode(c);
  ClearContent(cell);
  Touch();
  // A <v> with no t attribute is read back as a number.
  cell.append_child(v_name_.c_str()).append_child(pugi::node_pcdata).set_value(NumberToStored(number).c_str());
}

void Worksheet::SetFormula(CellRef c, std::string_view formula) {
  // One leading '=' is dropped, so "=" alone or "" is refused.
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  if (formula.empty()) throw OfficeError("Пустая формула в ячейке " + CellName(c));
  pugi::xml_node cell = CellNode(c);
  ClearContent(cell);
  Touch();
  // No cached result: readers compute the formula when they open the file.
  cell.append_child(f_name_.c_str()).append_child(pugi::node_pcdata).set_value(std::string(formula).c_str());
  book_.MarkFormulas();
}

// A missing cell is not created; an existing one keeps its style.
void Worksheet::Clear(CellRef c) {
  if (pugi::xml_node cell = FindCell(c)) {
    ClearContent(cell);
    Touch();
  }
}

int Worksheet::StyleOf(CellRef c) const { return FindCell(c).attribute("s").as_int(); }

// Style 0 is the default, so the attribute is removed rather than written as 0.
void Worksheet::SetStyle(pugi::xml_node cell, int old, int now) {
  if (now == old) return;
  if (now == 0)
    cell.remove_attribute("s");
  else if (pugi::xml_attribute s = cell.attribute("s"))
    s.set_value(now);
  else
    cell.append_attribute("s").set_value(now);
}

// Every cell of the range is created, so the style covers empty cells too; one StyleApplier serves
// the whole range.
void Worksheet::ApplyStyle(const RangeRef& r, const StyleChange& change) {
  CheckCell(r.first);
  CheckCell(r.last);
  StyleApplier apply(book_.GetStyles(), change);
  // The rows are walked in the map as they follow one another; only a missing row is looked up.
  auto at = rows_.lower_bound(r.first.row);
  for (int row = r.first.row; row <= r.last.row; ++row, ++at) {
    // A missing row is created and the iterator is moved onto it, so the ++at of the next step
    // lands on the following map entry.
    if (at == rows_.end() || at->first != row) {
      RowFor(row);
      at = rows_.find(row);
    }
    RowSlot& slot = at->second;
    for (int col = r.first.col; col <= r.last.col; ++col) {
      pugi::xml_node cell = CellNodeIn(slot, {row, col});
      const int old = cell.attribute("s").as_int();
      SetStyle(cell, old, apply(old));
    }
  }
  Touch();
  book_.MarkStyles();
}

// A single cell is a no-op; merges touching the range are removed first, so areas never overlap.
void Worksheet::Merge(const RangeRef& r) {
  if (r.first == r.last) return;
  merges_.RemoveIntersecting(r);
  merges_.Append(r);
  // The merged area shows the first cell's value; the others are emptied, their formats kept, and every
  // cell of the area exists so that borders drawn over it reach all its edges.
  for (int row = r.first.row; row <= r.last.row; ++row)
    for (int col = r.first.col; col <= r.last.col; ++col) {
      pugi::xml_node cell = CellNode({row, col});
      if (row != r.first.row || col != r.first.col) ClearContent(cell);
    }
  Touch();
}

// The target must lie below the source block (to > last), so no source row is overwritten before
// it is read. first 2, last 4, to 10 give shift 8 and rows 10..12. A target row is emptied even
// when its source row does not exist. Row attributes other than r and spans are copied, and the
// auto-fit mark follows its row.
void Worksheet::CopyRows(int first, int last, int to) {
  if (first < 1 || last < first || to <= last || to + (last - first) > kMaxRows)
    throw OfficeError("Неверные строки для копирования: " + std::to_string(first) + "-" + std::to_string(last) +
                      " в " + std::to_string(to));
  const int shift = to - first;
  for (int r = first; r <= last; ++r) {
    auto source = rows_.find(r);
    const int target_row = r + shift;
    if (auto old = rows_.find(target_row); old != rows_.end()) {
      sheet_data_.remove_child(old->second.node);
      rows_.erase(old);
    }
    auto_rows_.erase(target_row);
    if (source == rows_.end()) continue;
    RowSlot& target = RowFor(target_row);
    for (pugi::xml_attribute a = source->second.node.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view name = a.name();
      if (name != "r" && name != "spans") SetAttribute(target.node, a.name(), a.value());
    }
    for (const auto& [col, cell] : source->second.cells) {
      pugi::xml_node copy = target.node.append_copy(cell);
      SetAttribute(copy, "r", CellName({target_row, col}));
      // The target row was just created empty and source cells are sorted, so appending keeps
      // slot.cells sorted.
      target.cells.emplace_back(col, copy);
    }
    if (auto_rows_.count(r)) auto_rows_.insert(target_row);
  }
  const std::vector<RangeRef> merges = merges_.All();
  // Only merges lying wholly inside the copied rows are repeated at the shifted place.
  for (const RangeRef& m : merges)
    if (m.first.row >= first && m.last.row <= last)
      merges_.Append(MakeRange({m.first.row + shift, m.first.col}, {m.last.row + shift, m.last.col}));
  Touch();
}

void Worksheet::AddRowBreak(int row) {
  // A break falls after its row, so the last sheet row cannot take one; a repeated row is stored
  // once.
  if (row < 1 || row >= kMaxRows) throw OfficeError("Неверная строка разрыва страницы: " + std::to_string(row));
  if (std::find(row_breaks_.begin(), row_breaks_.end(), row) == row_breaks_.end()) row_breaks_.push_back(row);
  Touch();
}

// Removes every merge intersecting r, not only one equal to it; the emptied cells stay empty.
void Worksheet::Unmerge(const RangeRef& r) {
  merges_.RemoveIntersecting(r);
  Touch();
}

// A missing row has the default height, a hidden row 0, and an auto-fit row its estimate;
// otherwise ht, or the default when ht is absent or 0.
double Worksheet::RowHeight(int row) const {
  auto it = rows_.find(row);
  if (it == rows_.end()) return default_row_height_;
  pugi::xml_node node = it->second.node;
  if (node.attribute("hidden").as_bool()) return 0;
  if (auto_rows_.count(row)) return EstimatedHeight(row);
  double ht = node.attribute("ht").as_double();
  return ht > 0 ? ht : default_row_height_;
}

void Worksheet::SetRowHeight(int row, double points) {
  // Written as !(…) so NaN, which fails every comparison, is refused too; 409.5 points is the top.
  if (!(points >= 0 && points <= 409.5)) throw OfficeError("Неверная высота строки: " + NumberToStored(points));
  pugi::xml_node node = RowFor(row).node;
  SetAttribute(node, "ht", NumberToStored(points));
  SetAttribute(node, "customHeight", "1");
  auto_rows_.erase(row);
  Touch();
}

// A row absent from the index is left alone.
void Worksheet::AutoFitRow(int row) {
  auto it = rows_.find(row);
  if (it == rows_.end()) return;
  // The height follows the row's contents until the sheet is saved, which stores it (LibreOffice keeps a
  // row without a stored height at one line, whatever its cells hold).
  it->second.node.remove_attribute("ht");
  it->second.node.remove_attribute("customHeight");
  auto_rows_.insert(row);
  Touch();
}

// The height a row takes when it follows its contents: the tallest cell, counting its line feeds and,
// when it wraps, the lines its column width makes. Merged cells do not size rows.
double Worksheet::EstimatedHeight(int row) const {
  const Styles& styles = book_.GetStyles();
  double lines_height = default_row_height_;
  auto it = rows_.find(row);
  if (it == rows_.end()) return lines_height;
  for (const auto& [col, cell] : it->second.cells) {
    CellRef ref{row, col};
    if (merges_.Covers(ref)) continue;
    int xf = cell.attribute("s").as_int();
    double size = styles.FontSize(xf);
    // The line height is the font size times 15/11, rounded up to whole pixels: 11 points gives 20
    // pixels, or 15 points.
    double line = std::ceil(size * 15 / 11 / kPointsPerPixel) * kPointsPerPixel;
    std::string text = CellText(cell);
    int lines = 0;
    // A character is taken as 0.55 of the font size: at 11 points that is about 8.07 pixels, so a
    // 64-pixel column holds about 7.93 characters.
    double chars_per_line = std::max(1.0, ColumnWidthPoints(col) / kPointsPerPixel / (size * 0.55 / kPointsPerPixel));
    size_t start = 0;
    do {
      size_t end = text.find('\n', start);
      std::string_view part = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t length = tv::text::Length(part);
      // Each piece between line feeds counts one line, or when wrapped ceil(length /
      // chars_per_line) lines: 20 characters at 7.93 per line give 3 lines, or 45 points. Empty
      // text still counts one line.
      lines += styles.WrapText(xf) ? std::max(1, static_cast<int>(std::ceil(static_cast<double>(length) / chars_per_line))) : 1;
      start = end == std::string::npos ? std::string::npos : end + 1;
    } while (start != std::string::npos);
    lines_height = std::max(lines_height, lines * line);
  }
  // The same 409.5-point maximum SetRowHeight accepts.
  return std::min(lines_height, 409.5);
}

pugi::xml_node Worksheet::ColumnNode(int col) const {
  // The <col> spans are read once and cached until SplitColumn resets the flag; a sheet without
  // <cols> gives an empty list and every lookup a null node.
  if (!column_spans_read_) {
    column_spans_.clear();
    pugi::xml_node cols = Child(doc_->document_element(), "cols");
    for (pugi::xml_node c = cols.first_child(); c; c = c.next_sibling())
      column_spans_.push_back({c.attribute("min").as_int(), c.attribute("max").as_int(), c});
    column_spans_read_ = true;
  }
  for (const ColumnSpan& span : column_spans_)
    if (span.min <= col && col <= span.max) return span.node;
  return {};
}

// The <col> element of exactly one column, split out of a span of columns when needed.
pugi::xml_node Worksheet::SplitColumn(int col) {
  pugi::xml_node cols = ChildInOrder(doc_->document_element(), "cols", kSheetOrder);
  pugi::xml_node span = ColumnNode(col);
  // With no span covering col, a new single-column <col> goes before the first span starting
  // higher, keeping min values in ascending order.
  if (!span) {
    pugi::xml_node next;
    for (pugi::xml_node c = cols.first_child(); c; c = c.next_sibling())
      if (c.attribute("min").as_int() > col) { next = c; break; }
    pugi::xml_node node = next ? cols.insert_child_before(N("col").c_str(), next) : cols.append_child(N("col").c_str());
    node.append_attribute("min").set_value(col);
    node.append_attribute("max").set_value(col);
    column_spans_read_ = false;
    return node;
  }
  int lo = span.attribute("min").as_int(), hi = span.attribute("max").as_int();
  // A span wider than col is cut in three: 2..6 split at 4 becomes 2..3, 4..4 and 5..6, with the
  // two copies keeping the span's other attributes.
  if (lo < col) {
    pugi::xml_node before = cols.insert_copy_before(span, span);
    SetAttribute(before, "max", std::to_string(col - 1));
  }
  if (hi > col) {
    pugi::xml_node after = cols.insert_copy_after(span, span);
    SetAttribute(after, "min", std::to_string(col + 1));
  }
  SetAttribute(span, "min", std::to_string(col));
  SetAttribute(span, "max", std::to_string(col));
  column_spans_read_ = false;
  return span;
}

// Undoes the padding and digit width, rounded to hundredths: 64 pixels gives (64-5)/7 = 8.43. A
// hidden column gives 0.
double Worksheet::ColumnWidth(int col) const {
  double pixels = ColumnWidthPoints(col) / kPointsPerPixel;
  if (pixels == 0) return 0;
  return std::trunc((pixels - kPaddingPixels) / kDigitPixels * 100 + 0.5) / 100;
}

void Worksheet::SetColumnWidth(int col, double chars) {
  if (!(chars >= 0 && chars <= 255)) throw OfficeError("Неверная ширина столбца: " + NumberToStored(chars));
  CheckCell({1, col});
  pugi::xml_node node = SplitColumn(col);
  // The stored width includes padding and is cut to 1/256 of a character: 8.43 gives
  // trunc(9.14428*256)/256 = 9.140625, which ColumnPixels turns back into 64 pixels.
  double width = chars == 0 ? 0 : std::trunc((chars * kDigitPixels + kPaddingPixels) / kDigitPixels * 256) / 256;
  SetAttribute(node, "width", NumberToStored(width));
  SetAttribute(node, "customWidth", "1");
  Touch();
}

// A hidden column measures 0; otherwise its own width, or the sheet default, in points.
double Worksheet::ColumnWidthPoints(int col) const {
  double pixels = default_col_pixels_;
  if (pugi::xml_node node = ColumnNode(col)) {
    if (node.attribute("hidden").as_bool()) return 0;
    if (pugi::xml_attribute w = node.attribute("width")) pixels = ColumnPixels(w.as_double());
  }
  return pixels * kPointsPerPixel;
}

// Writes state kept outside the tree into it before serializing: the merges replace <mergeCells>
// (which is removed when none remain), added breaks replace the <rowBreaks> content in ascending
// order, and <dimension> takes UsedRange. Auto-fit rows get their estimated height with
// customHeight. auto_rows_ is not cleared here, so each save recomputes those heights.
std::string Worksheet::Save() {
  pugi::xml_node root = doc_->document_element();
  if (!merges_.Empty()) {
    pugi::xml_node merges = ChildInOrder(root, "mergeCells", kSheetOrder);
    while (merges.first_child()) merges.remove_child(merges.first_child());
    for (const RangeRef& m : merges_.All())
      merges.append_child(N("mergeCell").c_str()).append_attribute("ref").set_value(RangeName(m).c_str());
    SetAttribute(merges, "count", std::to_string(merges_.All().size()));
  } else if (pugi::xml_node merges = Child(root, "mergeCells")) {
    root.remove_child(merges);
  }
  if (!row_breaks_.empty()) {
    pugi::xml_node breaks = ChildInOrder(root, "rowBreaks", kSheetOrder);
    while (breaks.first_child()) breaks.remove_child(breaks.first_child());
    std::sort(row_breaks_.begin(), row_breaks_.end());
    for (int row : row_breaks_) {
      pugi::xml_node brk = breaks.append_child(N("brk").c_str());
      brk.append_attribute("id").set_value(row);
      brk.append_attribute("max").set_value(kMaxColumns - 1);
      brk.append_attribute("man").set_value(1);
    }
    SetAttribute(breaks, "count", std::to_string(row_breaks_.size()));
    SetAttribute(breaks, "manualBreakCount", std::to_string(row_breaks_.size()));
  }
  SetAttribute(ChildInOrder(root, "dimension", kSheetOrder), "ref", UsedRange().Address());
  for (int row : auto_rows_) {
    // at() finds each auto-fit row, since AutoFitRow and CopyRows only mark rows present in rows_.
    pugi::xml_node node = rows_.at(row).node;
    SetAttribute(node, "ht", NumberToStored(EstimatedHeight(row)));
    SetAttribute(node, "customHeight", "1");
  }
  return SaveXml(*doc_);
}

}  // namespace tv::office

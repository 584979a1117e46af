/*
 * Lays out the month's summary sheets from parts the callers prepare. ReadRequisites takes the
 * organisation's names from a table's first row, and FilterLine and MonthTitle compose heading
 * texts. FillGroupSheet writes the heading into rows 2 to 5, then one line per group from
 * frame.first_row, then the total right after them. It then draws the borders, puts three
 * signatures on every second row below the total and returns the total's row.
 */
#include "worker/documents/group_sheet.h"

#include <chrono>
#include <utility>

#include "platform/office/text_fit.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/documents/document_frame.h"

namespace tv::worker {
namespace {

constexpr int kLeftEdge = 1, kRightEdge = 2;
constexpr int kNameFirst = 2, kNameLast = 5, kFirstFigure = 6;
constexpr const char* kTotal = "ВСЕГО:";
constexpr const char* kGroupSignatureLine = " __________________ ";
// The templates' fonts, points: the body, and the bold supplier's heading (bold letters a tenth wider).
constexpr double kGroupFont = 10, kGroupHeadingFont = 11;

}  // namespace

Requisites ReadRequisites(MemTable& last) {
  Requisites r;
  auto hold = last.Hold();
  // An inactive table, or one without fields, also gives five empty texts.
  if (!last.Active() || last.IsEmpty() || last.FieldCount() == 0) return r;
  last.First();
  const std::vector<Column> columns = last.Columns();
  // A name is read only when a column matches it case-insensitively, so a table lacking, say, FABO
  // still fills the other four and leaves FABO empty.
  auto text = [&](const char* name) {
    for (const Column& c : columns)
      if (text::EqualNoCase(c.name, name)) return last.FieldByName(name).AsString();
    return std::string();
  };
  r.pred = text("pred");
  r.dir = text("dir");
  r.fiodir = text("fiodir");
  r.GBUH = text("GBUH");
  r.FABO = text("FABO");
  return r;
}

// Every field adds a blank, empty ones too. {"", "ул. Мира"} gives "Фильтр:  ул. Мира" with two
// blanks, while {"", ""} gives an empty text.
std::string FilterLine(const std::vector<std::string>& fields) {
  bool any = false;
  std::string line = "Фильтр:";
  for (const std::string& f : fields) {
    any = any || !f.empty();
    line += " " + f;
  }
  return any ? line : std::string();
}

std::string MonthTitle(int year, int month) {
  return os::FormatDateTime("mmmm yyyy",
                            std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                std::chrono::day{1});
}

int FillGroupSheet(office::Worksheet& sheet, const GroupSheet& frame, const std::vector<SheetLine>& lines,
                   const std::vector<std::string>& total) {
  const Requisites& req = frame.requisites;
  sheet.Cells(2, 2).HorizontalAlignment(kLeft) = req.pred;
  sheet.Cells(3, 2).HorizontalAlignment(kLeft) = frame.title;
  // B4 is left-aligned even when there is no filter. Its text is written only when there is one,
  // so otherwise the template's B4 is not overwritten.
  sheet.Cells(4, 2).HorizontalAlignment(kLeft);
  if (!frame.filter_line.empty()) sheet.Cells(4, 2) = frame.filter_line;
  sheet.Cells(5, 2) = frame.group_caption;
  for (const auto& [col, caption] : frame.captions) sheet.Cells(5, col) = caption;

  // The figures start at column F. Four total cells give columns 6 to 9, so last_column is 9.
  const int last_column = kFirstFigure + static_cast<int>(total.size()) - 1;
  // The supplier and the filter wrap over the table's width instead of running off the page.
  for (const auto& [row, font] : {std::pair{2, kGroupHeadingFont}, {4, kGroupFont}}) {
    sheet.Range(row, kNameFirst, row, last_column).MergeCells(true);
    office::FitBlock(sheet, sheet.Range(row, kNameFirst, row, last_column), font);
  }
  // The lines and the total both use this writer. The name is merged over B to E, the figures fill
  // F onward, right-aligned, and the row grows to the name's wrapped height.
  auto write = [&](int row, const std::string& name, int name_alignment, const std::vector<std::string>& cells) {
    sheet.Range(row, kNameFirst, row, kNameLast).MergeCells(true);
    sheet.Cells(row, kNameFirst).HorizontalAlignment(name_alignment) = name;
    for (size_t c = 0; c < cells.size(); ++c) sheet.Cells(row, kFirstFigure + static_cast<int>(c)) = cells[c];
    sheet.Range(row, kFirstFigure, row, last_column).HorizontalAlignment(kRight);
    // A long budget's or settlement's name wraps between words and its line grows, the figures level with
    // its first line.
    office::FitBlock(sheet, sheet.Range(row, kNameFirst, row, kNameLast), kGroupFont);
    sheet.Range(row, kFirstFigure, row, last_column).VerticalAlignment(kVerticalTop);
  };
  int row = frame.first_row;
  for (const SheetLine& line : lines) write(row++, line.name, kLeft, line.cells);
  // The total takes the row after the last line. With no lines it lands on first_row itself, e.g.
  // row 7.
  const int t = row;
  write(t, kTotal, kGeneral, total);

  // The table framed whole; its lines keep only the columns' edges, so the total stands apart below them.
  sheet.Range(frame.first_row, kNameFirst, t, last_column).Borders().LineStyle(kContinuous);
  // This runs only when there is at least one line. The lines' borders are cleared, then the left
  // edges at B and F and the right edge of the last column are drawn back, while the total row
  // keeps its full borders.
  if (t > frame.first_row) {
    const int last_line = t - 1;
    sheet.Range(frame.first_row, kNameFirst, last_line, last_column).Borders().LineStyle(kNoLine);
    sheet.Range(frame.first_row, kNameFirst, last_line, kNameFirst).Borders(kLeftEdge).LineStyle(kContinuous);
    sheet.Range(frame.first_row, kFirstFigure, last_line, last_column).Borders(kLeftEdge).LineStyle(kContinuous);
    sheet.Range(frame.first_row, last_column, last_line, last_column).Borders(kRightEdge).LineStyle(kContinuous);
  }

  const std::string signatures[] = {req.dir + kGroupSignatureLine + req.fiodir,
                                    std::string("Гл. бухгалтер") + kGroupSignatureLine + req.GBUH,
                                    std::string("Начальник АБО") + kGroupSignatureLine + req.FABO};
  for (int i = 0; i < 3; ++i) {
    // The signatures go on every second row under the total: a total at row 20 puts them at rows
    // 22, 24 and 26.
    const int r = t + 2 + 2 * i;
    sheet.Range(r, kNameFirst, r, frame.signature_last_column).MergeCells(true);
    // Broken into lines here, between words only: a double surname keeps its hyphen on one line.
    office::Range line = sheet.Range(r, kNameFirst, r, frame.signature_last_column);
    sheet.Cells(r, kNameFirst).HorizontalAlignment(kLeft) =
        office::BrokenBetweenWords(signatures[i], line.Width(), kGroupFont);
    office::FitBlock(sheet, line, kGroupFont);
  }
  return t;
}

}  // namespace tv::worker

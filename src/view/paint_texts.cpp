// Texts: labels (one line or several) and memos (lines, word wrap, caret, scrolling to the newest line).

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

#include "platform/form/label.h"
#include "platform/form/memo.h"
#include "view/control_painters.h"
#include "view/theme.h"

namespace tv::view {
namespace {

// Pixel sizes that FontOf falls back on for labels and memos, taken from the form model's defaults
// per kind.
const int kLabelFontPx = tv::form::DefaultFontPx(tv::form::Kind::Label);
const int kMemoFontPx = tv::form::DefaultFontPx(tv::form::Kind::Memo);
constexpr double kScrollBarWidth = 4;

// Breaks at word boundaries, and inside a word only when that word alone is wider than the row.
QTextOption WrapOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// One line as shown: a model line, or the part of it that word wrap put on one row.
struct Row {
  // Index of the model line this row comes from; several rows share it when word wrap splits the
  // line.
  int line = 0;
  // Used to map the caret's offset in the line onto a row.
  int start = 0;  // in UTF-16 units of the line's text
  QString text;
};

// Splits each memo line into shown rows: one row per line without word wrap, otherwise one per
// QTextLine of the given width. The row count times the line spacing is therefore the memo's
// content height.
std::vector<Row> LayOut(const tv::form::Memo& memo, const QFont& font, double width) {
  std::vector<Row> rows;
  for (int i = 0; i < memo.LineCount(); ++i) {
    const QString line = ToQString(memo.Lines()[static_cast<size_t>(i)]);
    // An empty line takes a single row of its own without a layout.
    if (!memo.WordWrap() || line.isEmpty()) {
      rows.push_back({i, 0, line});
      continue;
    }
    QTextLayout layout(line, font);
    layout.setTextOption(WrapOption());
    layout.beginLayout();
    // Each created line gets the full width before its text range is read; textStart and
    // textLength are in UTF-16 units of the line.
    for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
      piece.setLineWidth(width);
      rows.push_back({i, piece.textStart(), line.mid(piece.textStart(), piece.textLength())});
    }
    layout.endLayout();
  }
  return rows;
}

// Draws only a thumb, with no track, in the strip right of inner, and draws nothing when all
// content fits.
void PaintScrollBar(QPainter& p, const QRectF& inner, double content, double scroll) {
  if (content <= inner.height()) return;
  const double track = inner.height();
  // The thumb's length is the visible share of the content, at least 24 px: inner height 100 and
  // content 400 give 25. Its top moves over track minus thumb as scroll goes from 0 to its
  // maximum, so scroll 150 of 300 puts it 37.5 px down.
  const double thumb = std::max(24.0, track * inner.height() / content);
  const double top = inner.top() + (track - thumb) * scroll / (content - inner.height());
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(theme::kMutedText.red(), theme::kMutedText.green(), theme::kMutedText.blue(), 120));
  p.drawRoundedRect(QRectF(inner.right() + 2, top, kScrollBarWidth, thumb), 2, 2);
  p.restore();
}

}  // namespace

// Returns the label's text as painted, with every line break turned into \n. With word wrap off,
// each line is also elided to the label's width in the label's font.
QString LabelTextAsShown(const tv::form::Label& label) {
  QString text = ToQString(label.Text());
  // CRLF is replaced first, so that it becomes one break and not two.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (label.WordWrap()) return text;
  // A line longer than the label ends in an ellipsis rather than being cut off unseen.
  const QFontMetricsF metrics(FontOf(label, kLabelFontPx));
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, label.Width());
  return lines.join(QLatin1Char('\n'));
}

// Splits one line into rows no wider than width. An empty line still gives one empty row, so a
// blank line keeps its height.
QStringList WrappedRows(const QString& line, const QFont& font, double width) {
  QStringList rows;
  QTextLayout layout(line, font);
  layout.setTextOption(WrapOption());
  layout.beginLayout();
  for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
    piece.setLineWidth(width);
    rows.push_back(line.mid(piece.textStart(), piece.textLength()));
  }
  layout.endLayout();
  if (rows.isEmpty()) rows.push_back(QString());
  return rows;
}

void PaintLabel(QPainter& p, const tv::form::Label& label) {
  QString text = LabelTextAsShown(label);
  if (text.isEmpty()) return;
  // Decided before wrapping: text with line breaks is aligned to the top, while a single line is
  // centred vertically even if wrapping gives it more rows.
  const bool several = text.contains(QLatin1Char('\n'));
  const QRectF rect = LocalRect(label);
  if (label.WordWrap()) {
    // Each line wrapped in turn, so that no long word runs past the label's edge.
    QStringList rows;
    // Wraps at the label's width, so drawText receives lines that already fit.
    for (const QString& line : text.split(QLatin1Char('\n'))) rows += WrappedRows(line, FontOf(label, kLabelFontPx), rect.width());
    text = rows.join(QLatin1Char('\n'));
  }
  const int flags = static_cast<int>(HorizontalAlign(label.Align()) | (several ? Qt::AlignTop : Qt::AlignVCenter));
  p.setFont(FontOf(label, kLabelFontPx));
  p.setPen(TextColorOf(label));
  p.drawText(rect, flags, text);
}

// Paints the frame, then the visible rows clipped to the inner area, then the caret, then the
// scroll bar. The scroll position is in pixels.
void PaintMemo(QPainter& p, const tv::form::Memo& memo, const PaintState& state) {
  const QRectF r = LocalRect(memo);
  const bool focused = state.focused == &memo;
  PaintFieldFrame(p, r, focused, memo.FillColor());

  const QFont font = FontOf(memo, kMemoFontPx);
  const QFontMetricsF metrics(font);
  // Room at the right for the scroll bar (4 px wide plus a 4 px gap), kept only when bars are
  // shown.
  const double bar = memo.ShowScrollBars() ? kScrollBarWidth + 4 : 0;
  const QRectF inner = r.adjusted(kTextMargin, 5, -kTextMargin - bar, -5);
  // A memo too small for any text shows only its frame.
  if (inner.width() <= 0 || inner.height() <= 0) return;
  const std::vector<Row> rows = LayOut(memo, font, inner.width());
  const double step = metrics.lineSpacing();
  const double content = step * static_cast<double>(rows.size());
  const double max_scroll = std::max(0.0, content - inner.height());
  // ScrolledToEnd pins the view to the last rows whatever ScrollY says. Otherwise ScrollY is
  // clamped: 500 with content 400 in a 100 px area becomes 300.
  const double scroll = memo.ScrolledToEnd() ? max_scroll : std::clamp(memo.ScrollY(), 0.0, max_scroll);

  p.save();
  // The clip reaches 2 px beyond the inner area, so a caret at a row's edge and glyph overhangs
  // are not cut.
  p.setClipRect(inner.adjusted(-2, -2, 2, 2));
  p.setFont(font);
  p.setPen(TextColorOf(memo));
  const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
  for (size_t k = 0; k < rows.size(); ++k) {
    const double y = inner.top() + step * static_cast<double>(k) - scroll;
    // Rows wholly above or below the inner area are skipped; rows partly inside are drawn and
    // clipped.
    if (y + step < inner.top() || y > inner.bottom()) continue;
    p.drawText(QRectF(inner.left(), y, inner.width(), step), flags, rows[k].text);
  }
  // The caret shows only in the focused memo, during the lit phase, and on an existing line.
  if (focused && state.caret_on && memo.CaretLine() < memo.LineCount()) {
    const QString line = ToQString(memo.Lines()[static_cast<size_t>(std::max(0, memo.CaretLine()))]);
    // CaretPos counts code points; it is converted to UTF-16 to compare with row starts.
    const int at = Utf16Offset(line, memo.CaretPos());
    for (size_t k = 0; k < rows.size(); ++k) {
      const Row& row = rows[k];
      const bool last_of_line = k + 1 == rows.size() || rows[k + 1].line != row.line;
      // Finds the caret's row. An offset equal to a row's end belongs to the next row of the same
      // line, except on the line's last row. With rows at 0 and 10 of a 15-unit line, offset 10
      // goes to the start of the second row and offset 15 to its end.
      if (row.line != memo.CaretLine() || at < row.start || (at >= row.start + row.text.size() && !last_of_line)) {
        continue;
      }
      const double x = inner.left() + metrics.horizontalAdvance(row.text.left(at - row.start));
      const double y = inner.top() + step * static_cast<double>(k) - scroll;
      // A 1.6 px bar as tall as the font, centred vertically in the row.
      p.fillRect(QRectF(x, y + (step - metrics.height()) / 2, 1.6, metrics.height()), theme::kFieldFocus);
      break;
    }
  }
  p.restore();
  // Painted after restore, outside the clip, since the thumb lies to the right of inner.
  if (memo.ShowScrollBars()) PaintScrollBar(p, inner, content, scroll);
}

}  // namespace tv::view

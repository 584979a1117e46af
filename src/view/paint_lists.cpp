// Row-wise controls: string grids (heading row, owner-drawn cells, selected row) and list boxes.

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/form/list_box.h"
#include "platform/form/string_grid.h"
#include "view/control_painters.h"
#include "view/theme.h"

namespace tv::view {
namespace {

const int kGridFontPx = tv::form::DefaultFontPx(tv::form::Kind::StringGrid);
const int kListFontPx = tv::form::DefaultFontPx(tv::form::Kind::ListBox);
constexpr double kBarWidth = 4;

// A thin thumb on the right edge telling where the shown rows lie among all of them.
void PaintRowBar(QPainter& p, const QRectF& area, int first, int shown, int total) {
  // Nothing is drawn when every row fits or none is shown. Example: an area 200 high showing 10 of
  // 40 rows from row 15 gets a thumb max(20, 50) = 50 high, its top (200 − 50) × 15 / 30 = 75
  // below the area's top.
  if (total <= shown || shown <= 0) return;
  const double thumb = std::max(20.0, area.height() * shown / total);
  const double top = area.top() + (area.height() - thumb) * first / std::max(1, total - shown);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(theme::kMutedText.red(), theme::kMutedText.green(), theme::kMutedText.blue(), 120));
  p.drawRoundedRect(QRectF(area.right() - kBarWidth - 2, top, kBarWidth, thumb), 2, 2);
  p.restore();
}

// Without the keyboard the selection is half transparent (alpha 130), so the focused control's
// selected row stands out.
QColor SelectionColor(bool focused) {
  QColor c = theme::kSelection;
  if (!focused) c.setAlpha(130);
  return c;
}

}  // namespace

// Takes the grid non-const and asks it, through PaintCell, for the look of each shown cell.
void PaintStringGrid(QPainter& p, tv::form::StringGrid& grid, const PaintState& state) {
  const QRectF r = LocalRect(grid);
  const bool focused = state.focused == &grid;
  PaintFieldFrame(p, r, focused, grid.FillColor());
  const QRectF inner = r.adjusted(1, 1, -1, -1);
  // A row height below 1 is raised to 1, so the rows always advance down the grid.
  const double row_h = std::max(1.0, grid.RowHeight());
  const QFont grid_font = FontOf(grid, kGridFontPx);
  const QColor grid_color = TextColorOf(grid);

  p.save();
  p.setClipRect(inner);
  double top = inner.top();
  // The header band takes one row height above the rows and pushes top down by it; hidden columns
  // take no width in it.
  if (grid.ShowHeader()) {
    const QRectF band(inner.left(), top, inner.width(), row_h);
    p.fillRect(band, theme::kPanelCaption);
    QFont heading = grid_font;
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(theme::kMutedText);
    double x = inner.left();
    for (const auto& column : grid.Columns()) {
      if (!column.visible) continue;
      PaintLine(p, QRectF(x + kTextMargin, top, column.width - 2 * kTextMargin, row_h), ToQString(column.header),
                Qt::AlignLeft);
      x += column.width;
    }
    p.setPen(QPen(theme::kPanelBorder, 1));
    p.drawLine(QPointF(inner.left(), band.bottom()), QPointF(inner.right(), band.bottom()));
    top += row_h;
  }

  // Whole rows only, as many as the grid counts in view, so that the last one shown is never cut.
  const int fixed = std::min(grid.FixedRows(), grid.RowCount());
  // first serves only the scroll bar: the top scrolling row, never above the fixed rows.
  const int first = std::max(fixed, grid.TopRow());
  double y = top;
  // RowsInView decides which rows appear; they are stacked one row height apart from the top.
  for (const int row : grid.RowsInView()) {
    const QRectF line(inner.left(), y, inner.width(), row_h);
    if (row < fixed) p.fillRect(line, theme::kPanelCaption);  // a heading kept as cells reads as one
    // The selection is filled over the fixed-row band and under the cell fills and text.
    if (row == grid.Row()) p.fillRect(line, SelectionColor(focused));
    double x = inner.left();
    for (int c = 0; c < grid.ColCount(); ++c) {
      const auto& column = grid.Column(c);
      if (!column.visible) continue;
      const QRectF cell(x, y, column.width, row_h);
      x += column.width;
      // A column starting at or past the right edge ends the row; a partly shown one is still
      // painted and cut by the clip.
      if (cell.left() >= inner.right()) break;
      const tv::form::CellPaint paint = grid.PaintCell(c, row);
      if (paint.fill != tv::form::colors::None) {
        const double before = p.opacity();
        // fill_opacity is clamped to 0..1 and multiplied into the current opacity, which is put
        // back before the text.
        p.setOpacity(before * std::clamp(paint.fill_opacity, 0.0, 1.0));
        p.fillRect(cell, ToQColor(paint.fill, theme::kLightCoral));
        p.setOpacity(before);
      }
      if (paint.text.empty()) continue;
      // A cell font with no family, no size and not bold means the grid's own font.
      p.setFont(paint.font.family.empty() && paint.font.size <= 0 && !paint.font.bold ? grid_font
                                                                                       : FontOf(paint.font, kGridFontPx));
      p.setPen(ToQColor(paint.color, grid_color));
      PaintLine(p, cell.adjusted(kTextMargin, 0, -kTextMargin, 0), ToQString(paint.text), HorizontalAlign(paint.align));
    }
    // The line under the last fixed row is drawn in the border colour even when row lines are off.
    if (grid.ShowRowLines() || row == fixed - 1) {
      p.setPen(QPen(row == fixed - 1 ? theme::kPanelBorder : theme::kGridLine, 1));
      p.drawLine(QPointF(inner.left(), y + row_h - 0.5), QPointF(inner.right(), y + row_h - 0.5));
    }
    y += row_h;
  }
  p.restore();
  // The bar measures the scrolling rows that hold text (a grid may count more rows than it fills).
  if (grid.ShowScrollBars()) {
    const double bar_top = top + fixed * row_h;
    const int shown = grid.VisibleRowCount();
    // Example: 2 fixed rows, 30 written, RowCount 100, first 10, 8 shown gives total max(30,
    // min(100, 18)) − 2 = 28, so the thumb sits at 8 of 20 scrollable positions.
    const int total = std::max(grid.WrittenRowCount(), std::min(grid.RowCount(), first + shown)) - fixed;
    PaintRowBar(p, QRectF(inner.left(), bar_top, inner.width(), inner.bottom() - bar_top), first - fixed, shown, total);
  }
}

void PaintListBox(QPainter& p, const tv::form::ListBox& list, const PaintState& state) {
  const QRectF r = LocalRect(list);
  const bool focused = state.focused == &list;
  PaintFieldFrame(p, r, focused, list.FillColor());
  // Items take the whole height (a list n items high shows n whole items); the frame is drawn over their edge.
  const QRectF inner = r.adjusted(2, 0, -2, 0);
  // Items under 1 high count as 1 high; an ItemWidth of 0 or less means the whole inner width, and
  // a wider one is cut to it.
  const double item_h = std::max(1.0, list.ItemHeight());
  const double item_w = list.ItemWidth() > 0 ? std::min(list.ItemWidth(), inner.width()) : inner.width();
  const QColor default_color = TextColorOf(list);

  p.save();
  p.setClipRect(inner);
  p.setFont(FontOf(list, kListFontPx));
  // A negative TopIndex starts from the first item.
  int index = std::max(0, list.TopIndex());
  // The loop stops after the last item or at the first item starting below the inner area; one
  // starting just above the bottom is cut by the clip.
  for (double y = inner.top(); index < list.Count() && y < inner.bottom(); ++index, y += item_h) {
    const QRectF item(inner.left(), y, item_w, item_h);
    if (index == list.ItemIndex()) {
      QPainterPath marker;
      marker.addRoundedRect(item.adjusted(1, 1, -1, -1), 3, 3);
      p.fillPath(marker, SelectionColor(focused));
    }
    p.setPen(ToQColor(list.ItemColor(index), default_color));
    PaintLine(p, item.adjusted(kTextMargin, 0, -kTextMargin, 0), ToQString(list.Items()[static_cast<size_t>(index)]),
              Qt::AlignLeft);
  }
  p.restore();
  // The bar is given TopIndex as it is, while the loop above starts at no less than 0.
  PaintRowBar(p, inner, list.TopIndex(), list.VisibleItemCount(), list.Count());
}

}  // namespace tv::view

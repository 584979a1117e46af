#pragma once
// One painter per kind of control. Each paints the control in its own coordinates (the painter stands at its
// top-left corner, at the control's opacity); children are the tree walk's business (form_painter.h).

#include <QString>

#include "view/paint_util.h"

class QPainter;

namespace tv::form {
class CheckBox;
class Control;
class Edit;
class Image;
class Label;
class ListBox;
class Memo;
class PlotGrid;
class StringGrid;
class TimeEdit;
}  // namespace tv::form

namespace tv::view {

// The form's client area behind everything.
void PaintScreen(QPainter& p, const QRectF& r, tv::form::Color fill);

// Pictures: panels, menu tiles, highlights, the background, named pictures. A tile's caption goes over its
// children (the highlight), so the walk calls PaintTileCaption after them.
void PaintImage(QPainter& p, const tv::form::Image& image);
void PaintTileCaption(QPainter& p, const tv::form::Image& image);

void PaintEdit(QPainter& p, const tv::form::Edit& edit, const PaintState& state);
void PaintTimeEdit(QPainter& p, const tv::form::TimeEdit& edit, const PaintState& state);
void PaintCheckBox(QPainter& p, const tv::form::CheckBox& box, const PaintState& state);
void PaintLabel(QPainter& p, const tv::form::Label& label);
// A label's text as painted: lines separated by line feeds, each line of a label without word wrap cut to
// the label's width with an ellipsis.
QString LabelTextAsShown(const tv::form::Label& label);
// One line of text laid out as word wrap shows it at this width: words go whole to the next row, and a
// word wider than the row (a long number, a name without blanks) is broken where the row ends rather
// than running past it. Labels and memos with word wrap paint their lines so.
QStringList WrappedRows(const QString& line, const QFont& font, double width);
void PaintMemo(QPainter& p, const tv::form::Memo& memo, const PaintState& state);
// Grids ask the model for each cell (its owner drawing runs then), so they take the grid itself.
void PaintStringGrid(QPainter& p, tv::form::StringGrid& grid, const PaintState& state);
void PaintListBox(QPainter& p, const tv::form::ListBox& list, const PaintState& state);
void PaintPlotGrid(QPainter& p, const tv::form::PlotGrid& chart);

}  // namespace tv::view

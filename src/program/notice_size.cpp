#include "program/notice_size.h"

#include <algorithm>

#include "platform/form/font_metrics.h"

namespace tv::program {
namespace {

// The design's sizes: the label holds four lines of its font, the panel frames it.
constexpr double kLabelHeight = 106;
constexpr double kLabelTop = 12;
constexpr double kPanelBelowLabel = 12;
// The panel never reaches higher than this above the screen's top.
constexpr double kTopMargin = 10;

}  // namespace

double NoticeTextHeight(const TForm1& f) {
  const auto lines = tv::form::WrapLines(f.labmes2, f.labmes2.Text(), f.labmes2.Width());
  const int px = tv::form::FontPx(f.labmes2.GetFont(), tv::form::DefaultFontPx(tv::form::Kind::Label));
  return static_cast<double>(lines.size()) * px * tv::form::kLineSpacing;
}

void FitNotice(TForm1& f) {
  const double bottom = f.Imes2.Y() + f.Imes2.Height();
  const double most = std::max(kLabelHeight, bottom - kTopMargin - kLabelTop - kPanelBelowLabel);
  const double label = std::clamp(NoticeTextHeight(f) + 2, kLabelHeight, most);
  f.labmes2.SetY(kLabelTop);
  f.labmes2.SetHeight(label);
  f.Imes2.SetHeight(kLabelTop + label + kPanelBelowLabel);
  f.Imes2.SetY(bottom - f.Imes2.Height());
}

}  // namespace tv::program

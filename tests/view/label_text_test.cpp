// Labels as painted: a line longer than its label ends in an ellipsis within the label's width, and the
// key legend keeps room for all its lines on both screens.

#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/form/event_loop.h"
#include "program/key_legend.h"
#include "program/main_form.h"
#include "program/screen_layout.h"
#include "view/control_painters.h"

namespace tv::view {
namespace {

constexpr QChar kEllipsis(0x2026);

double WidestLine(const tv::form::Label& label, const QString& text) {
  const QFontMetricsF metrics(FontOf(label, 15));
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

TEST(LabelTextTest, TheUserLineEndsInAnEllipsisWhereItIsTooLong) {
  tv::form::EventLoop loop;
  tv::program::TForm1 form(loop);
  form.Label3.SetText("Смирнова Е.В. Инженер");
  const QString fits = LabelTextAsShown(form.Label3);
  form.Label3.SetText("Константинопольская-Задунайская Е.В. Ведущий инженер абонентского отдела");
  const QString cut = LabelTextAsShown(form.Label3);
  EXPECT_EQ(fits, QString::fromUtf8("Смирнова Е.В. Инженер"));
  EXPECT_TRUE(cut.startsWith(QString::fromUtf8("Константинопольская"))) << cut.toStdString();
  EXPECT_TRUE(cut.endsWith(kEllipsis)) << cut.toStdString();
  EXPECT_LE(WidestLine(form.Label3, cut), form.Label3.Width());
}

TEST(LabelTextTest, EachLineIsCutOnItsOwnAndWrappedLabelsAreLeftToTheirWrapping) {
  tv::form::Label label("month");
  label.SetSize(60, 40);
  label.SetFontSize(12);
  label.SetText("Сентябрь\r\n1234567890123,45");
  const QStringList lines = LabelTextAsShown(label).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_FALSE(lines[0].endsWith(kEllipsis)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(kEllipsis)) << lines[1].toStdString();
  EXPECT_LE(WidestLine(label, lines.join(QLatin1Char('\n'))), label.Width());

  label.SetWordWrap(true);
  label.SetText("Длинная строка, которую перенос слов разобьёт на несколько строк");
  EXPECT_EQ(LabelTextAsShown(label), QString::fromUtf8("Длинная строка, которую перенос слов разобьёт на несколько строк"));
}

TEST(LabelTextTest, TheKeyLegendShowsEveryLineOnBothScreens) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    tv::form::EventLoop loop;
    tv::program::TForm1 form(loop);
    form.SetScreenSize(w, h);
    tv::program::ApplyScreenLayout(form);
    form.Info.SetText(tv::program::KeyLegend());
    const QFontMetricsF metrics(FontOf(form.Info, 15));
    const QRectF needs = metrics.boundingRect(QRectF(0, 0, form.Info.Width(), 10000), Qt::TextWordWrap,
                                              LabelTextAsShown(form.Info));
    EXPECT_LE(needs.height(), form.Info.Height());
    EXPECT_GE(form.butnas.Height(), 60) << "the main menu's tiles keep their captions";
  }
}

}  // namespace
}  // namespace tv::view

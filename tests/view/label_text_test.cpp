// Labels as painted: a line longer than its label ends in an ellipsis within the label's width, and the
// key legend keeps room for all its lines on both screens.

#include <QFontMetricsF>
#include <QStringList>

#include <utility>

#include <gtest/gtest.h>

#include "platform/form/event_loop.h"
#include "platform/form/font_metrics.h"
#include "program/key_legend.h"
#include "program/main_form.h"
#include "program/notice_size.h"
#include "program/screen_layout.h"
#include "view/control_painters.h"

namespace tv::view {
namespace {

// The single-character ellipsis that a cut line must end with.
constexpr QChar kEllipsis(0x2026);
// The two screen sizes the layout tests repeat over.
constexpr std::pair<int, int> kScreens[] = {{1366, 768}, {1920, 1080}};

// The main form laid out for a screen of this size.
struct LaidOutForm {
  // The screen size is set first, since ApplyScreenLayout lays the form out for it.
  LaidOutForm(int w, int h) {
    form.SetScreenSize(w, h);
    tv::program::ApplyScreenLayout(form);
  }
  // Declared before the form, so the loop exists when the form is built with it.
  tv::form::EventLoop loop;
  tv::program::TForm1 form{loop};
};

// Measures each '\n'-separated line in the label's font and returns the largest advance, so a
// multi-line text is judged by its widest row; an empty text gives 0.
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
  // A text that fits comes back unchanged, with no ellipsis.
  const QString fits = LabelTextAsShown(form.Label3);
  form.Label3.SetText("Константинопольская-Задунайская Е.В. Ведущий инженер абонентского отдела");
  const QString cut = LabelTextAsShown(form.Label3);
  EXPECT_EQ(fits, QString::fromUtf8("Смирнова Е.В. Инженер"));
  EXPECT_TRUE(cut.startsWith(QString::fromUtf8("Константинопольская"))) << cut.toStdString();
  EXPECT_TRUE(cut.endsWith(kEllipsis)) << cut.toStdString();
  // Measured in the label's own font, the cut text fits the label's width.
  EXPECT_LE(WidestLine(form.Label3, cut), form.Label3.Width());
}

TEST(LabelTextTest, EachLineIsCutOnItsOwnAndWrappedLabelsAreLeftToTheirWrapping) {
  tv::form::Label label("month");
  label.SetSize(60, 40);
  label.SetFontSize(12);
  // The "\r\n" still splits into exactly two lines, so the carriage return makes no extra line.
  label.SetText("Сентябрь\r\n1234567890123,45");
  const QStringList lines = LabelTextAsShown(label).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  // In 60 pixels the month fits but the long number does not, so only the second line is cut.
  EXPECT_FALSE(lines[0].endsWith(kEllipsis)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(kEllipsis)) << lines[1].toStdString();
  EXPECT_LE(WidestLine(label, lines.join(QLatin1Char('\n'))), label.Width());

  // With word wrap on, the text comes back whole, left for the wrapping to break.
  label.SetWordWrap(true);
  label.SetText("Длинная строка, которую перенос слов разобьёт на несколько строк");
  EXPECT_EQ(LabelTextAsShown(label), QString::fromUtf8("Длинная строка, которую перенос слов разобьёт на несколько строк"));
}

TEST(LabelTextTest, TheKeyLegendShowsEveryLineOnBothScreens) {
  for (const auto& [w, h] : kScreens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    LaidOutForm laid_out(w, h);
    tv::program::TForm1& form = laid_out.form;
    form.Info.SetText(tv::program::KeyLegend());
    const QFontMetricsF metrics(FontOf(form.Info, 15));
    // A width equal to the label's and a height of 10000 measure the wrapped legend's full height
    // without limiting it.
    const QRectF needs = metrics.boundingRect(QRectF(0, 0, form.Info.Width(), 10000), Qt::TextWordWrap,
                                              LabelTextAsShown(form.Info));
    EXPECT_LE(needs.height(), form.Info.Height());
    EXPECT_GE(form.butnas.Height(), 60) << "the main menu's tiles keep their captions";
  }
}

// The board and the notice wrap long unbroken values within their width, and the notice panel grows to
// the height its message takes as painted.
TEST(LabelTextTest, TheBoardAndTheNoticeKeepLongValuesInsideTheirWidth) {
  // 151 letters make the value one longer than the 150 the message names, and with no spaces it
  // can only be broken inside the word.
  std::string long_name;
  for (int i = 0; i < 151; ++i) long_name += "Ж";
  const std::string board_line = "Строка 2: Значение поля \"ФИО\" длиннее 150 символов: \"" + long_name + "\"";
  const std::string notice =
      std::string("Внимание!\nПечать не закончена: Акт выполненных работ (оказанных услуг), Счет напечатаны, "
                  "Счет-фактура не напечатана: нет принтера. Номер 1 израсходован, следующий свободный номер 2; "
                  "чтобы повторить печать под № 1, введите 1. Телефон 7") + std::string(32, '9');
  for (const auto& [w, h] : kScreens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    LaidOutForm laid_out(w, h);
    tv::program::TForm1& form = laid_out.form;

    const QFont board_font = FontOf(form.Memo1, 15);
    // The text margin is taken off both sides to get the width rows may fill.
    const double board_width = form.Memo1.Width() - 2 * tv::form::kTextMargin;
    const QString line = QString::fromStdString(board_line);
    const QStringList rows = WrappedRows(line, board_font, board_width);
    EXPECT_GT(rows.size(), 1);
    // Joining the rows with nothing between them must give back the line: wrapping only splits it.
    EXPECT_EQ(rows.join(QString()), line) << "nothing of the value is lost";
    // Trimmed, so spaces left at a break do not count towards the width.
    for (const QString& row : rows) EXPECT_LE(QFontMetricsF(board_font).horizontalAdvance(row.trimmed()), board_width);

    // The panel's bottom edge, taken before FitNotice, so later checks can see that it stays put.
    const double bottom = form.Imes2.Y() + form.Imes2.Height();
    form.labmes2.SetText(notice);
    tv::program::FitNotice(form);
    const QFont notice_font = FontOf(form.labmes2, 15);
    int painted = 0;
    // Each '\n' part is wrapped on its own, as painted, counting every row.
    for (const QString& part : QString::fromStdString(notice).split(QLatin1Char('\n'))) {
      for (const QString& row : WrappedRows(part, notice_font, form.labmes2.Width())) {
        EXPECT_LE(QFontMetricsF(notice_font).horizontalAdvance(row.trimmed()), form.labmes2.Width());
        ++painted;
      }
    }
    EXPECT_GT(painted, 4) << "longer than the design's four lines";
    // The label must hold every counted row at the font's line spacing and sit inside the panel.
    EXPECT_LE(painted * QFontMetricsF(notice_font).lineSpacing(), form.labmes2.Height());
    EXPECT_LE(form.labmes2.Y() + form.labmes2.Height(), form.Imes2.Height());
    EXPECT_DOUBLE_EQ(form.Imes2.Y() + form.Imes2.Height(), bottom) << "the panel grows upwards";
    EXPECT_GE(form.Imes2.Y(), 0);

    // A short message gives the panel back its design height.
    form.labmes2.SetText("Внимание!\nМесяц закрыт.");
    tv::program::FitNotice(form);
    // FitNotice shrinks as well as grows: the panel returns to 130 with its bottom unchanged.
    EXPECT_DOUBLE_EQ(form.Imes2.Height(), 130);
    EXPECT_DOUBLE_EQ(form.Imes2.Y() + form.Imes2.Height(), bottom);
  }
}

}  // namespace
}  // namespace tv::view

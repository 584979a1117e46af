/*
 * Drives a FormWidget over a SmallForm with Qt test events. It checks that keys reach the form's
 * handlers as virtual key codes with a Shift flag, and that typed text goes through the edit's own
 * editing. It also checks that many model changes in one turn give one repaint, and that closing
 * the form or the window closes both, once. Activation and minimise requests must reach the form
 * too. The fixture shows the widget and waits for it to be exposed before each test sends keys.
 */
#include "view/form_widget.h"

#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "process_until.h"
#include "small_form.h"

namespace tv::view {
namespace {

using testing::ProcessUntil;
using tv::form::Control;

// One handler call as recorded; the defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Press {
  int key;
  char32_t ch;
  unsigned shift;
  bool operator==(const Press&) const = default;
};

// Types each character as the keyboard would: Qt names a key by its capital letter, the text is the character.
void TypeText(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    // For "д" the key sent is that of "Д" and the text "д"; digits, the space and the period are
    // unchanged by toUpper.
    const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, &widget, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, &widget, key, QString(c), Qt::NoModifier);
  }
}

// Counts Paint events reaching the watched widget; returning false lets every event go on, so
// painting itself is unaffected.
class PaintCounter : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class FormWidgetTest : public ::testing::Test {
 protected:
  // The model's focus goes to the edit first; the ASSERT stops the test if the window is never
  // exposed, since key events sent earlier would be lost.
  void SetUp() override {
    form.edit.SetFocus();
    widget.resize(800, 600);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.setFocus();
  }

  // Members are built in declaration order: the form takes the loop and the widget takes the form,
  // so reordering them would pass references to objects not yet built; the widget is destroyed
  // first.
  tv::form::EventLoop loop;
  testing::SmallForm form{loop};
  FormWidget widget{form};
};

TEST_F(FormWidgetTest, KeyPressesAndReleasesReachTheRoutingAsVirtualKeyCodes) {
  std::vector<Press> downs, ups;
  form.edit.OnKeyDown = [&](Control&, int& key, char32_t& ch, unsigned shift) {
    downs.push_back({key, ch, shift});
    key = 0;  // consumed: the edit's own editing must not see it
  };
  // The form-level handler still receives releases of keys the edit consumed on press.
  form.OnKeyUp = [&](Control&, int& key, char32_t& ch, unsigned shift) { ups.push_back({key, ch, shift}); };

  QTest::keyClick(&widget, Qt::Key_Return);
  QTest::keyClick(&widget, Qt::Key_F5);
  QTest::keyClick(&widget, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&widget, Qt::Key_Tab);  // not taken by Qt's focus chain
  QTest::keyClick(&widget, Qt::Key_Escape);

  // Shift is a key of its own (16), pressed before Left and released after it.
  const std::vector<Press> expected_downs{{13, 0, 0}, {116, 0, 0}, {16, 0, tv::form::kShift},
                                          {37, 0, tv::form::kShift}, {9, 0, 0}, {27, 0, 0}};
  // Releases run in reverse: Left (37) is released while Shift is still held, then Shift (16)
  // itself with no Shift flag, as it is no longer down.
  const std::vector<Press> expected_ups{{13, 0, 0}, {116, 0, 0}, {37, 0, tv::form::kShift},
                                        {16, 0, 0}, {9, 0, 0}, {27, 0, 0}};
  EXPECT_EQ(downs, expected_downs);
  EXPECT_EQ(ups, expected_ups);
}

TEST_F(FormWidgetTest, TypedCharactersGoThroughTheEditsOwnEditing) {
  // Mixes Cyrillic, a space, a digit and a period; each goes through the edit as typed characters.
  TypeText(widget, QString::fromUtf8("Дата 1."));
  EXPECT_EQ(form.edit.Text(), "Дата 1.");
  QTest::keyClick(&widget, Qt::Key_Backspace);
  QTest::keyClick(&widget, Qt::Key_Home);
  QTest::keyClick(&widget, Qt::Key_Delete);
  // Backspace drops the ".", Home moves the caret to the start and Delete removes "Д", leaving
  // "ата 1".
  EXPECT_EQ(form.edit.Text(), "ата 1");
}

TEST_F(FormWidgetTest, RepaintsOnceWhenTheModelChanges) {
  form.SetFocus(nullptr);  // no caret blinking in the way
  widget.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));  // nor a late activation
  PaintCounter counter;
  widget.installEventFilter(&counter);
  // The 50 ms let paints from showing settle before the baseline is taken; the next 100 ms must
  // add none.
  QTest::qWait(50);
  const int quiet = counter.count;
  QTest::qWait(100);
  EXPECT_EQ(counter.count, quiet) << "nothing changed, nothing to paint";

  // Ten changes without returning to Qt in between; the widget must merge them into one repaint.
  for (int i = 0; i < 10; ++i) form.label.SetText("Изменено " + std::to_string(i));
  ASSERT_TRUE(ProcessUntil([&] { return counter.count > quiet; }));
  // The extra wait gives a second, late repaint the chance to show up in the count.
  QTest::qWait(100);
  EXPECT_EQ(counter.count, quiet + 1) << "ten changes in one turn make one repaint";
  widget.removeEventFilter(&counter);
}

TEST_F(FormWidgetTest, ClosesWhenAHandlerClosesTheForm) {
  int closes = 0;
  form.OnClose = [&] { ++closes; };
  form.edit.OnKeyDown = [&](Control&, int& key, char32_t&, unsigned) {
    // Closing from inside the key handler must also hide the widget straight away.
    if (key == tv::form::vk::Esc) form.Close();
  };
  QTest::keyClick(&widget, Qt::Key_Escape);
  EXPECT_TRUE(form.Closed());
  EXPECT_FALSE(widget.isVisible());
  EXPECT_EQ(closes, 1);
}

TEST_F(FormWidgetTest, ClosingTheWindowClosesTheFormOnce) {
  int closes = 0;
  form.OnClose = [&] { ++closes; };
  // Showing and closing again must not call OnClose a second time, so closes stays 1.
  widget.close();
  EXPECT_TRUE(form.Closed());
  widget.show();
  widget.close();
  EXPECT_EQ(closes, 1);
}

// Built by hand so that OnActivate is set before the widget exists.
TEST(FormWidgetActivationTest, BecomingTheActiveWindowActivatesTheForm) {
  tv::form::EventLoop loop;
  testing::SmallForm form{loop};
  int activations = 0;
  form.OnActivate = [&] { ++activations; };
  FormWidget widget(form);
  widget.show();
  widget.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
  // Polled rather than checked at once, allowing the activation to arrive on a later turn.
  EXPECT_TRUE(ProcessUntil([&] { return activations > 0; }));
}

TEST_F(FormWidgetTest, MinimiseRequestRunsTheProgramsHookAndMinimisesTheWindow) {
  FormWidget* other = nullptr;
  int program_hook = 0;
  {
    form.OnMinimize = [&] { ++program_hook; };
    // A second widget on the same form; form.Minimize must both run the program's hook and
    // minimise this window.
    FormWidget second(form);
    other = &second;
    second.show();
    form.Minimize();
    EXPECT_EQ(program_hook, 1);
    EXPECT_TRUE(ProcessUntil([&] { return other->isMinimized() || other->windowState() & Qt::WindowMinimized; }));
  }
  form.Minimize();  // the window is gone: only the program's own hook is left
  // The count of 2 shows Minimize still runs the hook once the widget is destroyed.
  EXPECT_EQ(program_hook, 2);
}

}  // namespace
}  // namespace tv::view

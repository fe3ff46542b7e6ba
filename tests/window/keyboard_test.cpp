// Keys in the window: Tab order, whole-text selection on entering a field,
// Enter and Esc.

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Tab goes by control number, not by place: Edit11, Edit12, then Edit13.
const QStringList kTabOrder{"Button4", "Button1", "Edit1",  "Edit2",  "Edit3",  "Edit4",      "Edit5",  "ScrollBar1",
                            "Edit6",   "Edit7",   "Edit8",  "Edit9",  "Edit10", "Edit11",     "Edit12", "Edit13",
                            "Edit14",  "Edit15",  "Edit16", "Edit17", "Edit18", "Button2"};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void tabAndBacktabFollowTheControlNumbersAndSelectEachField_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
  }
  void tabAndBacktabFollowTheControlNumbersAndSelectEachField() {
    QFETCH(int, key);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // The round starts from Button4, the first control in kTabOrder.
    form.Button4->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    // One key press per control, so a full round ends back at the control it started from.
    for (qsizetype i = 0; i < kTabOrder.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
      QWidget* now = QApplication::focusWidget();
      visited << now->objectName();
      // Each line edit reached by the key must have its whole text selected.
      if (auto* edit = qobject_cast<QLineEdit*>(now)) {
        QVERIFY2(edit->hasSelectedText() && edit->selectedText() == edit->text(), qPrintable(edit->objectName()));
      }
    }
    QStringList expected;
    for (qsizetype i = 1; i <= kTabOrder.size(); ++i) {
      // A Tab moves i places forward and a Backtab i places back. For Backtab, i = 1 gives -1.
      const qsizetype step = key == Qt::Key_Tab ? i : -i;
      // In C++, % keeps the sign of the left operand, so adding the size and taking % again brings
      // negative steps into range. For example, (-1 % 22 + 22) % 22 = 21, which is Button2.
      expected << kTabOrder.at((step % kTabOrder.size() + kTabOrder.size()) % kTabOrder.size());
    }
    QCOMPARE(visited, expected);
    QCOMPARE(harness.passes, 1);  // only the first pass: moving the focus draws nothing
  }

  void clickingIntoAFieldPlacesTheCaretWithoutSelecting() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QLineEdit* edit = harness.Field("Edit12");
    // The click lands 4 pixels from the field's right end, inside its text.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!edit->hasSelectedText());
    // The field's text stays the default "1000"; clicking changes nothing.
    QCOMPARE(edit->text(), QString("1000"));
    QVERIFY(form.isVisible());
  }

  void enterPressesOnlyAFocusedButtonAndEscNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("saveDialogs");
    QTest::addColumn<bool>("closes");
    // Return or Enter in a field or on the scroll bar does nothing. On a focused button it presses
    // that button: Button1 draws one pass, Button2 opens one save dialog, and Button4 closes the
    // window. Esc does nothing anywhere, not even on Close.
    QTest::newRow("Return in a field") << "Edit5" << int(Qt::Key_Return) << 0 << 0 << false;
    QTest::newRow("keypad Enter in a field") << "Edit1" << int(Qt::Key_Enter) << 0 << 0 << false;
    QTest::newRow("Return on the scroll bar") << "ScrollBar1" << int(Qt::Key_Return) << 0 << 0 << false;
    QTest::newRow("Return on draw lines") << "Button1" << int(Qt::Key_Return) << 1 << 0 << false;
    QTest::newRow("keypad Enter on draw lines") << "Button1" << int(Qt::Key_Enter) << 1 << 0 << false;
    QTest::newRow("Return on save image") << "Button2" << int(Qt::Key_Return) << 0 << 1 << false;
    QTest::newRow("Return on Close") << "Button4" << int(Qt::Key_Return) << 0 << 0 << true;
    QTest::newRow("Esc in a field") << "Edit1" << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("Esc on draw lines") << "Button1" << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("Esc on Close") << "Button4" << int(Qt::Key_Escape) << 0 << 0 << false;
  }
  void enterPressesOnlyAFocusedButtonAndEscNothing() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, passes);
    QFETCH(int, saveDialogs);
    QFETCH(bool, closes);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    auto* target = form.findChild<QWidget*>(control);
    target->setFocus(Qt::OtherFocusReason);
    // The counts are cleared after the focus is set, so only the key itself is counted.
    harness.ResetCounts();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(harness.passes, passes);
    QCOMPARE(static_cast<int>(harness.saveRequests.size()), saveDialogs);
    // Closing is seen as the form no longer being visible.
    QCOMPARE(form.isVisible(), !closes);
    QVERIFY(harness.errorBoxes.empty());
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(keyboard, pexolar::test::KeyboardTest);
#include "keyboard_test.moc"

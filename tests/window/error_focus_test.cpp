// After the error box: the focus goes to the field at fault, with its rule
// in a tooltip beside it; the box's text stays the program's own.

#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

class ErrorFocusTest : public QObject {
  Q_OBJECT

 private slots:
  void theFocusGoesToTheFieldAtFault_data() {
    QTest::addColumn<QStringList>("settings");  // control=text, in turn
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");  // empty: the focus stays where it was
    QTest::addColumn<QString>("rule");
    QTest::newRow("not a number") << QStringList{"Edit6=1O"} << "'1O' は数値ではありません." << "Edit6"
                                  << "Not a whole number.";
    // Fields are read in order: Edit13 comes before Edit12.
    QTest::newRow("the first bad text in reading order")
        << QStringList{"Edit12=x", "Edit13=y"} << "'y' は数値ではありません." << "Edit13" << "Not a whole number.";
    QTest::newRow("first family's zero denominator")
        << QStringList{"Edit10=1", "Edit13=0"} << "0 による浮動小数点数除算." << "Edit13"
        << "denominator must not be 0";
    QTest::newRow("second family's zero denominator")
        << QStringList{"Edit15=2", "Edit17=0"} << "0 による浮動小数点数除算." << "Edit17"
        << "denominator must not be 0";
    QTest::newRow("0 / 0 in the second family")
        << QStringList{"Edit15=2", "Edit16=0", "Edit17=0"} << "不正な浮動小数点数演算命令." << "Edit17"
        << "denominator must not be 0";
    QTest::newRow("both zero: the first one fails")
        << QStringList{"Edit10=1", "Edit13=0", "Edit15=1", "Edit17=0"} << "0 による浮動小数点数除算." << "Edit13"
        << "denominator must not be 0";
  }
  void theFocusGoesToTheFieldAtFault() {
    QFETCH(QStringList, settings);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, rule);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    for (const QString& setting : settings) {
      harness.Field(qPrintable(setting.section('=', 0, 0)))->setText(setting.section('=', 1));
    }
    form.Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button1, Qt::Key_Space);  // "draw lines"
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(harness.errorBoxes[0].text, box);
    QLineEdit* edit = harness.Field(qPrintable(field));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(edit->hasSelectedText() && edit->selectedText() == edit->text());  // ready to be typed over
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(rule), qPrintable(QToolTip::text()));
    QToolTip::hideText();
  }

  void anErrorDuringStartMovesNoFocus() {
    TFormHarness harness;
    harness.pass = [](TCanvas&, const TReadDrawParams&, TPassControl*) { throw EConvertError("'q' は数値ではありません"); };
    TForm1& form = harness.Create();
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QVERIFY(!form.isVisible());
    QVERIFY(!QToolTip::isVisible());
    // With the first pass failed, the first activation's focus is the first
    // control in tab order, as it always was.
    QVERIFY(harness.ShowAndActivate());
    QCOMPARE(QApplication::focusWidget(), form.Button4);
  }

  void anErrorThatNamesNoFieldLeavesTheFocus() {
    TFormHarness harness;
    harness.saveAnswers = {QString("/nonexistent-folder/picture.bmp")};
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    form.Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button2, Qt::Key_Space);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    QCOMPARE(QApplication::focusWidget(), form.Button2);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(error_focus, pexolar::test::ErrorFocusTest);
#include "error_focus_test.moc"

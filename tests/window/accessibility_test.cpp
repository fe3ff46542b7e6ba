// What a screen reader finds: a name and a description for every control
// that takes input and for the picture, captions linked to their fields, and
// a description of the picture that follows every pass.

#include <QAccessible>
#include <QLabel>
#include <QSet>
#include <QTest>

#include "core/draw_params.h"
#include "app/field_help.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

QString Accessible(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  // A widget with no accessible interface gives a marker text, so the checks fail on a readable
  // name instead of a null pointer.
  return iface ? iface->text(text) : QString("(no interface)");
}

// The controls a screen reader must be able to name.
QStringList NamedControls() {
  // Four buttons and widgets named outright, then one control for each entry of the field table.
  QStringList names{"Button4", "Button1", "Button2", "ScrollBar1", "Image1"};
  for (const TDrawParamField& field : kDrawParamFields) names << field.control;
  return names;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFieldButtonTheScrollBarAndThePictureHaveANameAndADescriptionOfTheirOwn() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QSet<QString> names;
    for (const QString& control : NamedControls()) {
      QWidget* widget = form.findChild<QWidget*>(control);
      QVERIFY2(widget, qPrintable(control));
      const QString name = Accessible(widget, QAccessible::Name);
      const QString description = Accessible(widget, QAccessible::Description);
      QVERIFY2(!name.isEmpty(), qPrintable(control));
      // Names come from ControlName, keyed by the control's object name, the table the window
      // itself uses.
      QCOMPARE(name, ControlName(qPrintable(control)));
      // The description is the tooltip's help, from the same table.
      QVERIFY2(description.contains(ControlHelp(qPrintable(control))), qPrintable(control));
      QVERIFY2(!names.contains(name), qPrintable(name));  // no two alike
      names.insert(name);
    }
  }

  void namesSayWhatAFieldHolds_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("elevation") << "Edit1" << "elevation (仰角), in degrees";
    QTest::newRow("distance") << "Edit2" << "distance to the plane (面までの距離)";
    QTest::newRow("number of y, x-parallel") << "Edit7" << "number of y, lines parallel to the x axis";
    QTest::newRow("first slope's denominator") << "Edit13" << "slope denominator, first family y = ax + b";
    QTest::newRow("second family's move x") << "Edit18" << "move x, second family y = ax + b";
    QTest::newRow("scroll bar") << "ScrollBar1" << "elevation scroll bar";
    QTest::newRow("draw lines") << "Button1" << "draw lines";
    QTest::newRow("picture") << "Image1" << "retina picture";
  }
  void namesSayWhatAFieldHolds() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QCOMPARE(Accessible(form.findChild<QWidget*>(control), QAccessible::Name), name);
  }

  void captionsLabelTheirFields_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("control");
    QTest::newRow("仰角") << "Label4" << "Edit1";
    QTest::newRow("面までの距離") << "Label5" << "Edit2";
    QTest::newRow("interval of x") << "Label9" << "Edit3";
    QTest::newRow("of y (number)") << "Label14" << "Edit7";
    QTest::newRow("a") << "Label20" << "Edit11";
    QTest::newRow("first /") << "Label21" << "Edit13";
    QTest::newRow("second /") << "Label22" << "Edit17";
    QTest::newRow("move x") << "Label19" << "Edit12";
    QTest::newRow("deg under the bar") << "Label11" << "ScrollBar1";
  }
  void captionsLabelTheirFields() {
    QFETCH(QString, caption);
    QFETCH(QString, control);
    TFormHarness harness;
    TForm1& form = harness.Create();
    // The caption is found by its object name; it must be the field's buddy and also appear among
    // the field's accessible Label relations.
    auto* label = form.findChild<QLabel*>(caption);
    QWidget* widget = form.findChild<QWidget*>(control);
    QCOMPARE(label->buddy(), widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // What a screen reader asks: which object is this field's label.
    bool labelled = false;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
      // Each relation pairs another interface with flags; only a pair whose object is this caption
      // and whose flags include Label counts.
      labelled = labelled || (other->object() == label && (relation & QAccessible::Label));
    }
    QVERIFY(labelled);
  }

  void thePicturesDescriptionFollowsEveryPass_data() {
    QTest::addColumn<QString>("control");  // a field to change first, or none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");
    // The default totals: 21 lines of 201 samples for each axis family, 21 * 201 * 2 = 8442
    // samples.
    QTest::newRow("the default picture")
        << "" << ""
        << QStringList{"Elevation 0 degrees, distance 50.",
                       "21 lines parallel to the y axis, 201 samples each",
                       "21 lines parallel to the x axis, 201 samples each", "8442 samples in all."}
        << QStringList{"error", "first family"};
    // Two lines in the first slanted family give 5 lines of 2001 samples, and 8442 + 5 * 2001 =
    // 18447.
    QTest::newRow("a first slanted family")
        << "Edit10" << "2"
        << QStringList{"5 lines of the first family y = ax + b, 2001 samples each", "18447 samples in all."}
        << QStringList{"error"};
    // A text that is no number stops the pass: only the circles, the quoted error, and no sample
    // total.
    QTest::newRow("a text that is not a number")
        << "Edit3" << "abc"
        << QStringList{"Only the circles are drawn", "The pass stopped with the error: 'abc' は数値ではありません."}
        << QStringList{"samples in all"};
    QTest::newRow("a zero denominator")
        << "Edit17" << "0"  // the second family has no lines: nothing fails
        << QStringList{"8442 samples in all."} << QStringList{"error"};
  }
  void thePicturesDescriptionFollowsEveryPass() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);
    TFormHarness harness;
    TForm1& form = harness.Create();
    // With no field to change no click is made, so the description read is the one the form holds
    // right after Create, which must already describe a pass.
    if (!control.isEmpty()) {
      harness.Field(qPrintable(control))->setText(text);
      form.Handle(&TForm1::Button1Click);
    }
    const QString description = Accessible(form.Image1, QAccessible::Description);
    for (const QString& part : says) QVERIFY2(description.contains(part), qPrintable(description));
    for (const QString& part : saysNot) QVERIFY2(!description.contains(part), qPrintable(description));
    // Every description also carries the picture's help text from the field help table.
    QVERIFY(description.contains(ControlHelp("Image1")));
  }

  void aFailedSlopeIsDescribedWithTheFamiliesDrawnBeforeIt() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // With lines in the second family, its zero denominator makes the slope fail: the description
    // keeps the 8442 samples drawn before and the error, and names no second family.
    harness.Field("Edit15")->setText("1");  // the second family gets lines
    harness.Field("Edit17")->setText("0");
    form.Handle(&TForm1::Button1Click);
    const QString description = Accessible(form.Image1, QAccessible::Description);
    QVERIFY2(description.contains("8442 samples in all. The pass stopped with the error: 0 による浮動小数点数除算."),
             qPrintable(description));
    QVERIFY(!description.contains("second family"));
  }
};

}  // namespace pexolar::test

// The class goes to PEXOLAR_WINDOW_TEST under the name accessibility; the .moc include after it
// supplies the meta-object code Q_OBJECT needs for a class defined in a .cpp file.
PEXOLAR_WINDOW_TEST(accessibility, pexolar::test::AccessibilityTest);
#include "accessibility_test.moc"

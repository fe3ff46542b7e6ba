// The window as it is built: every control against the control table, the
// frame, the stand-in fonts, the title rule and the centred place.

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/application_title.h"
#include "app/form_layout.h"
#include "app/picture_view.h"
#include "app/stand_in_fonts.h"
#include "app/window_place.h"
#include "core/draw_params.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

QString TextOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  return {};
}

// Maps each control kind to the one widget class its control must cast to; the closing false
// covers a kind value outside the listed enumerators.
bool IsOfKind(const QWidget* control, TControlKind kind) {
  switch (kind) {
    case TControlKind::Label:
      return qobject_cast<const QLabel*>(control) != nullptr;
    case TControlKind::Image:
      return qobject_cast<const TPictureView*>(control) != nullptr;
    case TControlKind::Button:
      return qobject_cast<const QPushButton*>(control) != nullptr;
    case TControlKind::Edit:
      return qobject_cast<const QLineEdit*>(control) != nullptr;
    case TControlKind::ScrollBar:
      return qobject_cast<const QScrollBar*>(control) != nullptr;
  }
  return false;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Panel1 must be the form's only direct child and must hold exactly one direct child per table
  // entry, so a stray or missing control fails the count before the checks by name begin.
  void everyControlIsBuiltAsTheTableSays() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{form.Panel1});
    QCOMPARE(form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
             static_cast<qsizetype>(kFormControls.size()));
    for (const TControlDesign& design : kFormControls) {
      const QString name = QString::fromLatin1(design.name);
      const auto* control = form.Panel1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
      QVERIFY2(control != nullptr, design.name);
      QVERIFY2(IsOfKind(control, design.kind), design.name);
      QCOMPARE(control->pos(), QPoint(design.left, design.top));
      if (design.kind == TControlKind::Label) {
        // Labels are compared with their size hint, not with the table's width and height, which
        // only bind the other kinds.
        QCOMPARE(control->size(), control->sizeHint());  // sized to its text
        QVERIFY2(control->autoFillBackground(), design.name);
      } else {
        QCOMPARE(control->size(), QSize(design.width, design.height));
      }
      // A picture view or scroll bar gets no text from TextOf, so this passes for those kinds only
      // when their table text is empty too.
      QCOMPARE(TextOf(control), QString::fromUtf8(design.text));
      if (design.face != TFontFace::None) {
        QCOMPARE(QFontInfo(control->font()).pixelSize(), design.fontPixels);
        const QFontMetrics metrics(control->font());
        for (const char32_t c : QString::fromUtf8(design.text).toUcs4()) {
          QVERIFY2(metrics.inFontUcs4(c), qPrintable(name + ": no glyph for " + QString::fromUcs4(&c, 1)));
        }
      }
      QCOMPARE(control->palette().color(QPalette::WindowText), TextColor(design.color));
      const bool takesFocus = design.tabOrder != kNoTabStop;
      // A control takes Tab focus exactly when its table tab order differs from kNoTabStop.
      QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), takesFocus);
    }
  }

  void fieldsStartWithTheParameterDefaults() {
    TFormHarness harness;
    harness.Create();
    for (const TDrawParamField& field : kDrawParamFields) {
      QCOMPARE(harness.Field(field.control)->text(), QString::fromUtf8(field.defaultText));
    }
    // Reading the default texts back must give the default parameters, which ties each field's
    // text to the value it parses to.
    QCOMPARE(harness.form->ReadDrawParams(), DefaultDrawParams());
  }

  void windowIsAFixedDialogFrameWithOnlyTheCloseBox() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QCOMPARE(form.windowTitle(), QString("Pexolar"));
    QCOMPARE(form.objectName(), QString("Form1"));
    // Equal minimum and maximum sizes fix the window at 788 by 527, and the panel fills it from
    // the origin.
    QCOMPARE(form.minimumSize(), QSize(788, 527));
    QCOMPARE(form.maximumSize(), QSize(788, 527));
    QCOMPARE(form.Panel1->geometry(), QRect(0, 0, 788, 527));
    QCOMPARE(form.Panel1->frameStyle(), int(QFrame::Panel | QFrame::Raised));
    const Qt::WindowFlags flags = form.windowFlags();
    // The title bar and close box must be there, the minimize and maximize boxes must not.
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form.Image1->Picture().size() == QSize(500, 500));
  }

  void standInFontsAreInstalledFacesOfTheSameKind_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Impact") << int(TFontFace::Impact) << "DejaVu Sans" << true;
    QTest::newRow("Japanese gothic") << int(TFontFace::DfGothic) << "Noto Sans CJK JP" << true;
    QTest::newRow("Courier New") << int(TFontFace::CourierNew) << "Liberation Mono" << false;
  }
  void standInFontsAreInstalledFacesOfTheSameKind() {
    QFETCH(int, face);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    const QFontInfo info(StandInFont(static_cast<TFontFace>(face), 19));
    // The family is matched with startsWith, so a resolved family name that begins with the
    // expected one passes.
    QVERIFY2(info.family().startsWith(family), qPrintable(info.family()));
    QCOMPARE(info.bold(), bold);
    // Asking for 19 pixels must give back 19, and boldness must match the row.
    QCOMPARE(info.pixelSize(), 19);
  }

  // Folder dots are ignored and the name is cut at its first dot, so "Tool.v2.exe" gives "Tool". A
  // leading dot leaves an empty title. An all-upper-case name becomes a capital followed by lower
  // case, accented letters included, while a lower-case name is kept as it is.
  void applicationTitleIsTheProgramNameCutAtItsFirstDot_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/pexolar" << "pexolar";
    QTest::newRow("upper case") << "C:/Program Files/PEXOLAR.EXE" << "Pexolar";
    QTest::newRow("dots in folder and name") << "/opt/my.app/Tool.v2.exe" << "Tool";
    QTest::newRow("non-ASCII letters") << "/x/ÉCLAIR" << "Éclair";
    QTest::newRow("leading dot") << "/x/.hidden" << "";
  }
  void applicationTitleIsTheProgramNameCutAtItsFirstDot() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  // The rows work out as follows. (1024−788)/2 = 118 and (768−527)/2 = 120.5 rounds down to 120.
  // Room of 237 and 243 gives 118 and 121. On 640 by 480 both differences are negative, so both
  // coordinates clamp to 0. On 800 by 400 only y clamps, while x is (800−788)/2 = 6. A screen
  // starting at x 1920 shifts x to 1920 + 118 = 2038.
  void windowOpensCentredButNeverBeforeTheScreenStart_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("larger screen") << QRect(0, 0, 1024, 768) << QPoint(118, 120);
    QTest::newRow("odd room rounds down") << QRect(0, 0, 1025, 770) << QPoint(118, 121);
    QTest::newRow("narrow and low") << QRect(0, 0, 640, 480) << QPoint(0, 0);
    QTest::newRow("low only") << QRect(0, 0, 800, 400) << QPoint(6, 0);
    QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QPoint(2038, 120);
  }
  void windowOpensCentredButNeverBeforeTheScreenStart() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(CentredPlace(QSize(788, 527), screen), place);
  }
};

}  // namespace pexolar::test

// Registers the test class under the name layout with the window test registry.
PEXOLAR_WINDOW_TEST(layout, pexolar::test::LayoutTest);
#include "layout_test.moc"

// The window where it fits, on a 1920 x 1080 screen at scale 1: exactly
// the designed window, its client area the panel itself, centred.

#include <QScreen>
#include <QTest>

#include "app/form_layout.h"
#include "app/window_place.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

class LargeScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowHasItsDesignedGeometry() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QCOMPARE(form.screen()->geometry(), QRect(0, 0, 1920, 1080));
    QVERIFY(!form.FitArea());
    QCOMPARE(form.size(), QSize(kClientWidth, kClientHeight));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // it cannot be resized
    QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{form.Panel1});
    QCOMPARE(form.Panel1->geometry(), QRect(0, 0, kClientWidth, kClientHeight));
    QCOMPARE(form.frameGeometry().topLeft(), CentredPlace(form.size(), form.screen()->geometry()));
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST_ON_SCREENS(large_screen, pexolar::test::LargeScreenTest,
                               R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
#include "large_screen_test.moc"

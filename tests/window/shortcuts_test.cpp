// The picture menu from the keyboard: every item's key from any control,
// the keys the fields keep for themselves, and the Menu key and Shift+F10.

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <memory>

#include "app/large_view.h"
#include "app/picture_menu.h"
#include "app/plan_view.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Whether the picture menu's item of this name did its work, judged by what
// it leaves behind.
bool ItemRan(const QString& item, const TFormHarness& harness) {
  // Each known name is checked against its own trace; an unknown name gives false, so a row for it
  // fails.
  const TForm1& form = *harness.form;
  if (item == "PlaneFromAbove") return form.PlanView() && form.PlanView()->isVisible();
  if (item == "ViewLarge") return form.LargeView() && form.LargeView()->isVisible();
  // The clipboard is cleared before each row, so an image of this size there can only come from
  // the copy.
  if (item == "CopyPicture") return QGuiApplication::clipboard()->image().size() == QSize(500, 500);
  if (item == "CopyCommandLine") return QGuiApplication::clipboard()->text().contains("pexolar-render");
  // These items open dialogs. The harness records their requests instead of showing the dialogs,
  // and one request means the item ran once.
  if (item == "SaveParameters") return harness.paramsSaveRequests.size() == 1;
  if (item == "LoadParameters") return harness.paramsOpenFolders.size() == 1;
  if (item == "ExportSweep") return harness.sweepRequests.size() == 1;
  if (item == "SaveFigure") return harness.figureRequests.size() == 1;
  return false;
}

// Records the context menu events a control gets, and keeps them from it.
class TMenuEventCatcher : public QObject {
 public:
  int caught = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // Other events pass through to the control; returning true consumes the context menu event, so
    // the control's own menu never opens.
    if (event->type() != QEvent::ContextMenu) return false;
    ++caught;
    return true;
  }
};

// What the platform makes of the Menu key: a context menu event from the
// keyboard, to the control with the focus.
void PressMenuKey(QWidget* target) {
  const QPoint at = target->rect().center();
  // The event carries both the widget-local position and its global counterpart, as a real one
  // from the keyboard would.
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}

}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyMenuItemsKeyRunsItFromAnyControl_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("control");
    // One row for each menu item from each of four controls: a field, the scroll bar, a button and
    // the picture.
    for (const TPictureMenuItem& item : PictureMenuItems()) {
      for (const char* control : {"Edit3", "ScrollBar1", "Button1", "Image1"}) {
        QTest::addRow("%s from %s", item.name, control) << QString(item.name) << QString(control);
      }
    }
  }
  void everyMenuItemsKeyRunsItFromAnyControl() {
    QFETCH(QString, item);
    QFETCH(QString, control);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QWidget* target = form.findChild<QWidget*>(control);
    target->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    // Clearing the clipboard keeps a copy left over from an earlier row from counting as this one.
    QGuiApplication::clipboard()->clear();
    // Before the key is pressed, none of the item's traces may be present.
    QVERIFY(!ItemRan(item, harness));

    QKeySequence key;
    // The key is looked up from the same table the menu is built from, so a changed key is tested
    // with no change here.
    for (const TPictureMenuItem& entry : PictureMenuItems()) {
      if (item == entry.name) key = entry.key;
    }
    QTest::keySequence(target, key);
    // On failure, the message names the key sequence that was sent.
    QVERIFY2(ItemRan(item, harness), qPrintable(key.toString()));
    QCOMPARE(harness.passes, 1);  // none of them draws
    QVERIFY(harness.errorBoxes.empty());
    // A shortcut runs its item directly and never opens the menu.
    QVERIFY(harness.menus.empty());
  }

  void theFieldsKeepTheirOwnEditingKeys_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("clipboardAfter");
    // Edit2 holds "50", all of it selected; the clipboard holds "7".
    QTest::newRow("Ctrl+C copies") << QKeySequence(QKeySequence::Copy) << "50" << "50";
    QTest::newRow("Ctrl+X cuts") << QKeySequence(QKeySequence::Cut) << "" << "50";
    QTest::newRow("Ctrl+V pastes") << QKeySequence(QKeySequence::Paste) << "7" << "7";
    // Nothing has been edited yet, so undo leaves the text and the clipboard as they were.
    QTest::newRow("Ctrl+Z undoes") << QKeySequence(QKeySequence::Undo) << "50" << "7";
    QTest::newRow("Ctrl+Shift+Z redoes nothing here") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << "50"
                                                       << "7";
  }
  void theFieldsKeepTheirOwnEditingKeys() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, textAfter);
    QFETCH(QString, clipboardAfter);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QLineEdit* field = harness.Field("Edit2");
    field->setFocus(Qt::TabFocusReason);  // selects all of it
    QVERIFY(field->hasSelectedText());
    QGuiApplication::clipboard()->setText("7");
    QTest::keySequence(field, key);
    QCOMPARE(field->text(), textAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    // None of the picture menu's windows opened, so the field used the key itself.
    QVERIFY(!form.PlanView() && !form.LargeView());
    QVERIFY(harness.menus.empty());
    QCOMPARE(harness.passes, 1);
  }

  void theMenuKeyAndShiftF10OpenThePictureMenuFromThePictureOrAButton_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("menuKey");  // else Shift+F10
    for (const char* control : {"Image1", "Button1", "Button4", "Button2"}) {
      QTest::addRow("Menu on %s", control) << QString(control) << true;
      QTest::addRow("Shift+F10 on %s", control) << QString(control) << false;
    }
  }
  void theMenuKeyAndShiftF10OpenThePictureMenuFromThePictureOrAButton() {
    QFETCH(QString, control);
    QFETCH(bool, menuKey);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QWidget* target = form.findChild<QWidget*>(control);
    if (control == "Image1") {
      QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(100, 100));  // a click gives the picture the focus
    } else {
      target->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    // The harness answers the next menu it shows by picking this item, so the test can check that
    // the pick ran.
    harness.menuPicks = {"CopyCommandLine"};
    QGuiApplication::clipboard()->clear();
    if (menuKey) {
      PressMenuKey(target);
    } else {
      QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    }
    QCOMPARE(harness.menus.size(), size_t{1});
    // The menu that opened is the picture menu: it holds every item in the table.
    for (const TPictureMenuItem& item : PictureMenuItems()) QVERIFY(harness.menus[0].items.contains(item.name));
    // It opens at the picture's corner, wherever the pointer is.
    QCOMPARE(harness.menus[0].at, form.Image1->mapToGlobal(QPoint(16, 16)));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(" -o pexolar.png"));  // the pick ran
    QVERIFY(harness.errorBoxes.empty());
    // Opening the menu and running the pick leave the main window shown.
    QVERIFY(form.isVisible());
  }

  void aFieldAndTheScrollBarKeepTheirOwnMenus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("menuKey");  // else Shift+F10
    for (const char* control : {"Edit9", "ScrollBar1"}) {
      QTest::addRow("Menu on %s", control) << QString(control) << true;
      QTest::addRow("Shift+F10 on %s", control) << QString(control) << false;
    }
  }
  void aFieldAndTheScrollBarKeepTheirOwnMenus() {
    QFETCH(QString, control);
    QFETCH(bool, menuKey);
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QWidget* target = form.findChild<QWidget*>(control);
    TMenuEventCatcher catcher;  // stands in for the control's own menu
    target->installEventFilter(&catcher);
    target->setFocus(Qt::TabFocusReason);
    if (menuKey) {
      PressMenuKey(target);
    } else {
      QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    }
    // The one event reached the control itself, and the picture menu stayed closed.
    QCOMPARE(catcher.caught, 1);
    QVERIFY(harness.menus.empty());
    QVERIFY(form.isVisible());
  }

  void aRightClickStillOpensTheMenuUnderThePointer() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    // This point is far from the 16,16 corner used for keyboard menus, so the check tells the two
    // kinds of placement apart.
    const QPoint at(321, 123);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.Image1->mapToGlobal(at));
    QApplication::sendEvent(form.Image1, &event);
    QCOMPARE(harness.menus.size(), size_t{1});
    QCOMPARE(harness.menus[0].at, form.Image1->mapToGlobal(at));
  }

  void thePictureShowsItsFocus() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QVERIFY(harness.ShowAndActivate());
    QCOMPARE(form.Image1->focusPolicy(), Qt::ClickFocus);  // Tab passes it by
    harness.Field("Edit1")->setFocus(Qt::TabFocusReason);
    const QImage without = form.Image1->grab().toImage();
    form.Image1->setFocus(Qt::MouseFocusReason);
    const QImage with = form.Image1->grab().toImage();
    // The focus mark changes what the picture widget looks like when grabbed.
    QVERIFY(with != without);
    // Only its edge changes: the picture inside stays as drawn.
    QCOMPARE(with.copy(4, 4, 492, 492), without.copy(4, 4, 492, 492));
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(shortcuts, pexolar::test::ShortcutsTest);
#include "shortcuts_test.moc"

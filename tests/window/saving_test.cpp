// "save image": the dialog's folder and remembered name, cancel, the file
// written, and a save that fails.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QRegularExpression>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

#include "app/save_dialog.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

class SavingTest : public QObject {
  Q_OBJECT

 private slots:
  // The file has no extension, yet its content starts with the BMP signature "BM", so the format
  // does not come from the name; the size check shows that the whole picture was written, not just
  // part of it.
  void savesTheWholePictureUnderExactlyTheChosenName() {
    QTemporaryDir dir;
    const QString name = dir.filePath("retina");  // no extension is added
    TFormHarness harness;
    // The harness answers the save dialog from saveAnswers, one entry per request and in order;
    // std::nullopt answers with a cancel, and a request with no answer left is cancelled too.
    harness.saveAnswers = {name};
    TForm1& form = harness.Create();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // An empty list of error boxes is the first sign that the save went through.
    QVERIFY(harness.errorBoxes.empty());
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 750054);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(bytes.mid(374304, 3), QByteArray("\x00\x00\xff", 3));  // the red centre
    // Only the typed name exists in the folder, so no second file with an added extension was
    // written beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"retina"});
  }

  void theDialogOffersTheLastConfirmedNameAndCancelChangesNothing() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.bmp");
    TFormHarness harness;
    harness.saveAnswers = {first, std::nullopt};
    TForm1& form = harness.Create();
    // The first click confirms the name, the second is cancelled, and the third finds no answer
    // left, so it is cancelled too.
    for (int click = 0; click < 3; ++click) QTest::mouseClick(form.Button2, Qt::LeftButton);

    QCOMPARE(harness.saveRequests.size(), size_t{3});
    // Nothing has been confirmed before the first request, so it offers no name.
    QVERIFY(harness.saveRequests[0].fileName.isEmpty());
    QCOMPARE(harness.saveRequests[1].fileName, first);
    QCOMPARE(harness.saveRequests[2].fileName, first);  // the cancel in between forgot nothing
    // The form's dialog keeps the confirmed name even after the cancelled requests.
    QCOMPARE(form.SaveDialog1->FileName, first);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.bmp"});
    QVERIFY(harness.errorBoxes.empty());
    // Saving does not redraw: the one pass is the one made when the window was created.
    QCOMPARE(harness.passes, 1);
  }

  void theDialogOpensWhereTheInitialFolderWouldBeOrElseInPicturesOrHome() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(harness.saveRequests.size(), size_t{1});
    // The expected folder comes from the same function, fed with the form's initial folder, the
    // Pictures location and home, so this check holds whichever of those folders exist on the
    // machine.
    QCOMPARE(harness.saveRequests[0].folder,
             SaveDialogStartFolder("d:\\錯視図形", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   QDir::homePath()));
  }

  void startFolderFallsBackInTurn_data() {
    QTest::addColumn<bool>("initialExists");
    QTest::addColumn<bool>("picturesExists");
    QTest::addColumn<QString>("expected");
    QTest::newRow("initial folder exists") << true << true << "initial";
    QTest::newRow("only pictures exists") << false << true << "pictures";
    QTest::newRow("neither exists") << false << false << "home";
  }
  // Each row creates only its own folders under a fresh temporary root; "home" always exists, so
  // the last fallback can always be reached.
  void startFolderFallsBackInTurn() {
    QFETCH(bool, initialExists);
    QFETCH(bool, picturesExists);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir dir(root.path());
    if (initialExists) QVERIFY(dir.mkdir("initial"));
    if (picturesExists) QVERIFY(dir.mkdir("pictures"));
    QVERIFY(dir.mkdir("home"));
    QCOMPARE(SaveDialogStartFolder(dir.filePath("initial"), dir.filePath("pictures"), dir.filePath("home")),
             dir.filePath(expected));
  }

  void aFileThatCannotBeCreatedIsReportedInTheErrorBox() {
    QTemporaryDir dir;
    // The "missing" subfolder is never created, so the file cannot be opened for writing, whatever
    // the process's rights are.
    const QString name = dir.filePath("missing/retina.bmp");
    TFormHarness harness;
    harness.saveAnswers = {name};
    TForm1& form = harness.Create();
    // The picture is copied first so the test can show that a failed save leaves it as it was.
    const QImage before = form.Image1->Picture();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(harness.errorBoxes.size(), size_t{1});
    // The message names the full path that was chosen, not only the file part.
    QCOMPARE(harness.errorBoxes[0].text, QString("ファイル %1 を作成できません.").arg(name));
    QCOMPARE(form.Image1->Picture(), before);
    QCOMPARE(form.SaveDialog1->FileName, name);  // the dialog confirmed it
  }

  void theSaveDialogNeverLooksIntoTheFilesItLists() {
    QTemporaryDir dir;
    // Content that says PNG under a name that says text, and a FIFO that
    // would block whoever opened it for reading.
    QFile disguised(dir.filePath("notes.txt"));
    QVERIFY(disguised.open(QIODevice::WriteOnly));
    disguised.write("\x89PNG\r\n\x1a\n", 8);
    disguised.close();
    const QString fifo = dir.filePath("pipe");
    // mkfifo returns 0 only when it created the pipe; on failure the test stops here, before the
    // dialog is made.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(nullptr, {dir.path(), {}});
    // Only a non-native dialog has Qt's own icon provider and list view, which the rest of this
    // slot inspects.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    const auto* provider = dynamic_cast<const TListingIconProvider*>(dialog->iconProvider());
    QVERIFY(provider);
    // The type is taken from the ".txt" extension; the PNG signature in the content is ignored.
    QCOMPARE(provider->type(QFileInfo(dir.filePath("notes.txt"))), QStringLiteral("TXT File"));
    QCOMPARE(provider->type(QFileInfo(fifo)), QStringLiteral("File"));
    provider->icon(QFileInfo(fifo));  // returns at once: nothing is opened

    dialog->show();
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view);
    // QTRY polls because the dialog's file system model fills the view asynchronously; the single
    // row is notes.txt.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);  // the FIFO is a system entry, not listed
    dialog->reject();
  }

  void theDialogsListingHasIconsWithoutAnIconTheme() {
    // The desktop may have no icon theme; the listing's icons still exist,
    // and the dialog never scales a null pixmap.
    TListingIconProvider provider;
    // Each standard icon kind the listing can ask for must have a non-null icon, even with no icon
    // theme installed.
    for (const auto type : {QAbstractFileIconProvider::Computer, QAbstractFileIconProvider::Desktop,
                            QAbstractFileIconProvider::Trashcan, QAbstractFileIconProvider::Network,
                            QAbstractFileIconProvider::Drive, QAbstractFileIconProvider::Folder,
                            QAbstractFileIconProvider::File}) {
      QVERIFY(!provider.icon(type).isNull());
    }
    // From here to the end of the slot, any warning that matches "null pixmap" fails the test.
    QTest::failOnWarning(QRegularExpression("null pixmap"));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(nullptr, {dir.path(), {}, PictureNameFilters()});
    dialog->show();
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    // Waiting for the folder's row and then for the window to be exposed makes the view paint its
    // icons while the warning check is active.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->reject();
  }

  void theSaveDialogListsTheFormatsAfterAllFiles() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    // With no answer queued the request is cancelled; only the filters it carried are examined.
    QTest::mouseClick(form.Button2, Qt::LeftButton);  // cancelled
    QCOMPARE(harness.saveRequests.size(), size_t{1});
    const QStringList offered = harness.saveRequests[0].nameFilters;
    QCOMPARE(offered, (QStringList{"All files (*)", "PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)",
                                   "GIF image (*.gif)", "BMP image, 24 bits (*.bmp)"}));
    // The dialog opens with "All files (*)" chosen.
    QTemporaryDir dir;
    // The filters the form offered are handed back to the builder, so this checks the order and
    // the default that a user actually sees.
    const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(nullptr, {dir.path(), {}, offered});
    QCOMPARE(dialog->nameFilters(), offered);
    QCOMPARE(dialog->selectedNameFilter(), QString("All files (*)"));
    // The parameter files' dialog offers no types.
    QVERIFY(MakeSaveFileDialog(nullptr, {dir.path(), {}})->nameFilters().size() <= 1);
  }

  void aNameWithoutExtensionTakesTheChosenTypes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    // A type's extension is added only when the typed name has no dot; "All files (*)" never adds
    // one.
    QTest::newRow("All files keeps it") << "retina" << "All files (*)" << "retina";
    QTest::newRow("PNG adds .png") << "retina" << "PNG image (*.png)" << "retina.png";
    QTest::newRow("BMP adds .bmp") << "retina" << "BMP image, 24 bits (*.bmp)" << "retina.bmp";
    QTest::newRow("an extension of its own stays") << "retina.gif" << "PDF document (*.pdf)" << "retina.gif";
    QTest::newRow("any dot counts as one") << "retina.v2" << "SVG drawing (*.svg)" << "retina.v2";
  }
  void aNameWithoutExtensionTakesTheChosenTypes() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    // The dot in the folder name checks that only the file's own name is searched for an
    // extension.
    QVERIFY(QDir(dir.path()).mkdir("in.folder"));  // a dot in a folder is no extension
    const QString folder = dir.filePath("in.folder");
    const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(nullptr, {folder, {}, PictureNameFilters()});
    // The filter is chosen before the name is typed, as a user would usually do.
    dialog->selectNameFilter(filter);
    dialog->selectFile(typed);
    QCOMPARE(dialog->selectedNameFilter(), filter);
    QCOMPARE(ChosenFileName(*dialog), QDir(folder).filePath(saved));
  }
};

}  // namespace pexolar::test

// The first argument "saving" on the test program's command line picks this class.
PEXOLAR_WINDOW_TEST(saving, pexolar::test::SavingTest);
#include "saving_test.moc"

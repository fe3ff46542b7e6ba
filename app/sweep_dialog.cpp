/*
 * Builds the Export sweep dialog from three pages filled from a TSweepChoice: the one-parameter
 * rows, the conditions-table rows and the rows for how frames are drawn. Every control gets an
 * object name, and SweepDialogChoice reads the choice back by looking children up under those
 * names. The names used in the page builders and in SweepDialogChoice must therefore match
 * exactly. Two radio buttons choose the way frames are made. Turning on the table one enables its
 * page, disables the one-parameter page and disables the overlay boxes. ExecuteSweepDialog runs
 * the dialog modally and reads the choice only when it is accepted.
 */
#include "app/sweep_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/application_title.h"
#include "app/fitting_dialog.h"
#include "app/main_window.h"
#include "app/picture_menu.h"
#include "core/draw_params.h"

namespace pexolar {

namespace {

// The object name is the key SweepDialogChoice finds this edit by.
QLineEdit* AddField(QWidget& page, QFormLayout& form, const char* name, const QString& label, const QString& text) {
  auto* edit = new QLineEdit(text, &page);
  edit->setObjectName(name);
  form.addRow(label, edit);
  return edit;
}

// How a file row's "…" button asks for a name.
enum class TFileChooser { Save, Open };

// A file name with a "…" button that asks for one, starting from the name
// typed; filter narrows the chooser's list ("" for every file).
QLineEdit* AddFileRow(QWidget& page, QFormLayout& form, const char* name, const QString& label, const QString& text,
                      const QString& toolTip, TFileChooser chooser, const QString& filter = {}) {
  auto* row = new QHBoxLayout;
  auto* file = new QLineEdit(text, &page);
  file->setObjectName(name);
  file->setToolTip(toolTip);
  file->setMinimumWidth(260);
  auto* browse = new QToolButton(&page);
  browse->setText(QStringLiteral("…"));
  // The edit is the connection's context, so the connection ends when the edit is deleted.
  QObject::connect(browse, &QToolButton::clicked, file, [file, parent = &page, chooser, filter] {
    // The chooser starts from the typed text; when it is cancelled the name is empty and the text
    // stays as it was.
    const QString chosen =
        chooser == TFileChooser::Open
            ? QFileDialog::getOpenFileName(parent, QString(), file->text(), filter, nullptr,
                                           QFileDialog::DontUseNativeDialog)
            : QFileDialog::getSaveFileName(parent, QString(), file->text(), filter, nullptr,
                                           QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) file->setText(chosen);
  });
  row->addWidget(file);
  row->addWidget(browse);
  form.addRow(label, row);
  return file;
}

// The one-parameter sweep's rows: the parameter, from, to, step and the file.
QWidget* OneParameterPage(QDialog& dialog, const TSweepChoice& initial) {
  auto* page = new QWidget(&dialog);
  page->setObjectName("OneParameterPage");
  auto* form = new QFormLayout(page);
  auto* param = new QComboBox(page);
  param->setObjectName("Parameter");
  // The list holds kDrawParamFields' option names in table order.
  for (const TDrawParamField& field : kDrawParamFields) param->addItem(QString::fromUtf8(field.optionName));
  // On this non-editable combo, a name that is not in the list leaves the first parameter chosen.
  param->setCurrentText(initial.param);
  form->addRow(QStringLiteral("Parameter:"), param);
  AddField(*page, *form, "From", QStringLiteral("From:"), initial.from);
  AddField(*page, *form, "To", QStringLiteral("To:"), initial.to);
  AddField(*page, *form, "Step", QStringLiteral("Step:"), initial.step);
  AddFileRow(*page, *form, "FileName", QStringLiteral("File:"), initial.fileName,
             QStringLiteral("One animated .gif, or one file per frame with a counter: frame-%03d.png"), TFileChooser::Save);
  return page;
}

// The conditions table's rows: the table, the frames' names and the manifest.
QWidget* TablePage(QDialog& dialog, const TSweepChoice& initial) {
  auto* page = new QWidget(&dialog);
  page->setObjectName("TablePage");
  auto* form = new QFormLayout(page);
  AddFileRow(*page, *form, "Table", QStringLiteral("Table:"), initial.table,
             QStringLiteral("A CSV file whose header names parameters (elevation-deg, ...) and whose rows are frames; "
                            "the fields give the columns it lacks"),
             TFileChooser::Open, QStringLiteral("Conditions tables (*.csv);;All files (*)"));
  AddFileRow(*page, *form, "FrameNames", QStringLiteral("Frame names:"), initial.frameNames,
             QStringLiteral("A name per row, with fields: stim-{elevation-deg}-{row:04}.png"), TFileChooser::Save);
  AddFileRow(*page, *form, "Manifest", QStringLiteral("Manifest:"), initial.manifest,
             QStringLiteral("Optional: a line per frame written (file, SHA-256, parameters), as a .csv or .jsonl file"),
             TFileChooser::Save, QStringLiteral("Manifests (*.csv *.jsonl);;All files (*)"));
  return page;
}

// The object name is "Sweep" followed by the part's name; FramesPage, showBoxes and
// SweepDialogChoice all look the boxes up by it.
QString ShowBoxName(const TOverlaySwitch& part) { return QString("Sweep") + part.name; }

// How every frame is drawn, for either way of making them; the geometry is
// drawn over one parameter's frames only, as on the command line.
QWidget* FramesPage(QDialog& dialog, const TSweepChoice& initial) {
  auto* page = new QWidget(&dialog);
  page->setObjectName("FramesPage");
  auto* form = new QFormLayout(page);
  auto* style = new QComboBox(page);
  style->setObjectName("SweepStyle");
  style->addItems({"dots", "lines"});
  // Only "lines" reads back as lines; anything else means dots.
  style->setCurrentText(initial.lines ? "lines" : "dots");
  form->addRow(QStringLiteral("Style:"), style);
  auto* projection = new QComboBox(page);
  projection->setObjectName("SweepProjection");
  for (const TProjection p : kProjections) projection->addItem(ProjectionText(p));
  projection->setCurrentText(ProjectionText(initial.projection));
  form->addRow(QStringLiteral("Projection:"), projection);
  AddField(*page, *form, "SweepCaption", QStringLiteral("Caption:"), initial.caption)
      ->setPlaceholderText(QStringLiteral("none; auto names the view and the swept value"));
  auto* show = new QHBoxLayout;
  for (const TOverlaySwitch& part : OverlaySwitches()) {
    auto* box = new QCheckBox(QString::fromUtf8(part.text), page);
    box->setObjectName(ShowBoxName(part));
    // overlay is a bit set, and a box is checked when its part's bit is set.
    box->setChecked((initial.overlay & part.part) != 0);
    box->setToolTip(QStringLiteral("Over one parameter's frames; a conditions table's frames are drawn without it"));
    show->addWidget(box);
  }
  form->addRow(QStringLiteral("Show:"), show);
  return page;
}

}  // namespace

std::unique_ptr<QDialog> MakeSweepDialog(QWidget* parent, const TSweepChoice& initial) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName("SweepDialog");
  dialog->setWindowTitle(ApplicationTitle() + QStringLiteral(": Export sweep"));
  auto* content = new QWidget;
  auto* whole = new QVBoxLayout(content);
  whole->setContentsMargins(0, 0, 0, 0);

  // Two ways to make the frames; the rows of the one not chosen are greyed.
  auto* oneParameter = new QRadioButton(QStringLiteral("Sweep &one parameter"), dialog.get());
  oneParameter->setObjectName("OneParameter");
  QWidget* oneParameterPage = OneParameterPage(*dialog, initial);
  auto* byTable = new QRadioButton(QStringLiteral("A frame per row of a &conditions table"), dialog.get());
  byTable->setObjectName("ByTable");
  QWidget* tablePage = TablePage(*dialog, initial);
  QWidget* framesPage = FramesPage(*dialog, initial);
  // Looks the boxes up by name on each call instead of keeping pointers to them.
  const auto showBoxes = [framesPage] {
    QList<QCheckBox*> boxes;
    for (const TOverlaySwitch& part : OverlaySwitches())
      boxes << framesPage->findChild<QCheckBox*>(ShowBoxName(part));
    return boxes;
  };
  // Only byTable's toggled signal is connected. Both buttons share the dialog as parent and are
  // auto-exclusive, so checking either one toggles byTable too.
  QObject::connect(byTable, &QRadioButton::toggled, dialog.get(), [oneParameterPage, tablePage, showBoxes](bool table) {
    oneParameterPage->setEnabled(!table);
    tablePage->setEnabled(table);
    for (QCheckBox* box : showBoxes()) box->setEnabled(!table);
  });
  // Checked first so that exactly one button is on; if initial.byTable is set, the next line
  // unchecks it and the handler runs.
  oneParameter->setChecked(true);
  byTable->setChecked(initial.byTable);
  // When initial.byTable is false, byTable never toggles and the handler never runs, so the
  // enabled states are set here by hand.
  tablePage->setEnabled(initial.byTable);
  for (QCheckBox* box : showBoxes()) box->setEnabled(!initial.byTable);
  whole->addWidget(oneParameter);
  whole->addWidget(oneParameterPage);
  whole->addWidget(byTable);
  whole->addWidget(tablePage);
  whole->addWidget(framesPage);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  LayOutFitting(*dialog, content, buttons);
  // Beside the window rather than over its controls.
  dialog->adjustSize();
  // Placed beside the window only when the parent is the main form; otherwise the dialog keeps the
  // position Qt gives it.
  if (const auto* owner = qobject_cast<const TForm1*>(parent)) owner->PlaceBeside(*dialog);
  return dialog;
}

TSweepChoice SweepDialogChoice(const QDialog& dialog) {
  // Every name looked up here must be one that the page builders set.
  const auto text = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); };
  TSweepChoice choice;
  choice.param = dialog.findChild<QComboBox*>("Parameter")->currentText();
  choice.from = text("From");
  choice.to = text("To");
  choice.step = text("Step");
  choice.fileName = text("FileName");
  choice.byTable = dialog.findChild<QRadioButton*>("ByTable")->isChecked();
  choice.table = text("Table");
  choice.frameNames = text("FrameNames");
  choice.manifest = text("Manifest");
  choice.lines = dialog.findChild<QComboBox*>("SweepStyle")->currentText() == "lines";
  choice.caption = text("SweepCaption");
  // A projection name that ProjectionFromName does not know reads back as Equidistant.
  choice.projection = ProjectionFromName(dialog.findChild<QComboBox*>("SweepProjection")->currentText().toStdString())
                          .value_or(TProjection::Equidistant);
  for (const TOverlaySwitch& part : OverlaySwitches())
    if (dialog.findChild<QCheckBox*>(ShowBoxName(part))->isChecked()) choice.overlay |= part.part;
  return choice;
}

std::optional<TSweepChoice> ExecuteSweepDialog(QWidget* parent, const TSweepChoice& initial) {
  const std::unique_ptr<QDialog> dialog = MakeSweepDialog(parent, initial);
  // Cancelling or closing gives nothing; the unique_ptr deletes the dialog either way.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return SweepDialogChoice(*dialog);
}

}  // namespace pexolar

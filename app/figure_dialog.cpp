/*
 * Builds the Save figure dialog, reads its widgets back into a TFigureChoice and keeps the last
 * choice in the user's settings. The widgets are found again by object name, so MakeFigureDialog
 * and ChoiceOf must use the same names. ChoiceOf turns the widgets into option-and-value pairs
 * such as --style and --size and applies them with ApplyFigureArg. It then sets directly what has
 * no such pair: projection, turn, walls, overlay and file name. Every edit reruns ChoiceOf through
 * TFigurePreview, and StoredFigureChoice and StoreFigureChoice carry the format, file and options
 * text between runs.
 */
#include "app/figure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QStringList>

#include "app/figure_preview.h"
#include "app/fitting_dialog.h"
#include "app/main_window.h"
#include "app/picture_menu.h"
#include "export/figures/figure_file.h"
#include "export/formats/image_format.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"

namespace pexolar {

namespace {

// The first Page item. While it is chosen no paper is used, and a raster figure is sized in pixels
// instead.
constexpr const char* kNoPage = "none";

QString Text(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Wide enough for "#rrggbb" and a little more: the dialog stays narrow
// enough to open beside the window, or over its picture only.
int ColourFieldWidth(const QLineEdit& field) { return field.fontMetrics().horizontalAdvance("#000000000") + 16; }

// The object name of the check box that shows one part of the geometry.
QString ShowBoxName(const TOverlaySwitch& part) { return QString("Figure") + part.name; }

// Gives nullptr when no child has that name and type, and ChoiceOf dereferences the result at
// once.
template <typename T>
T* Child(const QDialog& dialog, const char* name) {
  return dialog.findChild<T*>(name);
}

// The options as the dialog's widgets show them.
TFigureChoice ChoiceOf(const QDialog& dialog) {
  TFigureChoice choice;
  // An unknown format name falls back to PNG.
  choice.format = FormatFromName(Child<QComboBox>(dialog, "FigureFormat")->currentText().toStdString()).value_or(TImageFormat::Png);
  std::vector<TFigureArg> args;
  args.push_back({"--style", Child<QComboBox>(dialog, "FigureStyle")->currentText().toStdString()});
  const QString page = Child<QComboBox>(dialog, "FigurePage")->currentText();
  // SVG and PDF take neither a pixel size nor dots per inch; every other format does.
  const bool raster = choice.format != TImageFormat::Svg && choice.format != TImageFormat::Pdf;
  if (page != kNoPage) {
    // A paper named P with Landscape ticked gives --page "P,landscape". Without a paper, the
    // Landscape box is not read.
    args.push_back({"--page", page.toStdString() + (Child<QCheckBox>(dialog, "FigureLandscape")->isChecked() ? ",landscape" : "")});
    if (raster) args.push_back({"--dpi", std::to_string(Child<QSpinBox>(dialog, "FigureDpi")->value())});
  } else if (raster) {
    // A vector figure with no page gets no size option at all.
    args.push_back({"--size", std::to_string(Child<QSpinBox>(dialog, "FigureSize")->value())});
  }
  // 0, shown as "full", adds no option, so the figure is not cropped.
  if (const int field = Child<QSpinBox>(dialog, "FigureFieldOfView")->value(); field > 0)
    args.push_back({"--field-of-view", std::to_string(field)});
  for (int i = 0; i < kFigurePartCount; ++i) {
    const QString name = QString("FigureColour_") + FigurePartName(static_cast<TFigurePart>(i));
    const QString colour = Child<QLineEdit>(dialog, name.toUtf8().constData())->text().trimmed();
    // Only non-empty fields add an option. For example, a field for part P holding #ff0000 adds
    // --color "P=#ff0000", while an empty field leaves the colour its placeholder shows.
    if (!colour.isEmpty()) args.push_back({"--color", std::string(FigurePartName(static_cast<TFigurePart>(i))) + "=" + colour.toStdString()});
  }
  if (!Child<QCheckBox>(dialog, "FigureCircles")->isChecked()) args.push_back({"--no-circles", std::nullopt});
  if (!Child<QCheckBox>(dialog, "FigureMark")->isChecked()) args.push_back({"--no-mark", std::nullopt});
  const QString background = Child<QLineEdit>(dialog, "FigureBackground")->text().trimmed();
  // Transparent wins: the background text is then neither checked nor sent, though the field keeps
  // it.
  if (Child<QCheckBox>(dialog, "FigureTransparent")->isChecked()) args.push_back({"--background", "transparent"});
  else if (!background.isEmpty()) args.push_back({"--background", background.toStdString()});
  const QString caption = Child<QLineEdit>(dialog, "FigureCaption")->text();
  if (!caption.isEmpty()) args.push_back({"--caption", caption.toStdString()});
  std::string why;
  // The arguments apply in list order, and the reasons left in why are not shown anywhere.
  for (const TFigureArg& arg : args) ApplyFigureArg(choice.options, arg, why);  // a bad value keeps the default
  // Set directly rather than through an argument. This relies on ProjectionFromName accepting each
  // ProjectionText the combo lists, with Equidistant used for anything else.
  choice.options.projection =
      ProjectionFromName(Child<QComboBox>(dialog, "FigureProjection")->currentText().toStdString()).value_or(TProjection::Equidistant);
  // The figure follows the window's turn of the gaze and room, which the dialog does not offer.
  choice.options.turn = {dialog.property("yawDeg").toInt(), dialog.property("rollDeg").toInt()};
  choice.options.walls = dialog.property("walls").value<TRoomWalls>();
  for (const TOverlaySwitch& part : OverlaySwitches())
    if (Child<QCheckBox>(dialog, ShowBoxName(part).toUtf8().constData())->isChecked()) choice.overlay |= part.part;
  // The file name is taken as typed, without trimming.
  choice.fileName = Child<QLineEdit>(dialog, "FigureFile")->text();
  return choice;
}

}  // namespace

std::unique_ptr<QDialog> MakeFigureDialog(QWidget* parent, const TFigureChoice& initial, const TParamTexts& texts) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName("FigureDialog");
  dialog->setWindowTitle("Save figure");
  // Two columns of rows beside the preview, so that the dialog stays low
  // enough for small screens: the file and its size, then its looks.
  auto* form = new QFormLayout;
  auto* looks = new QFormLayout;
  // The combo boxes are not editable, so setCurrentText only selects a matching item. A current
  // text that is not in the list leaves the first item selected, so an unknown paper, for example,
  // shows as "none".
  const auto combo = [&](const char* name, const QStringList& items, const QString& current) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentText(current);
    return box;
  };
  QStringList formats;
  for (const TImageFormatRow& row : kImageFormats) formats << row.name;
  QStringList pages{kNoPage};
  for (const TPaper& paper : kPapers) pages << paper.name;
  const TFigureOptions& o = initial.options;
  // Kept as dynamic properties because no widget shows them, and ChoiceOf copies them back
  // unchanged.
  dialog->setProperty("yawDeg", o.turn.yawDeg);
  dialog->setProperty("rollDeg", o.turn.rollDeg);
  dialog->setProperty("walls", QVariant::fromValue(o.walls));
  QComboBox* formatBox = combo("FigureFormat", formats, FormatName(initial.format));
  form->addRow("Format", formatBox);
  form->addRow("Style", combo("FigureStyle", {"dots", "lines"}, o.style == TFigureStyle::Lines ? "lines" : "dots"));
  QStringList projections;
  for (const TProjection p : kProjections) projections << ProjectionText(p);
  form->addRow("Projection", combo("FigureProjection", projections, ProjectionText(o.projection)));
  // Degrees from the gaze to the picture's edge; the lowest value, "full",
  // crops nothing.
  auto* field = new QSpinBox;
  field->setObjectName("FigureFieldOfView");
  field->setRange(0, 180);
  field->setSpecialValueText("full");
  field->setSuffix("\u00B0");
  // An unset field of view shows as 0, which reads "full".
  field->setValue(o.fieldDeg.value_or(0));
  field->setToolTip("Show only the directions this many degrees from the gaze, their rim at the picture's edge");
  form->addRow("Field of view", field);
  auto* size = new QSpinBox;
  size->setObjectName("FigureSize");
  size->setRange(1, 16000);
  // Without a raster side in the options, the spin box starts at PictureSize.
  size->setValue(RasterSideOf(o).value_or(PictureSize));
  form->addRow("Size (pixels)", size);
  form->addRow("Page", combo("FigurePage", pages, o.page ? o.page->name : kNoPage));
  auto* landscape = new QCheckBox("Landscape");
  landscape->setObjectName("FigureLandscape");
  landscape->setChecked(o.landscape);
  form->addRow("", landscape);
  auto* dpi = new QSpinBox;
  dpi->setObjectName("FigureDpi");
  dpi->setRange(10, 2400);
  dpi->setValue(DotsPerInch(o));
  form->addRow("Dots per inch", dpi);
  for (int i = 0; i < kFigurePartCount; ++i) {
    const TFigurePart part = static_cast<TFigurePart>(i);
    // Empty when the option is unset. The placeholder then shows the colour the part gets anyway,
    // from ColourOf.
    auto* colour = new QLineEdit(o.colours[static_cast<size_t>(i)] ? Text(ColourText(*o.colours[static_cast<size_t>(i)])) : "");
    colour->setObjectName(QString("FigureColour_") + FigurePartName(part));
    colour->setPlaceholderText(Text(ColourText(o.ColourOf(part))));
    colour->setMaximumWidth(ColourFieldWidth(*colour));
    looks->addRow(QString("Colour of ") + FigurePartName(part), colour);
  }
  const auto check = [&](const char* name, const char* text, bool on) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(on);
    looks->addRow("", box);
    return box;
  };
  check("FigureCircles", "Circles", o.circles);
  check("FigureMark", "Fixation mark", o.mark);
  QCheckBox* transparent = check("FigureTransparent", "Transparent background", o.transparent);
  auto* caption = new QLineEdit(o.caption ? Text(*o.caption) : "");
  caption->setObjectName("FigureCaption");
  caption->setPlaceholderText("none; auto names the view");
  form->addRow("Caption", caption);
  auto* file = new QLineEdit(initial.fileName);
  file->setObjectName("FigureFile");
  // At least sixteen "x" characters wide, so that a short path stays readable.
  file->setMinimumWidth(file->fontMetrics().horizontalAdvance(QString(16, 'x')));
  auto* browse = new QToolButton;
  browse->setText("…");
  QObject::connect(browse, &QToolButton::clicked, dialog.get(), [file, d = dialog.get()] {
    // A cancelled file dialog returns an empty name, and then the field keeps its text.
    const QString chosen = QFileDialog::getSaveFileName(d, "Save figure", file->text());
    if (!chosen.isEmpty()) file->setText(chosen);
  });
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file);
  fileRow->addWidget(browse);
  form->addRow("File", fileRow);
  // The format follows the extension typed or chosen, and the extension the
  // format picked, so that the file never contradicts its name.
  QObject::connect(file, &QLineEdit::textChanged, formatBox, [formatBox](const QString& name) {
    // A name without a known extension leaves the format as it is.
    if (const std::optional<TImageFormat> named = FormatOfExtension(name.toStdString()))
      formatBox->setCurrentText(FormatName(*named));
  });
  QObject::connect(formatBox, &QComboBox::currentTextChanged, file, [file](const QString& text) {
    const std::optional<TImageFormat> format = FormatFromName(text.toStdString());
    if (!format) return;
    // When an extension sets the format, this handler runs in turn. setText is skipped when
    // NameForFormat leaves the name unchanged, which ends the exchange between the two
    // connections.
    const QString renamed = QString::fromStdString(NameForFormat(file->text().toStdString(), *format));
    if (renamed != file->text()) file->setText(renamed);
  });
  // A colour under the picture, unless it is transparent.
  auto* background = new QLineEdit(o.background ? Text(ColourText(*o.background)) : "");
  background->setObjectName("FigureBackground");
  background->setPlaceholderText(Text(ColourText(clWhite)));
  background->setMaximumWidth(ColourFieldWidth(*background));
  // Greyed out at the start as well as on each toggle, so that it always matches the Transparent
  // box.
  background->setEnabled(!o.transparent);
  QObject::connect(transparent, &QCheckBox::toggled, background, [background](bool on) { background->setEnabled(!on); });
  looks->addRow("Background colour", background);
  // The geometry over the picture, the window's "Show" switches.
  auto* show = new QVBoxLayout;
  for (const TOverlaySwitch& part : OverlaySwitches()) {
    auto* box = new QCheckBox(part.text);
    box->setObjectName(ShowBoxName(part));
    // overlay is a bit mask, and a box starts ticked when its part's bit is set.
    box->setChecked((initial.overlay & part.part) != 0);
    show->addWidget(box);
  }
  looks->addRow("Show", show);

  auto* preview = new QLabel;
  preview->setObjectName("FigurePreview");
  preview->setMinimumSize(kFigurePreviewSide, kFigurePreviewSide);
  preview->setAlignment(Qt::AlignCenter);
  preview->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  auto* content = new QWidget;
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->addLayout(form);
  columns->addLayout(looks);
  columns->addWidget(preview, 0, Qt::AlignTop);
  LayOutFitting(*dialog, content, buttons);

  // Every change redraws the preview, once the changes pause; the dialog
  // opens without waiting for the first one.
  const QDialog* d = dialog.get();
  // The preview reads the dialog through ChoiceOf on every draw, so it sees the widgets as they
  // are at that moment.
  auto* drawer = new TFigurePreview(*preview, texts, [d] { return ChoiceOf(*d); });
  const auto refresh = [drawer] { drawer->Changed(); };
  for (QComboBox* box : dialog->findChildren<QComboBox*>()) QObject::connect(box, &QComboBox::currentTextChanged, drawer, refresh);
  for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) QObject::connect(box, &QSpinBox::valueChanged, drawer, refresh);
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) QObject::connect(box, &QCheckBox::toggled, drawer, refresh);
  // Only the file field is left out, since its name does not change the picture. An extension that
  // changes the format still reaches the preview through the format box's signal.
  for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
    if (edit != file) QObject::connect(edit, &QLineEdit::textChanged, drawer, refresh);
  drawer->DrawNow();
  // Beside the window rather than over its controls.
  dialog->adjustSize();
  // Placement happens only when the parent is the main window; any other parent leaves Qt's
  // default position.
  if (const auto* owner = qobject_cast<const TForm1*>(parent)) owner->PlaceBeside(*dialog);
  return dialog;
}

TFigureChoice FigureDialogChoice(const QDialog& dialog) { return ChoiceOf(dialog); }

std::optional<TFigureChoice> ExecuteFigureDialog(QWidget* parent, const TFigureChoice& initial, const TParamTexts& texts) {
  const std::unique_ptr<QDialog> dialog = MakeFigureDialog(parent, initial, texts);
  // The choice is read before the dialog goes out of scope, and a rejected dialog gives nullopt.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return ChoiceOf(*dialog);
}

TFigureChoice StoredFigureChoice() {
  // The organisation and application names select where QSettings keeps the values, so
  // StoreFigureChoice must use the same pair.
  QSettings settings("Pexolar", "Pexolar");
  TFigureChoice choice;
  choice.format = FormatFromName(settings.value("figure/format", "png").toString().toStdString()).value_or(TImageFormat::Png);
  // Without a stored file, the default is figure.png in the home folder.
  choice.fileName = settings.value("figure/file", QDir(QDir::homePath()).filePath("figure.png")).toString();
  // A pairing kept before names were checked (an SVG for "figure.pdf") is
  // mended: the format is the one the name shows.
  if (const std::optional<TImageFormat> named = FormatOfExtension(choice.fileName.toStdString())) choice.format = *named;
  std::string why;
  // The options are kept as one text and replayed argument by argument through ApplyFigureArg, so
  // a bad stored value is handled like a bad dialog value.
  for (const TFigureArg& arg : FigureArgsInText(settings.value("figure/options").toString().toStdString()))
    ApplyFigureArg(choice.options, arg, why);
  return choice;
}

void StoreFigureChoice(const TFigureChoice& choice) {
  QSettings settings("Pexolar", "Pexolar");
  settings.setValue("figure/format", FormatName(choice.format));
  settings.setValue("figure/file", choice.fileName);
  // The options are written as text, for StoredFigureChoice to split back into arguments.
  settings.setValue("figure/options", Text(FigureOptionsText(choice.options)));
}

}  // namespace pexolar

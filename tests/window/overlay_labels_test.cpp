// The overlay's labels in the window: every lesson's labels, measured with
// the window's own font, keep apart, inside the picture and near what they
// name, and are painted inside the boxes the placement gave them; the
// large view paints them at its scale.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "app/large_view.h"
#include "app/picture_view.h"
#include "export/params/lessons.h"
#include "render/label_text.h"
#include "tests/support/label_layout_check.h"
#include "tests/window/form_harness.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// The labels' boxes as the window's font measures them.
std::vector<testing_support::TCheckedLabel> MeasuredInTheWindow(const TPictureOverlay& overlay) {
  std::vector<testing_support::TCheckedLabel> labels;
  for (const TOverlayLabel& label : overlay.labels) {
    const QFontMetricsF metrics(LabelFont(label.size));
    const std::vector<TLabelLine> lines = LabelLines(label);
    double width = 0;
    for (const TLabelLine& line : lines)
      width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size()))));
    labels.push_back({label.text,
                      {label.at.x, label.at.y - metrics.ascent(), label.at.x + width, lines.back().baseline.y + metrics.descent()},
                      label.anchor});
  }
  return labels;
}

// Pixels of an image, painted over white, that lie outside every label box
// (scaled by `scale`) grown by a pixel.
int InkOutsideTheBoxes(const QImage& image, const TPictureOverlay& overlay, double scale) {
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == Qt::white) continue;
      bool inBox = false;
      for (const TOverlayLabel& label : overlay.labels) {
        const TLabelBox b = LabelBox(label);
        inBox = inBox || (x + 1 > b.left * scale - 1 && x < b.right * scale + 1 && y + 1 > b.top * scale - 1 &&
                          y < b.bottom * scale + 1);
      }
      outside += !inBox;
    }
  return outside;
}

}  // namespace

class OverlayLabelsTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsFontAgreesWithThePlacementsWidths() {
    const QFontMetricsF metrics(LabelFont(12));
    QVERIFY2(QFontInfo(LabelFont(12)).family() == kLabelFontFamily, qPrintable(QFontInfo(LabelFont(12)).family()));
    for (const char* text : {"horizon", "where they come from", "lines of the first slanted family meet here"})
      QVERIFY2(std::abs(metrics.horizontalAdvance(text) - LabelTextWidth(text, 12)) < 0.01 * LabelTextWidth(text, 12), text);
  }

  void everyLessonsLabelsKeepApartInsideAndNearInTheWindowsFont() {
    for (const TLesson& lesson : Lessons()) {
      TFormHarness harness;
      TForm1& form = harness.Create();
      form.LoadLesson(lesson.name);
      // A lesson switches on the overlays its file names; the labels here whatever they are.
      if (!(form.OverlayParts() & OverlayLabels)) form.ToggleOverlayPart(OverlayLabels);
      const TPictureOverlay* overlay = form.Image1->Overlay();
      QVERIFY2(overlay && !overlay->labels.empty(), lesson.name.c_str());
      const std::string faults = testing_support::LabelLayoutFaults(MeasuredInTheWindow(*overlay), 500,
                                                                    LabelReach(DefaultLabelSize(TPictureLayout{})));
      QVERIFY2(faults.empty(), qPrintable(QString::fromStdString(std::string(lesson.name) + ": " + faults)));
    }
  }

  void labelsArePaintedInsideTheirBoxesAtAnyScale() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.LoadLesson("slanted-lines");
    QVERIFY(form.Image1->Overlay());
    TPictureOverlay labelsOnly;
    labelsOnly.labels = form.Image1->Overlay()->labels;
    for (const double scale : {1.0, 2.0, 3.5}) {
      QImage image(static_cast<int>(500 * scale), static_cast<int>(500 * scale), QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintPictureOverlay(painter, labelsOnly);
      }
      QCOMPARE(InkOutsideTheBoxes(image, labelsOnly, scale), 0);
    }
  }

  void theLargeViewPaintsTheLabelsAtItsScale() {
    TFormHarness harness;
    TForm1& form = harness.Create();
    form.LoadLesson("tiled-floor");
    TLargeView view(*form.Image1, *form.ScrollBar1);
    view.resize(1000, 1000);
    const QImage shown = view.grab().toImage();
    const QRectF place = view.PictureRect();
    QCOMPARE(place.width(), 1000.0);
    // A label's first letter, twice as large as in Image1: ink at twice its place.
    const TOverlayLabel& label = form.Image1->Overlay()->labels.front();
    bool inked = false;
    const TLabelBox box = LabelBox(label);
    for (int y = static_cast<int>(box.top * 2); y < static_cast<int>(box.bottom * 2) && !inked; ++y)
      for (int x = static_cast<int>(box.left * 2); x < static_cast<int>(box.left * 2 + label.size * 2) && !inked; ++x)
        inked = shown.pixelColor(static_cast<int>(place.left()) + x, static_cast<int>(place.top()) + y) ==
                QColor(label.colour.r, label.colour.g, label.colour.b);
    QVERIFY(inked);
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(overlay_labels, pexolar::test::OverlayLabelsTest);
#include "overlay_labels_test.moc"

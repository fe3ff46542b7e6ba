/*
 * Turns a finished pass into screen-reader text as sentences joined by single spaces. The
 * sentences give the elevation and distance, and the projection when it is not equidistant. They
 * then give one clause per family that has samples, the sum of those samples, and any cancel and
 * error notes. Line-by-sample products are summed in long double so that totals beyond 64-bit
 * range still print as whole numbers.
 */
#include "app/pass_description.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

#include "render/family_names.h"
#include "render/retina_readout.h"

namespace pexolar {

namespace {

// A whole count, exactly as far as long double holds it (counts can pass 2^63).
QString Count(long double n) {
  char text[64];
  // %.0Lf writes no exponent and no fraction digits, so even a very large count comes out as plain
  // digits.
  std::snprintf(text, sizeof text, "%.0Lf", n);
  return QString::fromLatin1(text);
}

}  // namespace

QString PassDescription(const TRetinaReadout* readout, const TPassOutcome& outcome) {
  QStringList sentences;
  if (!readout) {
    sentences << "Only the circles are drawn: the pass stopped at a field.";
  } else {
    const TProjectionState& state = readout->State();
    sentences << QString("Elevation %1 degrees, distance %2.")
                     .arg(QString::number(state.ElevationRad * 180 / kPiD, 'g', 10))
                     .arg(state.PlaneDistance);
    if (const TProjection projection = readout->Layout().projection; projection != TProjection::Equidistant)
      sentences << QString("In the %1 projection.").arg(QString::fromUtf8(ProjectionName(projection).data()));
    QStringList drawn;
    long double samples = 0;
    for (int fi = 0; fi < readout->DrawnFamilies(); ++fi) {
      const TLineFamily& f = readout->Families()[static_cast<size_t>(fi)];
      // A family with no samples adds no clause and nothing to the total, so a pass whose families
      // are all empty takes the no-sample sentence.
      if (!f.HasSamples()) continue;
      const long double lines = static_cast<long double>(f.LineCount()), perLine = static_cast<long double>(f.SampleCount());
      samples += lines * perLine;
      drawn << QString("%1 lines %2, %3 samples each").arg(Count(lines), NamesOf(f.Id()).passWords, Count(perLine));
    }
    if (drawn.isEmpty()) {
      sentences << "No line has a sample: only the circles and the gaze are drawn.";
    } else {
      sentences << "Drawn: " + drawn.join("; ") + ".";
      sentences << QString("%1 samples in all.").arg(Count(samples));
    }
  }
  // The cancel and error notes come after either branch, so they also follow the circles-only
  // sentence.
  if (outcome.cancelled) sentences << "The pass was cancelled: the picture holds what was drawn until then.";
  if (!outcome.error.isEmpty()) sentences << "The pass stopped with the error: " + outcome.error;
  return sentences.join(' ');
}

}  // namespace pexolar

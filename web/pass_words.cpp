/*
 * Builds the screen-reader description of the last pass. A non-default projection adds its own
 * sentence. If the pass stopped at a field, only that note is given; otherwise the elevation,
 * distance and each drawn family's lines and samples are listed. The error, when one is given,
 * comes last.
 */
#include "web/pass_words.h"

#include <cstdio>
#include <vector>

#include "render/family_names.h"
#include "render/picture_layout.h"
#include "render/retina_readout.h"

namespace pexolar {

namespace {

// A whole count, exactly as far as long double holds it (counts can pass 2^63).
std::string Count(long double n) {
  char text[64];
  // %.0Lf prints the whole value with no exponent, so a count above 2^63 shows its full digits
  // rather than a form such as 9.22e+18.
  std::snprintf(text, sizeof text, "%.0Lf", n);
  return text;
}

}  // namespace

std::string PassWords(const TRetinaReadout* readout, const std::string& error, EProjection projection) {
  const std::string projectionWords =
      projection == EProjection::Equidistant ? "" : " In the " + std::string(ProjectionName(projection)) + " projection.";
  std::string words;
  if (!readout) {
    words = "Only the circles are drawn: the pass stopped at a field." + projectionWords;
  } else {
    const TProjectionState& state = readout->State();
    char head[96];
    std::snprintf(head, sizeof head, "Elevation %.10g degrees, distance %d.", state.ElevationRad * 180 / kPiD,
                  state.PlaneDistance);
    words = head + projectionWords;
    std::vector<std::string> drawn;
    long double samples = 0;
    for (int fi = 0; fi < readout->DrawnFamilies(); ++fi) {
      const TLineFamily& f = readout->Families()[static_cast<size_t>(fi)];
      // A family without samples adds neither a clause nor samples; if every family is skipped,
      // drawn stays empty and the no-sample sentence is used.
      if (!f.HasSamples()) continue;
      const long double lines = static_cast<long double>(f.LineCount());
      const long double perLine = static_cast<long double>(f.SampleCount());
      samples += lines * perLine;
      drawn.push_back(Count(lines) + " lines " + NamesOf(f.Id()).passWords + ", " + Count(perLine) + " samples each");
    }
    if (drawn.empty()) {
      words += " No line has a sample: only the circles and the gaze are drawn.";
    } else {
      words += " Drawn: ";
      for (size_t i = 0; i < drawn.size(); ++i) words += (i ? "; " : "") + drawn[i];
      words += ". " + Count(samples) + " samples in all.";
    }
  }
  if (!error.empty()) words += " The pass stopped with the error: " + error;
  return words;
}

}  // namespace pexolar

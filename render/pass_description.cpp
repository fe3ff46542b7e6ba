/*
 * Builds the screen-reader sentence for an ended pass. It names the projection unless it is
 * equidistant, then gives the elevation and distance from the readout's state. It lists each drawn
 * family that has samples and each face beside the floor, adds the total of their samples, and
 * ends with notes on cancellation and error.
 */
#include "render/pass_description.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "render/dot_count.h"
#include "render/family_names.h"
#include "render/retina_readout.h"

namespace pexolar {

std::string PassDescription(const TRetinaReadout* readout, const TPassOutcome& outcome, TProjection projection) {
  // A readout's own layout sets the projection; the argument is used only when there is no
  // readout.
  if (readout) projection = readout->Layout().projection;
  const std::string projectionWords =
      projection == TProjection::Equidistant ? "" : " In the " + std::string(ProjectionName(projection)) + " projection.";
  std::string words;
  if (!readout) {
    words = "Only the circles are drawn: the pass stopped at a field." + projectionWords;
  } else {
    const TProjectionState& state = readout->State();
    char head[96];
    // %.10g keeps ten significant digits: 0.5 radians prints as 28.64788976.
    std::snprintf(head, sizeof head, "Elevation %.10g degrees, distance %d.", state.ElevationRad * 180 / kPiD,
                  state.PlaneDistance);
    words = head + projectionWords;
    std::vector<std::string> drawn;
    TSampleCount samples = 0;
    // Only the first DrawnFamilies() families count, and those without samples add neither words
    // nor samples.
    for (int fi = 0; fi < readout->DrawnFamilies(); ++fi) {
      const TLineFamily& f = readout->Families()[static_cast<size_t>(fi)];
      if (!f.HasSamples()) continue;
      // The line count is turned into TSampleCount before the multiplication.
      samples += TSampleCount{f.LineCount()} * f.SampleCount();
      drawn.push_back(CountDigits(f.LineCount()) + " lines " + NamesOf(f.Id()).passWords + ", " +
                      CountDigits(f.SampleCount()) + " samples each");
    }
    // The faces of a room beside the floor, each with its two families' lines.
    std::vector<std::string> faces;
    for (TRoomFace face : kWallFaces) {
      const std::optional<TFaceLines>& f = readout->Layout().walls.Of(face);
      if (!f) continue;
      samples += FaceSampleCount(*f);
      std::ostringstream text;  // (GCC 12 warns falsely about string concatenation here)
      text << "the " << NamesOf(face).words << " at " << f->distance << ", " << FaceLineCount(*f, 0) << " and "
           << FaceLineCount(*f, 1) << " lines";
      faces.push_back(text.str());
    }
    if (drawn.empty() && faces.empty()) {
      words += " No line has a sample: only the circles and the gaze are drawn.";
    } else {
      std::ostringstream text;  // (GCC 12 warns falsely about string concatenation here)
      // The first item opens with " Drawn: ", later ones with "; ", and the last closes with ".":
      // two families give " Drawn: A; B."
      for (size_t i = 0; i < drawn.size(); ++i) text << (i ? "; " : " Drawn: ") << drawn[i] << (i + 1 == drawn.size() ? "." : "");
      for (size_t i = 0; i < faces.size(); ++i)
        text << (i ? "; " : " Beside the floor: ") << faces[i] << (i + 1 == faces.size() ? "." : "");
      words += text.str() + " " + CountDigits(samples) + " samples in all.";
    }
  }
  // The two notes are independent, so both may be appended.
  if (outcome.cancelled) words += " The pass was cancelled: the picture holds what was drawn until then.";
  if (!outcome.error.empty()) words += " The pass stopped with the error: " + outcome.error;
  return words;
}

}  // namespace pexolar

#include "web/pass_words.h"

#include <cstdio>
#include <vector>

#include "render/retina_readout.h"

namespace pexolar {

namespace {

const char* FamilyWords(TFamilyId family) {
  switch (family) {
    case TFamilyId::YParallel: return "parallel to the y axis";
    case TFamilyId::XParallel: return "parallel to the x axis";
    case TFamilyId::Slanted1: return "of the first family y = ax + b";
    case TFamilyId::Slanted2: return "of the second family y = ax + b";
  }
  return "";
}

// A whole count, exactly as far as long double holds it (counts can pass 2^63).
std::string Count(long double n) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0Lf", n);
  return text;
}

}  // namespace

std::string PassWords(const TRetinaReadout* readout, const std::string& error) {
  std::string words;
  if (!readout) {
    words = "Only the circles are drawn: the pass stopped at a field.";
  } else {
    const TProjectionState& state = readout->State();
    char head[96];
    std::snprintf(head, sizeof head, "Elevation %.10g degrees, distance %d.", state.ElevationRad * 180 / kPiD,
                  state.PlaneDistance);
    words = head;
    std::vector<std::string> drawn;
    long double samples = 0;
    for (int fi = 0; fi < readout->DrawnFamilies(); ++fi) {
      const TFamilyWalk& f = readout->Families()[static_cast<size_t>(fi)];
      if (!f.HasSamples()) continue;
      const long double lines = 2.0L * static_cast<long double>(f.number) + 1;
      const long double perLine = 2.0L * static_cast<long double>(f.half) + 1;
      samples += lines * perLine;
      drawn.push_back(Count(lines) + " lines " + FamilyWords(f.id) + ", " + Count(perLine) + " samples each");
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

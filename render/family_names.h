#pragma once
// What the program calls each family of lines, and the colour it shows them
// in, in one table: the readout, the plan view (its legend and lines), the
// overlay (its lines, marks and labels), the description of a pass and
// --describe's JSON all take their words and colours from here.

#include <array>
#include <cstddef>

#include "render/canvas.h"
#include "render/line_family.h"

namespace pexolar {

// The names of one family, each for its place.
struct TFamilyNames {
  TFamilyId id;
  const char* key;          // --describe's JSON: "slant1"
  const char* legend;       // the plan view's legend: "first family y = ax + b"
  const char* readout;      // the readout's "dot drawn first by the ...": "first y = ax + b family"
  const char* lines;        // the readout's vanishing points: "the lines of the first y = ax + b family"
  const char* overlayLines; // the overlay's label, before "meet here": "lines of the first slanted family"
  const char* passWords;    // the description of a pass, after "n lines": "of the first family y = ax + b"
  TColor colour;            // the plan view's lines and the overlay's lines, marks and labels
};

// One row per family, in drawing order.
inline constexpr std::array<TFamilyNames, kFamilyCount> kFamilyNames{{
    {TFamilyId::YParallel, "y-parallel", "lines parallel to the y axis", "lines parallel to the y axis",
     "the lines parallel to the y axis", "lines parallel to the y axis", "parallel to the y axis", {30, 90, 210}},
    {TFamilyId::XParallel, "x-parallel", "lines parallel to the x axis", "lines parallel to the x axis",
     "the lines parallel to the x axis", "lines parallel to the x axis", "parallel to the x axis", {0, 150, 70}},
    {TFamilyId::Slant1, "slant1", "first family y = ax + b", "first y = ax + b family",
     "the lines of the first y = ax + b family", "lines of the first slanted family", "of the first family y = ax + b",
     {180, 0, 170}},
    {TFamilyId::Slant2, "slant2", "second family y = ax + b", "second y = ax + b family",
     "the lines of the second y = ax + b family", "lines of the second slanted family",
     "of the second family y = ax + b", {120, 80, 0}},
}};

// The names of a family.
constexpr const TFamilyNames& NamesOf(TFamilyId id) { return kFamilyNames[static_cast<size_t>(id)]; }

// The colour a family's lines take beside the picture's black.
constexpr TColor FamilyColour(TFamilyId id) { return NamesOf(id).colour; }

static_assert([] {
  for (size_t i = 0; i < kFamilyNames.size(); ++i)
    if (kFamilyNames[i].id != static_cast<TFamilyId>(i)) return false;
  return true;
}(), "one row per family, in drawing order");

}  // namespace pexolar

#pragma once
// "Reach the vanishing points": lines long enough that the whole-lines
// overlay and the dots run into their vanishing points. A line of
// half-length 100000 seen from the default distance ends within a fraction
// of a pixel of its point; the default lengths (100, 1000) stop far short.
// The choice works on the texts alone, so what is drawn, saved and copied
// is always what the fields say.

#include <array>
#include <optional>
#include <string>

#include "core/draw_params.h"

namespace pexolar {

inline constexpr int32_t kLongLineMove = 100000;

// What the half-length fields of the four families held before LengthenLines
// replaced them, by family.
using TShortLineTexts = std::array<std::optional<std::string>, 4>;

// Whether some family draws lines (its number above 0) and every such
// family's half-length is at least kLongLineMove.
bool LinesReachVanishingPoints(const TParamTexts& texts);

// The texts with the half-length of every family that draws lines raised to
// kLongLineMove where it is shorter (or no number); before keeps what each
// replaced field held.
TParamTexts LengthenLines(const TParamTexts& texts, TShortLineTexts& before);

// The texts with each long half-length of a family that draws lines put back
// to what LengthenLines replaced, while the field still holds what it wrote,
// else to its default text; before is emptied.
TParamTexts ShortenLines(const TParamTexts& texts, TShortLineTexts& before);

// The choice itself: ShortenLines when the lines reach their points
// already, else LengthenLines.
TParamTexts SwitchLongLines(const TParamTexts& texts, TShortLineTexts& before);

}  // namespace pexolar

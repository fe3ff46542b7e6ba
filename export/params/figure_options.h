#pragma once
// How a figure is to look, beyond the picture's own parameters: style, size
// or page, line width, colours, what is shown and a caption. The command
// line and the window both fill one of these; the figure encoders read it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"
#include "render/picture_layout.h"

namespace pexolar {

// How each line is drawn.
enum class TFigureStyle {
  Dots,   // each sample a dot, as the picture is
  Lines,  // each line as its continuous image
};

// The parts of a figure that take a colour of their own, in this order.
enum class TFigurePart { YParallel, XParallel, Slant1, Slant2, Circles, Mark };
inline constexpr int kFigurePartCount = 6;

// The name --color knows a part by, e.g. "y-parallel", "circles".
const char* FigurePartName(TFigurePart part);

// A paper size in millimetres, portrait.
struct TPaper {
  const char* name;  // as --page takes it, e.g. "A4"
  double widthMm;
  double heightMm;
  friend bool operator==(const TPaper&, const TPaper&) = default;
};

// Every paper --page knows.
extern const std::array<TPaper, 6> kPapers;

// Millimetres to PostScript points.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The figure options; the defaults describe the plain picture.
struct TFigureOptions {
  TFigureStyle style = TFigureStyle::Dots;
  std::optional<int> size;           // raster side in pixels
  std::optional<double> pxPerDeg;    // or the raster's scale, which sets its side (never both)
  std::optional<TPaper> page;        // paper, portrait unless landscape
  bool landscape = false;            // the page turned on its side
  std::optional<double> marginMm;    // space around the picture on a page
  std::optional<int> dpi;            // raster pixels per inch on a page
  std::optional<double> lineWidth;   // mm on a page, px otherwise
  std::array<std::optional<TColor>, kFigurePartCount> colours{};  // chosen colours by TFigurePart
  bool circles = true;               // draw the 90- and 180-degree circles
  bool mark = true;                  // draw the fixation mark
  bool transparent = false;          // no background (PNG, SVG, PDF)
  std::optional<TColor> background;  // a colour instead of white (never with transparent)
  std::optional<std::string> caption;  // text under the picture; "auto" names the view
  // Only the directions this many whole degrees from the gaze or fewer,
  // scaled so that their rim fills the picture; nothing for every direction.
  std::optional<int> fieldDeg;
  // The picture's projection, which the figure follows. It is the picture's
  // own choice (--projection), not a figure option: it does not make a
  // figure of a plain picture, and it is not written with the options.
  TProjection projection = TProjection::Equidistant;
  // The picture's turn of the gaze, which the figure follows as it follows
  // the projection.
  TGazeTurn turn{};
  // The faces of a room beside the floor, which the figure draws as the
  // picture does, each face in its own colour.
  TRoomWalls walls{};

  // True when nothing differs from the plain picture but the projection,
  // the turn and the faces.
  bool IsPlain() const;
  // The colour of a part: the chosen one, else the picture's.
  TColor ColourOf(TFigurePart part) const;
  // The colour under the picture when it has one: white unless chosen.
  TColor BackgroundColour() const { return background.value_or(clWhite); }

  friend bool operator==(const TFigureOptions&, const TFigureOptions&) = default;
};

// The picture's scale at its centre, in pixels per degree of visual angle,
// for a raster of that side: 76 pixels per radian at 500, in proportion.
double PixelsPerDegree(double side);

// The side of a PNG, GIF or BMP that --size or --px-per-deg chose (the
// scale's side rounded to the nearest whole pixel); nothing when neither did.
std::optional<int> RasterSideOf(const TFigureOptions& options);

// Paper width and height in mm, turned when landscape.
std::array<double, 2> PageSizeMm(const TFigureOptions& options);
// The margin on a page in mm (10 unless chosen).
double MarginMm(const TFigureOptions& options);
// The dots per inch of a raster page (150 unless chosen).
int DotsPerInch(const TFigureOptions& options);

// The layout a figure of the options is drawn in on a grid of that side:
// its projection, turn, a room's faces and field of view.
TPictureLayout FigureLayoutOf(const TFigureOptions& options, int grid);

// One figure option and its value, as the command line names it.
struct TFigureArg {
  std::string option;  // e.g. "--style"
  std::optional<std::string> value;  // nothing for a flag
  friend bool operator==(const TFigureArg&, const TFigureArg&) = default;
};

// The options that take a value, and the flags, by their command-line names.
extern const std::array<const char*, 11> kFigureValueOptions;
extern const std::array<const char*, 2> kFigureFlags;

// Applies one option to options; false, with the reason (naming the option)
// in why, for a value it does not take. Options that choose one thing in two
// ways (--size and --px-per-deg; --background's colours) replace each other.
bool ApplyFigureArg(TFigureOptions& options, const TFigureArg& arg, std::string& why);

// The options as command-line arguments, only those that differ from the
// defaults, in a fixed order; applying them to defaults gives options back.
std::vector<TFigureArg> FigureArgsOf(const TFigureOptions& options);

// The options that differ from the defaults as comment lines of a parameter
// file, "# figure: style = lines" (flags "= yes"), which readers of the
// parameters pass over; "" for the defaults.
std::string FigureOptionsText(const TFigureOptions& options);

// The figure arguments in such lines of a parameter file's text, in order.
std::vector<TFigureArg> FigureArgsInText(const std::string& text);

// "#rrggbb" of a colour.
std::string ColourText(TColor colour);

}  // namespace pexolar

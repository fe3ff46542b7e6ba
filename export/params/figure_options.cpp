/*
 * Converts figure options between three forms: command-line arguments (TFigureArg), the
 * TFigureOptions structure, and '# figure: ' comment lines in a parameter file. ApplyFigureArg
 * parses and range-checks one argument into the structure. FigureArgsOf goes the other way,
 * listing only what differs from the defaults in a fixed order. FigureOptionsText writes that list
 * as comment lines, which FigureArgsInText reads back as arguments for ApplyFigureArg. The
 * remaining functions turn optional fields into the values drawing uses: the raster side from a
 * scale, the page size, and the default margin, dpi and colours.
 */
#include "export/params/figure_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "export/params/param_file.h"
#include "export/params/utf8.h"
#include "render/retinal_projection.h"

namespace pexolar {

namespace {

// FigureArgsInText looks for this only at the start of a line, so the rest of that line is one
// option.
constexpr std::string_view kFigureLine = "# figure: ";

// Indexed by TFigurePart, so the order must match the enum's; these are also the names --color
// takes before '='.
constexpr std::array<const char*, kFigurePartCount> kPartNames = {"y-parallel", "x-parallel", "slant1", "slant2",
                                                                   "circles",    "mark"};
constexpr int kMaxSize = 16000;  // pixels a side; the PNG reader takes up to 16384
constexpr int kMaxDpi = 2400;
constexpr double kMaxMarginMm = 100;
constexpr double kMaxLineWidth = 50;   // mm or px
// Counted in code points; the --caption byte check allows four bytes for each.
constexpr size_t kMaxCaption = 200;
constexpr int kMaxFieldDeg = 180;     // every direction

// Folds ASCII letters only. The cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A whole number from lo to hi, digits only.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
  // from_chars already refuses a leading '+' but takes '-', hence the explicit sign check. The
  // whole text must be consumed, so "12px" and " 12" are refused, while leading zeros as in "007"
  // pass.
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] == '-' || text[0] == '+' || result.ec != std::errc() ||
      result.ptr != text.data() + text.size() || value < lo || value > hi)
    return std::nullopt;
  return value;
}

// A decimal number from lo to hi, such as "0.35".
std::optional<double> Decimal(const std::string& text, double lo, double hi) {
  // chars_format::fixed takes no exponent, so "1e3" stops after "1" and fails the whole-text
  // check. The negated comparisons also refuse a NaN, which compares false with everything.
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value >= lo) ||
      !(value <= hi))
    return std::nullopt;
  return value;
}

// Takes exactly '#' and six hex digits in either case. Each pair is read in base 16 and must use
// both characters, so "#ff0g00" is refused at its second pair.
std::optional<TColor> ParseColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned rgb[3];
  for (int i = 0; i < 3; ++i) {
    const char* begin = text.data() + 1 + 2 * i;
    const auto result = std::from_chars(begin, begin + 2, rgb[i], 16);
    if (result.ec != std::errc() || result.ptr != begin + 2) return std::nullopt;
  }
  return TColor{static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2])};
}

// The shortest decimal that reads back as the same double, so 0.35 is written "0.35" and values
// survive a round trip through text.
std::string Shortest(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string SideRange() { return "a whole number of pixels from 1 to " + std::to_string(kMaxSize); }

std::string PartList() {
  std::string list;
  for (const char* name : kPartNames) list.append(list.empty() ? "" : ", ").append(name);
  return list;
}

std::string PaperList() {
  std::string list;
  for (const TPaper& paper : kPapers) list.append(list.empty() ? "" : ", ").append(paper.name);
  return list;
}

}  // namespace

const char* FigurePartName(TFigurePart part) { return kPartNames[static_cast<size_t>(part)]; }

// Widths and heights in millimetres. Index 1, A4, is the page PageSizeMm uses when none is chosen.
const std::array<TPaper, 6> kPapers = {{
    {"A5", 148, 210},
    {"A4", 210, 297},
    {"A3", 297, 420},
    {"A2", 420, 594},
    {"letter", 215.9, 279.4},
    {"legal", 215.9, 355.6},
}};

// Each of these has its own branch in ApplyFigureArg. The flags are kept apart so FigureArgsInText
// can drop any value written for them.
const std::array<const char*, 11> kFigureValueOptions = {"--style", "--size",       "--px-per-deg", "--page",
                                                         "--margin", "--dpi",       "--line-width", "--color",
                                                         "--background", "--caption", "--field-of-view"};
const std::array<const char*, 2> kFigureFlags = {"--no-circles", "--no-mark"};

// Works on a copy. A raster side equal to PictureSize draws the picture anyway, whether it came
// from --size or from a scale rounding to it, so it is dropped. The three fields the picture owns
// are reset too, so only a real figure option can make the copy differ from the defaults.
bool TFigureOptions::IsPlain() const {
  TFigureOptions plain = *this;
  if (RasterSideOf(plain) == PictureSize) {  // the picture's own size draws the picture itself
    plain.size.reset();
    plain.pxPerDeg.reset();
  }
  plain.projection = TProjection::Equidistant;  // the plain picture has one of its own
  plain.turn = {};
  plain.walls = {};
  return plain == TFigureOptions{};
}

// A part with no chosen colour falls back to black, except the fixation mark, which is red.
TColor TFigureOptions::ColourOf(TFigurePart part) const {
  if (const std::optional<TColor>& chosen = colours[static_cast<size_t>(part)]) return *chosen;
  switch (part) {
    case TFigurePart::Circles: return clBlack;
    case TFigurePart::Mark: return clRed;
    default: return clBlack;
  }
}

// The per-radian scale RetinaScale * side / PictureSize is multiplied by pi/180 to give pixels per
// degree. It is linear in the side, so doubling the side doubles the result.
double PixelsPerDegree(double side) { return RetinaScale * side / PictureSize * kPiD / 180; }

namespace {

// The raster side that draws pxPerDeg pixels per degree, to the nearest pixel.
double SideOfScale(double pxPerDeg) { return std::round(pxPerDeg / PixelsPerDegree(1)); }

}  // namespace

// A scale takes precedence over a size. ApplyFigureArg clears one when it accepts the other.
std::optional<int> RasterSideOf(const TFigureOptions& options) {
  if (options.pxPerDeg) return static_cast<int>(SideOfScale(*options.pxPerDeg));
  return options.size;
}

// Copies the picture's own projection, turn and walls so the figure matches it; an unset field of
// view is passed as 0.
TPictureLayout FigureLayoutOf(const TFigureOptions& options, int grid) {
  TPictureLayout layout;
  layout.size = grid;
  layout.projection = options.projection;
  layout.turn = options.turn;
  layout.walls = options.walls;
  layout.fieldDeg = options.fieldDeg.value_or(0);
  return layout;
}

std::array<double, 2> PageSizeMm(const TFigureOptions& options) {
  // Without --page the paper is A4. Landscape swaps the sides, so A4 becomes 297 by 210 mm.
  const TPaper paper = options.page.value_or(kPapers[1]);
  if (options.landscape) return {paper.heightMm, paper.widthMm};
  return {paper.widthMm, paper.heightMm};
}

double MarginMm(const TFigureOptions& options) { return options.marginMm.value_or(10.0); }

int DotsPerInch(const TFigureOptions& options) { return options.dpi.value_or(150); }

// Two lowercase hex digits per channel; the seven characters and the terminator fill the
// eight-byte buffer exactly.
std::string ColourText(TColor colour) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return buffer;
}

// Compares the name with each known option in turn. A name that matches none reaches the last
// line, whose message differs from a refused value's.
bool ApplyFigureArg(TFigureOptions& options, const TFigureArg& arg, std::string& why) {
  const std::string& name = arg.option;
  // Flags carry no value. For any other option an absent value is checked as an empty string, and
  // every branch refuses that.
  const std::string value = arg.value.value_or("");
  // Puts the option, the text as given and the reason into why, e.g. "--dpi: '5' is not a whole
  // number of dots per inch from 10 to 2400", and returns false.
  const auto refuse = [&](const std::string& what) {
    why = name + ": '" + value + "' " + what;
    return false;
  };
  // The comma operator sets the flag and then yields true.
  if (name == "--no-circles") return options.circles = false, true;
  if (name == "--no-mark") return options.mark = false, true;
  if (name == "--style") {
    if (value == "dots") options.style = TFigureStyle::Dots;
    else if (value == "lines") options.style = TFigureStyle::Lines;
    else return refuse("is not a style (dots, lines)");
    return true;
  }
  if (name == "--size") {
    options.size = WholeNumber(value, 1, kMaxSize);
    if (!options.size) return refuse("is not " + SideRange());
    // Only one of size and scale may be set, so an accepted size drops the scale.
    options.pxPerDeg.reset();
    return true;
  }
  if (name == "--px-per-deg") {
    // Any non-negative number parses first. The bound that matters is the side it rounds to, which
    // must lie from 1 to kMaxSize; a scale whose side rounds to 0 or to 16001 is unset and refused
    // below.
    options.pxPerDeg = Decimal(value, 0, std::numeric_limits<double>::max());
    if (options.pxPerDeg) {
      const double side = SideOfScale(*options.pxPerDeg);
      if (side < 1 || side > kMaxSize) options.pxPerDeg.reset();
    }
    if (!options.pxPerDeg) {
      // The scales --size's sides have, shown rounded inwards.
      const double least = 0.5 * PixelsPerDegree(1), most = (kMaxSize + 0.5) * PixelsPerDegree(1);
      return refuse("is not a number of pixels per degree from " + Shortest(std::ceil(least * 1e4) / 1e4) + " to " +
                    Shortest(std::floor(most * 100) / 100) + ": the side it gives must be " + SideRange());
    }
    options.size.reset();
    return true;
  }
  if (name == "--field-of-view") {
    options.fieldDeg = WholeNumber(value, 1, kMaxFieldDeg);
    return options.fieldDeg ? true : refuse("is not a field of view: a whole number of degrees from 1 to 180");
  }
  if (name == "--dpi") {
    options.dpi = WholeNumber(value, 10, kMaxDpi);
    return options.dpi ? true : refuse("is not a whole number of dots per inch from 10 to " + std::to_string(kMaxDpi));
  }
  if (name == "--margin") {
    options.marginMm = Decimal(value, 0, kMaxMarginMm);
    return options.marginMm ? true : refuse("is not a margin in millimetres from 0 to 100");
  }
  if (name == "--line-width") {
    options.lineWidth = Decimal(value, 0.01, kMaxLineWidth);
    return options.lineWidth ? true : refuse("is not a line width from 0.01 to 50 (mm on a page, px otherwise)");
  }
  if (name == "--page") {
    // Splits at the first comma. The paper name is matched case-insensitively, and any text after
    // a comma must be landscape or portrait. "a4" and "A4,Landscape" pass, while "A4," is refused
    // for its empty turn.
    const size_t comma = value.find(',');
    const std::string paperName = Lower(value.substr(0, comma));
    const std::string turn = comma == std::string::npos ? "" : Lower(value.substr(comma + 1));
    const auto paper = std::find_if(kPapers.begin(), kPapers.end(),
                                    [&](const TPaper& p) { return Lower(p.name) == paperName; });
    if (paper == kPapers.end() || (comma != std::string::npos && turn != "landscape" && turn != "portrait"))
      return refuse("is not a page (" + PaperList() + ", optionally followed by ,landscape)");
    options.page = *paper;
    options.landscape = turn == "landscape";
    return true;
  }
  if (name == "--color") {
    const size_t equals = value.find('=');
    // Without '=' the part is the whole text, and the equals check refuses it. The part's index in
    // kPartNames is its TFigurePart, so mark=#00ff00 sets colours[5].
    const std::string part = value.substr(0, equals);
    const auto found = std::find(kPartNames.begin(), kPartNames.end(), part);
    if (equals == std::string::npos || found == kPartNames.end())
      return refuse("is not PART=#RRGGBB with PART one of " + PartList());
    const std::optional<TColor> colour = ParseColour(value.substr(equals + 1));
    if (!colour) return refuse("is not PART=#RRGGBB: the colour must be # and six hexadecimal digits");
    options.colours[static_cast<size_t>(found - kPartNames.begin())] = colour;
    return true;
  }
  if (name == "--background") {
    // Both "white" and #ffffff leave background empty, since BackgroundColour gives white when it
    // is unset. "transparent" sets the flag and also empties background, so the two are never held
    // together.
    const std::optional<TColor> colour = value == "white" ? clWhite : ParseColour(value);
    if (value != "transparent" && !colour) return refuse("is not a background (white, transparent or #RRGGBB)");
    options.transparent = value == "transparent";
    options.background.reset();
    if (colour && *colour != clWhite) options.background = colour;  // white is the default itself
    return true;
  }
  // The cheap byte limit of four bytes per code point runs before the scans. Bytes below space and
  // DEL are refused, so the caption stays on one line. Bytes from 0x80, read as unsigned char,
  // pass this test and are left to the UTF-8 checks.
  if (name == "--caption") {
    // Checked here, where it enters, so that no writer meets a text it cannot hold.
    if (value.empty() || value.size() > 4 * kMaxCaption || !IsFileText(value) ||
        CodePointCount(value) > kMaxCaption ||
        std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }))
      return refuse("is not a caption: one line of 1 to 200 characters of UTF-8 text");
    options.caption = value;
    return true;
  }
  why = name + " is not a figure option";
  return false;
}

// Each line drops the option's leading dashes and passes the value through FormatParamValue.
// Flags, having no value, are given "yes".
std::string FigureOptionsText(const TFigureOptions& options) {
  std::string text;
  for (const TFigureArg& arg : FigureArgsOf(options))
    text.append(kFigureLine).append(arg.option.substr(2)).append(" = ").append(FormatParamValue(arg.value.value_or("yes"))).push_back('\n');
  return text;
}

std::vector<TFigureArg> FigureArgsInText(const std::string& text) {
  std::vector<TFigureArg> args;
  // Every occurrence of the marker is visited, but only one at the start of the text or right
  // after a CR or LF counts. The option's text runs to the next CR or LF.
  for (size_t at = text.find(kFigureLine); at != std::string::npos; at = text.find(kFigureLine, at + 1)) {
    if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r') continue;
    const size_t end = text.find_first_of("\r\n", at);
    const std::string line = text.substr(at + kFigureLine.size(), end == std::string::npos ? std::string::npos : end - at - kFigureLine.size());
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Trailing spaces are trimmed, so "style = lines" names --style. The name is not checked here;
    // ApplyFigureArg refuses unknown ones.
    std::string name = line.substr(0, equals);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    TFigureArg arg{"--" + name, std::nullopt};
    try {
      // The value is parsed even for a flag, so a flag line with a damaged value is skipped too. A
      // flag keeps no value, whatever the line says.
      const std::string value = ParseParamValue(line.substr(equals + 1));
      if (std::find(kFigureFlags.begin(), kFigureFlags.end(), arg.option) == kFigureFlags.end()) arg.value = value;
    } catch (const std::exception&) {
      continue;  // a damaged line is passed over, as comments are
    }
    args.push_back(arg);
  }
  return args;
}

// Lists each field only when it is set or off its default, in the order below, so equal options
// give equal lists. Colours follow part order.
std::vector<TFigureArg> FigureArgsOf(const TFigureOptions& options) {
  std::vector<TFigureArg> args;
  if (options.style == TFigureStyle::Lines) args.push_back({"--style", "lines"});
  if (options.size) args.push_back({"--size", std::to_string(*options.size)});
  if (options.pxPerDeg) args.push_back({"--px-per-deg", Shortest(*options.pxPerDeg)});
  if (options.fieldDeg) args.push_back({"--field-of-view", std::to_string(*options.fieldDeg)});
  if (options.page) args.push_back({"--page", std::string(options.page->name) + (options.landscape ? ",landscape" : "")});
  if (options.marginMm) args.push_back({"--margin", Shortest(*options.marginMm)});
  if (options.dpi) args.push_back({"--dpi", std::to_string(*options.dpi)});
  if (options.lineWidth) args.push_back({"--line-width", Shortest(*options.lineWidth)});
  for (int i = 0; i < kFigurePartCount; ++i)
    if (const std::optional<TColor>& colour = options.colours[static_cast<size_t>(i)])
      args.push_back({"--color", std::string(kPartNames[static_cast<size_t>(i)]) + "=" + ColourText(*colour)});
  if (!options.circles) args.push_back({"--no-circles", std::nullopt});
  if (!options.mark) args.push_back({"--no-mark", std::nullopt});
  if (options.transparent) args.push_back({"--background", "transparent"});
  if (options.background) args.push_back({"--background", ColourText(*options.background)});
  if (options.caption) args.push_back({"--caption", *options.caption});
  return args;
}

}  // namespace pexolar

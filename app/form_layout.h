/*
 * The window's design is held in a constexpr table, so counts and tab orders are checked when the
 * code compiles. CountOf and kTabStops both walk kFormControls. The first static_assert pins the
 * number of controls of each kind. The second requires that every tab order from 0 to kTabStops−1
 * is held by exactly one control. Controls are described in design pixels on Panel1, and
 * kClientWidth and kClientHeight give the area they must fit.
 */
#pragma once
// The window's controls as data: what each one is, where it sits, what it
// says and how it looks. The window is built from this table in one loop.

#include <array>
#include <cstddef>

#include "core/draw_params.h"

namespace pexolar {

// The static_assert below expects 23 Label, 1 Image, 3 Button, 18 Edit and 1 ScrollBar rows.
enum class TControlKind { Label, Image, Button, Edit, ScrollBar };

// The faces the window was designed with; StandInFont maps them onto
// installed fonts.
enum class TFontFace { None, Impact, DfGothic, CourierNew };

// Text colours; WindowText is the system's colour for window text.
enum class TTextColor { WindowText, Black, Red, Blue, Yellow, Maroon };

// A negative marker, so it can never match an order counted from 0, and rows holding it are not
// counted in kTabStops.
inline constexpr int kNoTabStop = -1;

// One row of kFormControls. Every field is constant data, usable in constant expressions.
struct TControlDesign {
  const char* name;  // object name, e.g. "Edit13"
  TControlKind kind;
  // Design pixels on Panel1. For example, Image1 spans 4–504 across and 12–512 down, inside the
  // 788 × 527 client area.
  int left, top, width, height;  // on Panel1, design pixels
  // Edits take their text from DefaultTextOf with their own name. Image1 and ScrollBar1 have "".
  const char* text;              // caption, or a field's default from kDrawParamFields (UTF-8); "" for none
  TFontFace face;
  // 0 for the two controls with face None.
  int fontPixels;  // character height in pixels
  TTextColor color;
  // In this table, Button4 has 0 and Button2 has 21. Every Edit, Button and the ScrollBar has an
  // order, 22 in all, while Labels and the Image have kNoTabStop.
  int tabOrder;  // kNoTabStop for controls that take no focus
};

// The client area in design pixels. The right-most and lowest control, Button2, ends at 769 across
// and 521 down, inside 788 × 527.
inline constexpr int kClientWidth = 788;
inline constexpr int kClientHeight = 527;

// Every child of Panel1 in creation order (later ones lie on top).
inline constexpr auto kFormControls = std::to_array<TControlDesign>({
    {"Label4", TControlKind::Label, 568, 8, 48, 24, "仰角", TFontFace::DfGothic, 24, TTextColor::Red, kNoTabStop},
    {"Label9", TControlKind::Label, 512, 208, 89, 23, "interval of x", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label2", TControlKind::Label, 692, 8, 30, 23, "deg", TFontFace::Impact, 19, TTextColor::Red, kNoTabStop},
    {"Label3", TControlKind::Label, 552, 272, 54, 23, "move y", TFontFace::Impact, 19, TTextColor::Blue, kNoTabStop},
    {"Label1", TControlKind::Label, 512, 240, 91, 23, "number of x", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label5", TControlKind::Label, 592, 104, 96, 16, "面までの距離", TFontFace::DfGothic, 16, TTextColor::Blue, kNoTabStop},
    {"Label6", TControlKind::Label, 592, 68, 10, 23, "0", TFontFace::Impact, 19, TTextColor::Maroon, kNoTabStop},
    {"Label7", TControlKind::Label, 732, 68, 20, 23, "90", TFontFace::Impact, 19, TTextColor::Maroon, kNoTabStop},
    {"Label8", TControlKind::Label, 660, 68, 19, 23, "45", TFontFace::Impact, 19, TTextColor::Maroon, kNoTabStop},
    {"Label10", TControlKind::Label, 536, 180, 120, 16, "y軸に平行な直線", TFontFace::DfGothic, 16, TTextColor::Blue, kNoTabStop},
    {"Label11", TControlKind::Label, 756, 68, 30, 23, "deg", TFontFace::Impact, 19, TTextColor::Maroon, kNoTabStop},
    {"Label12", TControlKind::Label, 664, 180, 120, 16, "x軸に平行な直線", TFontFace::DfGothic, 16, TTextColor::Blue, kNoTabStop},
    {"Label13", TControlKind::Label, 684, 208, 28, 23, "of y", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label14", TControlKind::Label, 684, 240, 28, 23, "of y", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label15", TControlKind::Label, 700, 272, 7, 23, "x", TFontFace::Impact, 19, TTextColor::Blue, kNoTabStop},
    {"Label16", TControlKind::Label, 604, 344, 80, 16, "y = ax + b", TFontFace::DfGothic, 16, TTextColor::Blue, kNoTabStop},
    {"Label17", TControlKind::Label, 540, 364, 91, 23, "interval of y", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label18", TControlKind::Label, 540, 396, 93, 23, "number of y", TFontFace::Impact, 19, TTextColor::Yellow, kNoTabStop},
    {"Label19", TControlKind::Label, 544, 456, 52, 23, "move x", TFontFace::Impact, 19, TTextColor::Blue, kNoTabStop},
    {"Label20", TControlKind::Label, 548, 424, 10, 23, "a", TFontFace::Impact, 19, TTextColor::Red, kNoTabStop},
    {"Label21", TControlKind::Label, 616, 424, 8, 23, "/", TFontFace::Impact, 19, TTextColor::Blue, kNoTabStop},
    {"Label22", TControlKind::Label, 728, 424, 8, 23, "/", TFontFace::Impact, 19, TTextColor::Blue, kNoTabStop},
    {"Label23", TControlKind::Label, 704, 344, 80, 16, "y = ax + b", TFontFace::DfGothic, 16, TTextColor::Blue, kNoTabStop},
    {"Image1", TControlKind::Image, 4, 12, 500, 500, "", TFontFace::None, 0, TTextColor::WindowText, kNoTabStop},
    {"Button4", TControlKind::Button, 531, 492, 63, 29, "Close", TFontFace::CourierNew, 19, TTextColor::WindowText, 0},
    {"Button1", TControlKind::Button, 516, 304, 109, 37, "draw lines", TFontFace::Impact, 16, TTextColor::Black, 1},
    {"Edit1", TControlKind::Edit, 620, 4, 69, 31, DefaultTextOf("Edit1"), TFontFace::Impact, 19, TTextColor::WindowText, 2},
    {"Edit2", TControlKind::Edit, 696, 96, 69, 31, DefaultTextOf("Edit2"), TFontFace::Impact, 19, TTextColor::WindowText, 3},
    {"Edit3", TControlKind::Edit, 608, 204, 69, 31, DefaultTextOf("Edit3"), TFontFace::Impact, 19, TTextColor::WindowText, 4},
    {"Edit4", TControlKind::Edit, 608, 236, 69, 31, DefaultTextOf("Edit4"), TFontFace::Impact, 19, TTextColor::WindowText, 5},
    {"Edit5", TControlKind::Edit, 608, 268, 69, 31, DefaultTextOf("Edit5"), TFontFace::Impact, 19, TTextColor::WindowText, 6},
    {"ScrollBar1", TControlKind::ScrollBar, 572, 40, 193, 25, "", TFontFace::None, 0, TTextColor::WindowText, 7},
    {"Edit6", TControlKind::Edit, 716, 204, 69, 31, DefaultTextOf("Edit6"), TFontFace::Impact, 19, TTextColor::WindowText, 8},
    {"Edit7", TControlKind::Edit, 716, 236, 69, 31, DefaultTextOf("Edit7"), TFontFace::Impact, 19, TTextColor::WindowText, 9},
    {"Edit8", TControlKind::Edit, 716, 268, 69, 31, DefaultTextOf("Edit8"), TFontFace::Impact, 19, TTextColor::WindowText, 10},
    {"Edit9", TControlKind::Edit, 640, 364, 69, 25, DefaultTextOf("Edit9"), TFontFace::Impact, 13, TTextColor::WindowText, 11},
    {"Edit10", TControlKind::Edit, 640, 392, 69, 25, DefaultTextOf("Edit10"), TFontFace::Impact, 13, TTextColor::WindowText, 12},
    {"Edit11", TControlKind::Edit, 564, 424, 49, 25, DefaultTextOf("Edit11"), TFontFace::Impact, 13, TTextColor::WindowText, 13},
    {"Edit12", TControlKind::Edit, 604, 456, 69, 25, DefaultTextOf("Edit12"), TFontFace::Impact, 13, TTextColor::WindowText, 14},
    {"Edit13", TControlKind::Edit, 624, 424, 45, 25, DefaultTextOf("Edit13"), TFontFace::Impact, 13, TTextColor::WindowText, 15},
    {"Edit14", TControlKind::Edit, 716, 364, 69, 25, DefaultTextOf("Edit14"), TFontFace::Impact, 13, TTextColor::WindowText, 16},
    {"Edit15", TControlKind::Edit, 716, 392, 69, 25, DefaultTextOf("Edit15"), TFontFace::Impact, 13, TTextColor::WindowText, 17},
    {"Edit16", TControlKind::Edit, 680, 424, 45, 25, DefaultTextOf("Edit16"), TFontFace::Impact, 13, TTextColor::WindowText, 18},
    {"Edit17", TControlKind::Edit, 740, 424, 45, 25, DefaultTextOf("Edit17"), TFontFace::Impact, 13, TTextColor::WindowText, 19},
    {"Edit18", TControlKind::Edit, 700, 456, 69, 25, DefaultTextOf("Edit18"), TFontFace::Impact, 13, TTextColor::WindowText, 20},
    {"Button2", TControlKind::Button, 680, 492, 89, 29, "save image", TFontFace::Impact, 16, TTextColor::WindowText, 21},
});

// How many controls of a kind the table holds.
constexpr std::size_t CountOf(TControlKind kind) {
  // Adds each comparison as 0 or 1. Being constexpr, it can be used in the static_assert below.
  std::size_t n = 0;
  for (const TControlDesign& design : kFormControls) n += design.kind == kind;
  return n;
}

// Controls that Tab goes through; their tab orders run from 0 without a gap.
inline constexpr std::size_t kTabStops = [] {
  // An immediately invoked lambda, so the count is a compile-time constant. It is 22 for the table
  // as it stands.
  std::size_t n = 0;
  for (const TControlDesign& design : kFormControls) n += design.tabOrder != kNoTabStop;
  return n;
}();

// A row left out or added fails to build here rather than leaving a gap.
static_assert(CountOf(TControlKind::Label) == 23 && CountOf(TControlKind::Edit) == 18 &&
                  CountOf(TControlKind::Button) == 3 && CountOf(TControlKind::Image) == 1 &&
                  CountOf(TControlKind::ScrollBar) == 1,
              "the window has 23 captions, 18 fields, 3 buttons, a picture and a scroll bar");
// kTabStops rows have an order, and each of the orders 0 to kTabStops−1 must be held exactly once.
// Together these leave no room for duplicates, gaps, or orders out of range. An order of 22, for
// example, would leave some order from 0 to 21 unheld.
static_assert(
    [] {
      for (std::size_t order = 0; order < kTabStops; ++order) {
        std::size_t holders = 0;
        for (const TControlDesign& design : kFormControls) holders += design.tabOrder == static_cast<int>(order);
        // A gap gives 0 holders and a duplicate gives 2; either way the build fails.
        if (holders != 1) return false;
      }
      return true;
    }(),
    "each tab order is held by exactly one control");


}  // namespace pexolar

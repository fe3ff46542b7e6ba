#pragma once
// The face a drawing's texts are set in, resolved once per drawing.

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

namespace pexolar {

// The face every text of one drawing is set in: a family as cairo's own
// font selection names it, resolved by fontconfig for the drawing's
// first text (its size and smoothing decide the hinting, which fontconfig
// turns off below 7.5 pixels) and kept for the rest, as cairo keeps a face
// it resolved once. Cairo's own face would keep that first resolution for
// the whole process, so one figure's small labels or unsmoothed GIF text
// would change the pixels of every later figure's text; resolved here for
// each drawing, a drawing has the pixels it has in a process of its own,
// as pexolar-render draws it.
class TTextFace {
 public:
  explicit TTextFace(const char* family) : family_(family) {}
  TTextFace(const TTextFace&) = delete;
  TTextFace& operator=(const TTextFace&) = delete;
  ~TTextFace() {
    if (face_) cairo_font_face_destroy(face_);
  }

  // Sets the face and the size for the next text on cr.
  void Use(cairo_t* cr, double size) {
    if (!face_) face_ = Resolve(cr, family_, size);
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
  }

 private:
  // The steps cairo takes to resolve a face by name at a text's scale.
  static cairo_font_face_t* Resolve(cairo_t* cr, const char* family, double size) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    cairo_font_options_merge(options, own);
    cairo_font_options_destroy(own);
    // The pixel size: the vertical scale of the font matrix times the
    // transformation, as cairo computes it.
    const double xScale = std::hypot(ctm.xx, ctm.yx);
    const double pixels = xScale == 0 ? 0 : std::fabs(size * size * (ctm.xx * ctm.yy - ctm.xy * ctm.yx) / (size * xScale));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_MEDIUM);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    cairo_ft_font_options_substitute(options, pattern);
    FcDefaultSubstitute(pattern);
    cairo_font_options_destroy(options);
    FcResult result;
    FcPattern* resolved = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!resolved) {  // no font at all: cairo's own choice, whatever it finds
      return cairo_toy_font_face_create(family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(resolved);
    FcPatternDestroy(resolved);
    return face;
  }

  const char* family_;
  cairo_font_face_t* face_ = nullptr;
};

}  // namespace pexolar

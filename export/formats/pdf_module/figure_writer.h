#pragma once
// The figure entries of the cairo module, which EncodeFigure finds with
// dlsym: a figure as a PDF, or as pixels for the raster formats, both drawn
// by cairo, which is loaded only when a figure asks for it.

#include <cstdint>
#include <string>
#include <vector>

#include "export/figures/figure_scene.h"

// The entries' names.
inline constexpr const char* kFigurePdfEntry = "pexolar_write_figure_pdf";
inline constexpr const char* kFigureRasterEntry = "pexolar_draw_figure_raster";
inline constexpr const char* kLabelsEntry = "pexolar_draw_labels";

// The scene on a page of scene.width x scene.height points, with the given
// Creator and Subject (and the time of writing, when dated), appended to
// out; false with cairo's reason in error.
extern "C" bool pexolar_write_figure_pdf(const pexolar::TFigureScene& scene, const char* creator, const char* subject,
                                         bool dated, std::vector<uint8_t>& out, std::string& error);

// The scene as pixels, row by row from the top, into pixels: 3 bytes each
// (red, green, blue) for an opaque scene, 4 for a transparent one (with
// alpha, not premultiplied); false with cairo's reason.
extern "C" bool pexolar_draw_figure_raster(const pexolar::TFigureScene& scene, std::vector<uint8_t>& pixels,
                                           std::string& error);

// The overlay's labels drawn into pixels given row by row from the top (red,
// green, blue), in DejaVu Sans at the size SVG and PDF give them, smoothed
// unless antialias is false; false with cairo's reason in error.
extern "C" bool pexolar_draw_labels(const std::vector<pexolar::TOverlayLabel>& labels, int width, int height,
                                    bool antialias, std::vector<uint8_t>& rgb, std::string& error);

// The entries' types, for dlsym.
using TWriteFigurePdf = decltype(&pexolar_write_figure_pdf);
using TDrawFigureRaster = decltype(&pexolar_draw_figure_raster);
using TDrawLabels = decltype(&pexolar_draw_labels);

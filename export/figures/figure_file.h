#pragma once
// A figure file: the picture of the parameters drawn as the figure options
// say, in any format, through one description shared by the command line
// and the window.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "export/params/figure_options.h"
#include "export/formats/image_format.h"
#include "export/formats/picture_info.h"

namespace pexolar {

// Why the options cannot make a figure in the format, naming the option
// at fault, or nothing: a transparent background in BMP or GIF, --size (or
// --px-per-deg) for SVG or PDF or with --page, --dpi or --margin without --page, --dpi
// for SVG or PDF, a margin that leaves no room, a field of view with
// --px-per-deg or wider than the projection shows.
std::optional<std::string> FigureFormatProblem(const TFigureOptions& options, TImageFormat format);

// The scale at the picture's centre, in the file's units (pixels, or points
// of a PDF and SVG page) per degree of visual angle: 76 pixels per radian
// at the picture's 500 pixels, in proportion to the side the options give;
// with a field of view, the scale that puts its rim at the picture's edge.
double UnitsPerDegree(const TFigureOptions& options, TImageFormat format);

// The caption text of the options for the parameters: the text given, or
// AutoCaption's for "auto" (naming sweptParam when a sweep varies it).
std::string FigureCaption(const TFigureOptions& options, const TDrawParams& params,
                          std::optional<size_t> sweptParam = std::nullopt);

// The figure file of the parameters. info's overlay is drawn over the
// picture (labels too, in every format). Throws what the pass throws, and
// EEncodeError when the format's library or the cairo module fails.
std::vector<uint8_t> EncodeFigure(TImageFormat format, const TDrawParams& params, const TFigureOptions& options,
                                  const TPictureInfo& info, std::optional<size_t> sweptParam = std::nullopt,
                                  const std::atomic<bool>* cancelled = nullptr);

// The figure's pixels over its background (white when transparent), as a
// GIF (antialias false: drawn in the figure's own colours only) or another
// raster format holds them.
// Stops with EPassCancelled once cancelled is raised.
TCanvas FigureCanvas(const TDrawParams& params, const TFigureOptions& options, const TPictureInfo& info,
                     bool antialias, std::optional<size_t> sweptParam = std::nullopt,
                     const std::atomic<bool>* cancelled = nullptr);

}  // namespace pexolar

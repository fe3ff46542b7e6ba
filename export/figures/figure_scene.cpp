#include "export/figures/figure_scene.h"

#include <exception>
#include <algorithm>
#include <cmath>
#include <map>

#include "render/figure_dots.h"
#include "render/plane_geometry.h"
#include "render/room_geometry.h"
#include "render/room_pass.h"
#include "render/line_family.h"
#include "render/pass_control.h"
#include "render/picture_layout.h"
#include "render/slanted_lines.h"

namespace pexolar {

namespace {

constexpr double kCaptionBand = 0.07;   // of the picture's side, under it
constexpr double kCaptionFont = 0.45;   // of the band
constexpr double kPageLineMm = 0.25;    // lines on a page, unless chosen
constexpr double kFixationRadius = 4;  // the fixation disc's radius at 500

// Disjoint rectangles covering the cells of one value, runs of a row grown
// down while the next row repeats them.
std::vector<TPixelRect> RectsOf(const TFamilyDotMask& mask, uint8_t value) {
  std::vector<TPixelRect> rects;
  std::map<std::pair<int, int>, size_t> open, next;  // (x, width) of the row above -> its rectangle
  const int n = mask.grid;
  for (int y = 0; y < n; ++y) {
    const uint8_t* row = mask.cells.data() + static_cast<ptrdiff_t>(y) * n;
    next.clear();
    for (int x = 0; x < n;) {
      if (row[x] != value) {
        ++x;
        continue;
      }
      int end = x;
      while (end < n && row[end] == value) ++end;
      const auto above = open.find({x, end - x});
      if (above != open.end()) {
        ++rects[above->second].height;
        next[{x, end - x}] = above->second;
      } else {
        next[{x, end - x}] = rects.size();
        rects.push_back({x, y, end - x, 1});
      }
      x = end;
    }
    open.swap(next);
  }
  return rects;
}

// Places the picture square and the caption band inside an area.
void Place(TFigureScene& scene, double width, double height, double margin, bool hasCaption, bool whole) {
  scene.width = width;
  scene.height = height;
  const double w = width - 2 * margin, h = height - 2 * margin;
  const double band = hasCaption ? kCaptionBand * std::min(w, h) : 0;
  scene.side = std::max(0.0, std::min(w, h - band));
  if (whole) scene.side = std::floor(scene.side);
  scene.left = (width - scene.side) / 2;
  scene.top = (height - scene.side - band) / 2;
  if (whole) scene.left = std::floor(scene.left), scene.top = std::floor(scene.top);
  scene.captionSize = band * kCaptionFont;
  scene.captionBaseline = scene.top + scene.side + band * 0.7;
}

// Traces lines -half..half of a family (the floor's or a face's), handing their pieces on in batches
// of kLinePiecesPerBatch; the batches are the same whatever the lines'
// pieces, so that a figure's strokes (and bytes) do not depend on how the
// pieces fall into lines.
template <typename TLineImage>
bool TraceInBatches(int64_t half, const std::atomic<bool>* cancelled, const TFigureLines::TTake& take,
                    const TLineImage& lineImage) {
  TPictureCurve batch;
  batch.reserve(kLinePiecesPerBatch);
  for (int64_t line = -half; line <= half; ++line) {
    if (cancelled && *cancelled) return false;
    for (TPolyline& piece : lineImage(line)) {
      batch.push_back(std::move(piece));
      if (batch.size() < kLinePiecesPerBatch) continue;
      if (!take(batch)) return false;
      batch.clear();
    }
  }
  if (cancelled && *cancelled) return false;
  return batch.empty() || take(batch);
}

}  // namespace

TPictureCurve TFigureLines::All() const {
  TPictureCurve all;
  if (forEachBatch) forEachBatch([&](const TPictureCurve& batch) {
    all.insert(all.end(), batch.begin(), batch.end());
    return true;
  });
  return all;
}

void LayOutFigure(TFigureScene& scene, const TFigureOptions& options, bool raster, bool hasCaption) {
  double unitsPerMm = kPointsPerMm;
  if (options.page) {
    const auto [wMm, hMm] = PageSizeMm(options);
    if (raster) unitsPerMm = DotsPerInch(options) / 25.4;
    const double w = raster ? std::round(wMm * unitsPerMm) : wMm * unitsPerMm;
    const double h = raster ? std::round(hMm * unitsPerMm) : hMm * unitsPerMm;
    Place(scene, w, h, MarginMm(options) * unitsPerMm, hasCaption, raster);
    scene.lineWidth = options.lineWidth.value_or(kPageLineMm) * unitsPerMm;
  } else {
    const double side = raster ? RasterSideOf(options).value_or(PictureSize) : PictureSize;
    const double band = hasCaption ? std::ceil(kCaptionBand * side) : 0;
    Place(scene, side, side + band, 0, hasCaption, raster);
    scene.top = 0, scene.left = 0, scene.side = side;
    scene.captionSize = band * kCaptionFont;
    scene.captionBaseline = side + band * 0.7;
    scene.lineWidth = options.lineWidth.value_or(side / PictureSize);
  }
  scene.grid = raster ? std::max(1, static_cast<int>(scene.side)) : PictureSize;
  if (raster && !options.page && !options.lineWidth) scene.lineWidth = std::max(1.0, scene.lineWidth);
}

std::string AutoCaption(const TDrawParams& params, std::optional<size_t> sweptParam, const TGazeTurn& turn) {
  std::string text = "elevation " + std::to_string(params.ElevationDeg) + "\u00B0, distance " +
                     std::to_string(params.PlaneDistance);
  if (turn.yawDeg != 0) text.append(", yaw ").append(std::to_string(turn.yawDeg)).append("\u00B0");
  if (turn.rollDeg != 0) text.append(", roll ").append(std::to_string(turn.rollDeg)).append("\u00B0");
  if (sweptParam && *sweptParam >= 2 && *sweptParam < kDrawParamFields.size()) {
    const TDrawParamField& field = kDrawParamFields[*sweptParam];
    text.append(", ").append(field.optionName).append(" ").append(std::to_string(params.*field.member));
  }
  return text;
}

TFigureScene BuildFigureScene(const TDrawParams& params, const TFigureOptions& options, bool raster, bool antialias,
                              const std::string& caption, const TPictureOverlay* overlay,
                              const std::atomic<bool>* cancelled) {
  TFigureScene scene;
  scene.raster = raster;
  scene.antialias = antialias;
  scene.transparent = options.transparent;
  scene.background = options.BackgroundColour();
  scene.caption = caption;
  scene.cancelled = cancelled;
  LayOutFigure(scene, options, raster, !caption.empty());

  // The picture's layout on the grid: its projection, turn, faces and field of view.
  const TPictureLayout layout = FigureLayoutOf(options, scene.grid);
  scene.clipToPicture = options.projection != TProjection::Equidistant || layout.fieldDeg != 0;
  scene.circles = options.circles;
  scene.circleColour = options.ColourOf(TFigurePart::Circles);
  if (options.projection == TProjection::Equidistant) {
    const double gridScale = static_cast<double>(layout.PixelsPerRadian());
    scene.circleRadius90 = gridScale * kPiD / 2;
    scene.circleRadius180 = gridScale * kPiD;
  } else {
    // A circle the projection does not show (or sends to infinity) is none.
    scene.circleRadius90 = layout.CircleRadius(90).value_or(0);
    scene.circleRadius180 = layout.CircleRadius(180).value_or(0);
  }
  if (layout.fieldDeg != 0) {
    // Only the circles inside the field; one on its rim is the rim.
    scene.fieldRim = layout.FieldRimRadius();
    if (layout.fieldDeg <= 90) scene.circleRadius90 = 0;
    scene.circleRadius180 = 0;  // 180 degrees is at most the rim
  }
  scene.mark = options.mark;
  scene.markColour = options.ColourOf(TFigurePart::Mark);
  scene.markRadius = kFixationRadius * scene.grid / PictureSize;
  scene.overlay = overlay;

  scene.families.resize(kFamilyCount);
  for (int i = 0; i < kFamilyCount; ++i)
    scene.families[static_cast<size_t>(i)].colour = options.ColourOf(static_cast<TFigurePart>(i));
  // A room's faces each in their own colour, after the floor's families;
  // the floor's in the floor's, unless a colour was chosen.
  const bool room = !layout.walls.IsEmpty();
  if (room) {
    for (int i = 0; i < kFamilyCount; ++i)
      if (!options.colours[static_cast<size_t>(i)]) scene.families[static_cast<size_t>(i)].colour = NamesOf(TRoomFace::Floor).colour;
    for (TRoomFace face : kWallFaces)
      for (int family = 0; family < 2; ++family) scene.families.push_back({NamesOf(face).colour, {}, {}});
  }
  if (options.style == TFigureStyle::Dots) {
    const bool axisFamiliesAlike = scene.families[0].colour == scene.families[1].colour;
    auto mask = std::make_shared<TFamilyDotMask>(FamilyDotMask(params, layout, axisFamiliesAlike, cancelled));
    if (room) {
      // The faces are drawn after the floor: their dots win the pixels they cover.
      const TFamilyDotMask walls = WallDotMask(params.ElevationDeg, layout, cancelled);
      for (size_t i = 0; i < mask->cells.size(); ++i)
        if (walls.cells[i]) mask->cells[i] = static_cast<uint8_t>(kFamilyCount + walls.cells[i]);
    }
    if (raster) {
      scene.dotMask = std::move(mask);
      return scene;
    }
    for (size_t i = 0; i < scene.families.size(); ++i) scene.families[i].dots = RectsOf(*mask, static_cast<uint8_t>(i + 1));
    return scene;
  }
  // A slope the pass cannot form fails the figure as it fails the pass.
  if (const TPassFamilies pass = PassFamiliesOf(params); pass.failure) std::rethrow_exception(pass.failure);
  // Traced on the grid itself, so that the curves keep their tolerance in its pixels.
  auto geometry = std::make_shared<const TPlaneGeometry>(params, layout);
  for (const TFamilyGeometry& family : geometry->Families()) {
    if (family.lineCount <= 0) continue;
    scene.families[static_cast<size_t>(family.id)].lines.forEachBatch =
        [geometry, id = family.id, half = family.lineCount / 2, cancelled](const TFigureLines::TTake& take) {
          return TraceInBatches(half, cancelled, take, [&](int64_t line) {
            return geometry->LineImage(id, line, TLineStretch::Sampled);
          });
        };
  }
  if (const TRoomGeometry* faces = geometry->Room())
    for (TRoomFace face : kWallFaces)
      for (int family = 0; family < 2; ++family) {
        const int64_t count = faces->LineCount(face, family);
        if (count <= 0) continue;
        scene.families[static_cast<size_t>(kFamilyCount + WallFamilyIndex(face, family))].lines.forEachBatch =
            [geometry, face, family, half = count / 2, cancelled](const TFigureLines::TTake& take) {
              return TraceInBatches(half, cancelled, take, [&](int64_t line) {
                return geometry->Room()->LineImage(face, family, line, TLineStretch::Sampled);
              });
            };
      }
  return scene;
}

}  // namespace pexolar

// A field of view: the layout's scale puts its rim at the picture's edge,
// the passes and the figures' dots keep only the samples within it, each
// where the scaled rule puts it, and the fast walk marks what the plain one
// does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve_places.h"
#include "export/figures/figure_scene.h"
#include "export/params/lessons.h"
#include "param_changes.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/figure_dots.h"
#include "render/line_family.h"
#include "render/picture_layout.h"
#include "render/plane_geometry.h"
#include "render/retina_readout.h"
#include "render/retinal_projection.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;
using testing_support::OnTheStraightLine;

TPictureLayout FieldLayout(int size, int fieldDeg, TProjection projection = TProjection::Equidistant,
                           TGazeTurn turn = {}) {
  TPictureLayout layout;
  layout.size = size;
  layout.projection = projection;
  layout.turn = turn;
  layout.fieldDeg = fieldDeg;
  return layout;
}

std::string Name(const TPictureLayout& layout) {
  return std::string(ProjectionName(layout.projection)) + " " + std::to_string(layout.size) + " px, field " +
         std::to_string(layout.fieldDeg) + ", yaw " + std::to_string(layout.turn.yawDeg) + ", roll " +
         std::to_string(layout.turn.rollDeg);
}

// The radial laws written out again, apart from the program's.
long double RadialLaw(TProjection projection, long double c) {
  switch (projection) {
    case TProjection::Equidistant: return c;
    case TProjection::Gnomonic: return std::tan(c);
    case TProjection::Stereographic: return 2 * std::tan(c / 2);
    case TProjection::EqualArea: return 2 * std::sin(c / 2);
    case TProjection::Orthographic: return std::sin(c);
  }
  return c;
}

TEST(FieldOfView, ScalePutsTheRimAtTheEdgeAndOnlyShownRimsAreTaken) {
  for (const TProjection projection : kProjections)
    for (const int field : {1, 45, 60, 89, 90, 120, 179, 180}) {
      if (field > WidestField(projection)) continue;
      for (const int size : {500, 317, 4000}) {
        const TPictureLayout layout = FieldLayout(size, field, projection);
        SCOPED_TRACE(Name(layout));
        const long double rim = RadialLaw(projection, field * kPi / 180) * layout.PixelsPerRadian();
        EXPECT_NEAR(static_cast<double>(rim), size / 2.0, 1e-9 * size);
        EXPECT_FALSE(layout.IsDefault());
        EXPECT_TRUE(layout.InField(static_cast<double>(field * kPi / 180) * (1 - 1e-12)));
        EXPECT_FALSE(layout.InField(static_cast<double>(field * kPi / 180) * (1 + 1e-12)));
      }
    }
  // The widest field each projection shows to its rim.
  EXPECT_EQ(WidestField(TProjection::Equidistant), 180);
  EXPECT_EQ(WidestField(TProjection::EqualArea), 180);
  EXPECT_EQ(WidestField(TProjection::Stereographic), 179);
  EXPECT_EQ(WidestField(TProjection::Gnomonic), 89);
  EXPECT_EQ(WidestField(TProjection::Orthographic), 90);
  // Without a field, every direction and the program's own scale.
  EXPECT_TRUE(TPictureLayout{}.InField(3.14));
  EXPECT_EQ(TPictureLayout{}.PixelsPerRadian(), 76);
  // A direction beyond the field has no dot; one inside it its scaled place.
  const TPictureLayout at90 = FieldLayout(500, 90);
  EXPECT_FALSE(RetinaDotCentreIn(at90, 1.6, 1, 0));
  const std::optional<TDotCentre> inside = RetinaDotCentreIn(at90, 1.5, 1, 0);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->px, 250 + std::lrint(1.5 * 250 / (kPiD / 2)));
}

const TDrawParams kFieldCases[] = {
    DefaultsWith({{&TDrawParams::ElevationDeg, 30}}),
    DefaultsWith({{&TDrawParams::ElevationDeg, 60}, {&TDrawParams::Slant1Number, 3}, {&TDrawParams::PlaneDistance, -40}}),
    DefaultsWith({{&TDrawParams::ElevationDeg, 10}, {&TDrawParams::XInterval, 3}, {&TDrawParams::YInterval, 3},
                  {&TDrawParams::XNumber, 80}, {&TDrawParams::YNumber, 80}, {&TDrawParams::MoveX, 80},
                  {&TDrawParams::MoveY, 80}, {&TDrawParams::Slant2Number, 4}, {&TDrawParams::Slant2SlopeDen, 3}}),
};

const TPictureLayout kFieldLayouts[] = {
    FieldLayout(500, 90),
    FieldLayout(500, 60),
    FieldLayout(1000, 30),
    FieldLayout(317, 180),
    FieldLayout(700, 1),
    FieldLayout(500, 60, TProjection::Gnomonic),
    FieldLayout(500, 120, TProjection::Stereographic),
    FieldLayout(400, 180, TProjection::EqualArea),
    FieldLayout(500, 90, TProjection::Orthographic),
    FieldLayout(500, 60, TProjection::Equidistant, {25, 10}),
    FieldLayout(700, 45, TProjection::Equidistant, {-40, 0}),
    FieldLayout(400, 120, TProjection::Equidistant, {0, 30}),
};

// The fast pass crops the picture exactly as the plain pass, which asks
// every sample's polar angle, in every layout with a field.
TEST(FieldOfView, FastPassDrawsThePlainPassesCroppedPicture) {
  for (const TPictureLayout& layout : kFieldLayouts) {
    SCOPED_TRACE(Name(layout));
    for (const TDrawParams& p : kFieldCases) {
      TCanvas plain(layout.size, layout.size), fast(layout.size, layout.size);
      RunDrawingPass(plain, [&] { return p; }, layout);
      RunFastDrawingPass(fast, [&] { return p; }, nullptr, layout);
      EXPECT_TRUE(plain.Rgb() == fast.Rgb());
    }
  }
}

// Where a direction lies in the eye's frame, worked out apart from the
// projection: the plane point's offset (x, y, distance) seen along the
// gaze, turned by the yaw about the plane's normal and the roll about the
// gaze. Its polar angle and the unit pair towards it in the picture.
struct TDirection {
  long double polar, c, s;
  bool onSight;  // on the line of sight: no azimuth
};

TDirection DirectionOf(const TDrawParams& p, const TGazeTurn& turn, long double x, long double y) {
  const long double a = p.ElevationDeg * kPi / 180, yaw = turn.yawDeg * kPi / 180, roll = turn.rollDeg * kPi / 180;
  const long double z = p.PlaneDistance;
  const long double right0 = x * std::cos(yaw) - y * std::sin(yaw);
  const long double ahead = x * std::sin(yaw) + y * std::cos(yaw);
  const long double up0 = ahead * std::cos(a) - z * std::sin(a);
  const long double depth = ahead * std::sin(a) + z * std::cos(a);
  const long double right = right0 * std::cos(roll) - up0 * std::sin(roll);
  const long double up = right0 * std::sin(roll) + up0 * std::cos(roll);
  const long double off = std::hypot(right, up);
  if (off == 0) return {std::atan2(off, depth), 1, 0, true};
  return {std::atan2(off, depth), right / off, up / off, false};
}

// Every sample inside the field has its dot where the scaled rule puts
// it, in the fast walk and in the plain one, and no pixel is marked that
// no sample within the field (give or take a rounding) could mark: nothing
// outside the rim.
TEST(FieldOfView, DotsAreTheSamplesWithinTheFieldWhereTheScaledRulePutsThem) {
  for (const TPictureLayout& layout : kFieldLayouts) {
    SCOPED_TRACE(Name(layout));
    const int n = layout.size, side = layout.DotSide();
    const long double field = layout.fieldDeg * kPi / 180;
    const long double k = (n / 2.0L) / RadialLaw(layout.projection, field);
    int64_t required = 0, outside = 0;  // over the cases: samples inside whose dots are checked, samples outside
    for (const TDrawParams& p : kFieldCases) {
      const TFamilyDotMask fast = FamilyDotMask(p, layout, true);
      const TFamilyDotMask plain = FamilyDotMaskPointByPoint(p, layout, true);
      ASSERT_EQ(fast.grid, n);
      EXPECT_TRUE(fast.cells == plain.cells);

      // Pixels a sample within the field may mark, and those it must.
      std::vector<uint8_t> allowed(fast.cells.size(), 0);
      const auto square = [&](long double ox, long double oy, const auto& cell) {
        const long double cx = n / 2 + std::nearbyint(ox), cy = n / 2 - std::nearbyint(oy);
        for (long double y = cy - side / 2; y < cy - side / 2 + side; ++y)
          for (long double x = cx - side / 2; x < cx - side / 2 + side; ++x)
            if (x >= 0 && y >= 0 && x < n && y < n) cell(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x));
      };
      int64_t missing = 0;
      for (const TLineFamily& lines : PassFamiliesOf(p).families) {
        if (!lines.HasSamples()) continue;
        for (int64_t line = lines.FirstLine(); line <= lines.LastLine(); ++line)
          for (uint64_t t = 0; t < lines.SampleCount(); ++t) {
            const TPlanePoint point = lines.At(line, static_cast<int64_t>(t));
            const TDirection d = DirectionOf(p, layout.turn, point.x, point.y);
            outside += d.polar > field + 1e-9L;
            if (d.onSight || d.polar > field + 1e-9L) continue;
            if (layout.projection == TProjection::Gnomonic && d.polar >= kPi / 2) continue;
            const long double r = RadialLaw(layout.projection, d.polar) * k;
            const long double ox = r * d.c, oy = r * d.s;
            // A place near a rounding edge may go either way: both are allowed.
            const auto nearHalf = [](long double v) { return std::fabs(v - std::floor(v) - 0.5L) < 1e-6L; };
            const bool sure = !nearHalf(ox) && !nearHalf(oy) && d.polar < field - 1e-9L;
            for (const long double dx : {-1e-5L, 0.0L, 1e-5L})
              for (const long double dy : {-1e-5L, 0.0L, 1e-5L}) square(ox + dx, oy + dy, [&](size_t i) { allowed[i] = 1; });
            if (!sure) continue;
            bool drawn = true;
            square(ox, oy, [&](size_t i) { drawn = drawn && fast.cells[i] != 0; });
            ++required;
            missing += !drawn;
          }
      }
      EXPECT_EQ(missing, 0);
      const double rimReach = n / 2.0 + 0.5 * std::sqrt(2.0) * (side + 1) + 1e-6;
      int64_t stray = 0, beyondRim = 0;
      for (size_t i = 0; i < fast.cells.size(); ++i) {
        if (!fast.cells[i]) continue;
        stray += !allowed[i];
        const double dx = static_cast<double>(i % static_cast<size_t>(n)) + 0.5 - n / 2.0;
        const double dy = static_cast<double>(i / static_cast<size_t>(n)) + 0.5 - n / 2.0;
        beyondRim += std::hypot(dx, dy) > rimReach;
      }
      EXPECT_EQ(stray, 0);
      EXPECT_EQ(beyondRim, 0);
    }
    EXPECT_GT(required, 0);
    if (layout.fieldDeg < 120) {
      EXPECT_GT(outside, 0) << "nothing to crop";
    }
  }
}


// In the lines style every sample inside the field lies on the drawn path,
// also a line that is inside only a sliver of the field, and the path
// ends within a fifth of the rim beyond it (16 pixels on a small picture):
// the rest of each line is cut away before it is drawn.
TEST(FieldOfView, LinesRunThroughEverySampleInsideTheFieldAndStopNearItsRim) {
  // Lines 1 apart seen within a few degrees: a few cross the field, most miss it.
  const TDrawParams dense = DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1},
                                {&TDrawParams::YInterval, 1}, {&TDrawParams::XNumber, 200},
                                {&TDrawParams::YNumber, 200}, {&TDrawParams::MoveX, 200}, {&TDrawParams::MoveY, 200}});
  const int fields[] = {2, 45, 10, 2, 2, 20, 170, 3, 2, 5, 3, 90};  // beside each layout's own
  static_assert(std::size(fields) == std::size(kFieldLayouts));
  for (size_t i = 0; i < std::size(kFieldLayouts); ++i) {
    const TPictureLayout& layout = kFieldLayouts[i];
    for (const int field : {layout.fieldDeg, fields[i]}) {
      TFigureOptions options;
      options.style = TFigureStyle::Lines;
      options.size = layout.size;
      options.projection = layout.projection;
      options.turn = layout.turn;
      options.fieldDeg = field;
      const TPictureLayout grid = FigureLayoutOf(options, layout.size);
      SCOPED_TRACE(Name(grid));
      const double rim = grid.FieldRimRadius(), centre = grid.Centre();
      std::vector<TDrawParams> cases(std::begin(kFieldCases), std::end(kFieldCases));
      if (field <= 10) cases.push_back(dense);
      int64_t onPath = 0;  // samples checked, over the cases
      for (const TDrawParams& p : cases) {
        const TFigureScene scene = BuildFigureScene(p, options, true, true, "", nullptr);
        ASSERT_EQ(scene.grid, layout.size);
        EXPECT_EQ(scene.fieldRim, rim);
        TPictureLayout turnedOnly;
        turnedOnly.turn = layout.turn;
        const TRetinaReadout readout(p, turnedOnly);
        for (int fi = 0; fi < readout.DrawnFamilies(); ++fi) {
          const TLineFamily& f = readout.Families()[static_cast<size_t>(fi)];
          if (!f.HasSamples()) continue;
          const TPictureCurve path = scene.families[static_cast<size_t>(fi)].lines.All();
          for (const TPolyline& piece : path)
            for (const TPicturePoint& point : piece)
              ASSERT_LT(std::hypot(point.x - centre, point.y - centre), std::max(1.2 * rim, rim + 16)) << "family " << fi;
          // Every line of a small family; about 40 of a large one, the middle one among them.
          const int64_t step = 1 + static_cast<int64_t>(f.LineCount()) / 40;
          for (int64_t line = f.FirstLine(); line <= f.LastLine(); ++line) {
            if (line % step != 0) continue;
            for (int64_t along = -f.HalfLength(); along <= f.HalfLength(); along += 1 + f.HalfLength() / 40) {
              if (!OnTheStraightLine(f, p, along)) continue;
              const TSampleId sample = f.Sample(line, along);
              const auto place = PicturePlaceOf(readout.State(),
                                                {static_cast<double>(sample.x), static_cast<double>(sample.y)}, grid);
              if (!place || std::hypot(place->x - centre, place->y - centre) > rim - 1) continue;
              ASSERT_LT(DistanceToCurve(path, *place), kCurveTolerance + 0.01)
                  << "family " << fi << " sample " << sample.x << "," << sample.y;
              ++onPath;
            }
          }
        }
      }
      if (field >= 30) {
        EXPECT_GT(onPath, 0);
      }
    }
  }
}


// A room's faces are cropped as the floor is: no dot beyond the rim, and
// their lines, traced in the field's scale, cut within a fifth of the rim
// beyond it.
TEST(FieldOfView, ARoomsFacesStayInsideTheField) {
  for (const char* preset : {"five-point-grid", "six-point-grid", "street"}) {
    const TParamFile file = *LessonFile(preset);
    const TDrawParams p = ConvertParamTexts(file.texts);
    for (const int field : {30, 90, 150}) {
      SCOPED_TRACE(std::string(preset) + " at " + std::to_string(field));
      TFigureOptions options;
      options.size = 400;
      options.turn = file.turn;
      options.walls = file.walls;
      options.fieldDeg = field;
      const TFigureScene dots = BuildFigureScene(p, options, true, true, "", nullptr);
      ASSERT_TRUE(dots.dotMask);
      const double centre = 200, reach = 200 + 0.5 * std::sqrt(2.0) * 3 + 1e-6;  // the rim, a rounding and a dot
      int64_t marked = 0;
      for (size_t i = 0; i < dots.dotMask->cells.size(); ++i) {
        if (!dots.dotMask->cells[i]) continue;
        ++marked;
        const double dx = static_cast<double>(i % 400) + 0.5 - centre, dy = static_cast<double>(i / 400) + 0.5 - centre;
        ASSERT_LE(std::hypot(dx, dy), reach) << i % 400 << "," << i / 400;
      }
      EXPECT_GT(marked, 100);
      options.style = TFigureStyle::Lines;
      const TFigureScene lines = BuildFigureScene(p, options, true, true, "", nullptr);
      int64_t points = 0;
      for (size_t f = kFamilyCount; f < lines.families.size(); ++f)
        for (const TPolyline& piece : lines.families[f].lines.All())
          for (const TPicturePoint& point : piece) {
            ++points;
            ASSERT_LT(std::hypot(point.x - centre, point.y - centre), 1.2 * 200) << "face family " << f;
          }
      EXPECT_GT(points, 0);
    }
  }
}

}  // namespace
}  // namespace pexolar

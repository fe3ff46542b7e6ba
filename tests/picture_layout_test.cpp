#include "render/picture_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "param_changes.h"
#include "render/drawing_pass.h"
#include "render/fast_pass.h"
#include "render/retinal_projection.h"

namespace pexolar {
namespace {

using testing_support::DefaultsWith;

// The numbers every pass takes from a layout, at the program's own size and
// at others: the scale is 76 per 500 pixels, the circles follow the
// projection's radial law at that scale.
struct LayoutNumbers {
  TPictureLayout layout;
  int centre;
  long double pixelsPerRadian;
  int dotSide, markRadius;
  std::optional<int> circle90, circle180;
};

const LayoutNumbers kLayoutNumbers[] = {
    {{}, 250, 76, 2, 4, 119, 239},
    {{1000, TProjection::Equidistant}, 500, 152, 4, 8, 239, 478},
    {{100, TProjection::Equidistant}, 50, 15.2L, 1, 1, 24, 48},
    {{500, TProjection::Gnomonic}, 250, 76, 2, 4, std::nullopt, std::nullopt},
    {{500, TProjection::Stereographic}, 250, 76, 2, 4, 152, std::nullopt},
    {{500, TProjection::EqualArea}, 250, 76, 2, 4, 107, 152},
    {{500, TProjection::Orthographic}, 250, 76, 2, 4, 76, std::nullopt},
};

TEST(PictureLayoutTest, DerivedNumbers) {
  for (const LayoutNumbers& n : kLayoutNumbers) {
    const TPictureLayout& l = n.layout;
    SCOPED_TRACE(std::to_string(l.size) + " " + std::string(ProjectionName(l.projection)));
    EXPECT_EQ(l.Centre(), n.centre);
    EXPECT_EQ(l.PixelsPerRadian(), n.pixelsPerRadian);
    EXPECT_EQ(l.DotSide(), n.dotSide);
    EXPECT_EQ(l.MarkRadius(), n.markRadius);
    EXPECT_EQ(l.CircleRadius(90), n.circle90);
    EXPECT_EQ(l.CircleRadius(180), n.circle180);
    EXPECT_EQ(l.IsDefault(), l == TPictureLayout{});
  }
}

TEST(PictureLayoutTest, ProjectionNamesReadBack) {
  for (const TProjection p : kProjections) EXPECT_EQ(ProjectionFromName(ProjectionName(p)), p);
  EXPECT_EQ(ProjectionFromName("equal-area"), TProjection::EqualArea);
  for (const char* bad : {"", "Gnomonic", "equal_area", "fisheye", "equidistant "})
    EXPECT_FALSE(ProjectionFromName(bad)) << bad;
}

// f and its inverse: each projection's law at worked angles, the inverse
// giving the angle back, and nothing past each projection's edge.
TEST(PictureLayoutTest, RadialLawsAndTheirInverses) {
  struct Law {
    TProjection projection;
    long double (*f)(long double);
    long double lastShown;  // the largest angle, in degrees, the projection shows (checked up to it)
  };
  const Law laws[] = {
      {TProjection::Equidistant, [](long double c) { return c; }, 270},
      {TProjection::Gnomonic, [](long double c) { return tanl(c); }, 89.9L},
      {TProjection::Stereographic, [](long double c) { return 2 * tanl(c / 2); }, 179.9L},
      {TProjection::EqualArea, [](long double c) { return 2 * sinl(c / 2); }, 180},
      {TProjection::Orthographic, [](long double c) { return sinl(c); }, 90},
  };
  for (const Law& law : laws) {
    SCOPED_TRACE(std::string(ProjectionName(law.projection)));
    for (long double deg = 0; deg <= law.lastShown; deg += law.lastShown / 37) {
      const long double c = deg * kPi / 180;
      const std::optional<long double> r = ProjectedRadius(law.projection, c);
      ASSERT_TRUE(r) << static_cast<double>(deg);
      EXPECT_NEAR(static_cast<double>(*r), static_cast<double>(law.f(c)), 1e-15);
      const std::optional<long double> back = AngleAtRadius(law.projection, *r);
      ASSERT_TRUE(back);
      EXPECT_NEAR(static_cast<double>(*back), static_cast<double>(c), 1e-12);
    }
  }
  EXPECT_FALSE(ProjectedRadius(TProjection::Gnomonic, kPi / 2));
  EXPECT_FALSE(ProjectedRadius(TProjection::Stereographic, kPi));
  EXPECT_FALSE(ProjectedRadius(TProjection::EqualArea, 3.2L));
  EXPECT_FALSE(ProjectedRadius(TProjection::Orthographic, 1.58L));
  EXPECT_FALSE(AngleAtRadius(TProjection::EqualArea, 2.001L));
  EXPECT_FALSE(AngleAtRadius(TProjection::Orthographic, 1.001L));
  // The gnomonic picture's edge lies at infinity, but the double just below
  // 90 degrees still has its (far off) place.
  EXPECT_TRUE(ProjectedRadius(TProjection::Gnomonic, static_cast<double>(kPi / 2)));
}

// The default layout forms the dot exactly as the rule says, and in every
// layout the dot of a direction lands where its law puts it.
TEST(PictureLayoutTest, DotCentresFollowTheLayout) {
  const double phi = 0.7, c = 0.6, s = 0.8;
  EXPECT_EQ(RetinaDotCentreIn({}, phi, c, s)->px, 250 + static_cast<int>(std::lrint(phi * c * 76)));
  for (const TProjection p : kProjections)
    for (const int size : {500, 1000, 317}) {
      const TPictureLayout layout{size, p};
      const std::optional<TDotCentre> dot = RetinaDotCentreIn(layout, phi, c, s);
      ASSERT_TRUE(dot);
      const long double r = *ProjectedRadius(p, phi) * layout.PixelsPerRadian();
      EXPECT_EQ(dot->px, layout.Centre() + std::lrint(static_cast<double>(r * c)));
      EXPECT_EQ(dot->py, layout.Centre() - std::lrint(static_cast<double>(r * s)));
    }
  // Past the gnomonic picture's edge there is no dot; at its edge one far off.
  EXPECT_FALSE(RetinaDotCentreIn({500, TProjection::Gnomonic}, 2.0, 1, 0));
  const std::optional<TDotCentre> far = RetinaDotCentreIn({500, TProjection::Gnomonic}, static_cast<double>(kPi / 2), 1, 0);
  ASSERT_TRUE(far);
  EXPECT_GT(far->px, 1 << 29);
}

// Every layout the fast pass has no proof for is drawn as the plain pass
// draws it in that layout, also when the pass is cancelled before it starts.
TEST(PictureLayoutTest, FastPassGivesThePlainPictureInEveryLayout) {
  const TDrawParams cases[] = {
      DefaultDrawParams(),
      DefaultsWith({{&TDrawParams::ElevationDeg, 60}, {&TDrawParams::Slant1Number, 3}, {&TDrawParams::PlaneDistance, -40}}),
      DefaultsWith({{&TDrawParams::ElevationDeg, 150}, {&TDrawParams::PlaneDistance, 7}}),
      // One lattice holds the other's samples: that family is left out of the walk.
      DefaultsWith({{&TDrawParams::ElevationDeg, 30}, {&TDrawParams::XInterval, 1}, {&TDrawParams::YInterval, 1},
                    {&TDrawParams::XNumber, 40}, {&TDrawParams::YNumber, 40}, {&TDrawParams::MoveX, 40},
                    {&TDrawParams::MoveY, 40}}),
      // A slope that cannot be formed: the families before it, then its error.
      DefaultsWith({{&TDrawParams::Slant1Number, 2}, {&TDrawParams::Slant2Number, 2}, {&TDrawParams::Slant2SlopeDen, 0}}),
  };
  for (const TPictureLayout& layout :
       {TPictureLayout{1000, TProjection::Equidistant}, TPictureLayout{317, TProjection::Equidistant},
        TPictureLayout{500, TProjection::Gnomonic}, TPictureLayout{500, TProjection::Stereographic},
        TPictureLayout{500, TProjection::EqualArea}, TPictureLayout{700, TProjection::Orthographic}}) {
    SCOPED_TRACE(std::to_string(layout.size) + " " + std::string(ProjectionName(layout.projection)));
    for (const TDrawParams& p : cases) {
      TCanvas plain(layout.size, layout.size), fast(layout.size, layout.size);
      const auto errorOf = [&](auto pass) -> std::string {
        try {
          pass();
        } catch (const std::exception& e) {
          return e.what();
        }
        return "";
      };
      const std::string plainError = errorOf([&] { RunDrawingPass(plain, [&] { return p; }, layout); });
      TPassControl control;
      const std::string fastError = errorOf([&] { RunFastDrawingPass(fast, [&] { return p; }, &control, layout); });
      EXPECT_EQ(fastError, plainError);
      EXPECT_TRUE(plain.Rgb() == fast.Rgb());
      if (!plainError.empty()) continue;
      EXPECT_EQ(control.fractionDone.load(), 1.0);
      EXPECT_EQ(fast.Pixel(layout.Centre(), layout.Centre()), clRed);
    }
    TPassControl cancelled;
    cancelled.cancelRequested = true;
    TCanvas canvas(layout.size, layout.size), circles(layout.size, layout.size);
    DrawPassBackground(circles, layout);
    EXPECT_THROW(RunFastDrawingPass(canvas, [] { return DefaultDrawParams(); }, &cancelled, layout), EPassCancelled);
    EXPECT_TRUE(canvas.Rgb() == circles.Rgb());
  }
}

// The default layout's background is the program's own: the circles and
// the mark where they always were.
TEST(PictureLayoutTest, DefaultBackgroundAndMarkAreTheProgramsOwn) {
  TCanvas byLayout, byHand;
  DrawPassBackground(byLayout, TPictureLayout{});
  DrawFixationMark(byLayout, TPictureLayout{});
  byHand.SetBrushStyle(TBrushStyle::bsClear);
  byHand.Ellipse(131, 131, 369, 369);
  byHand.Ellipse(11, 11, 489, 489);
  byHand.SetPenColor(clRed);
  byHand.SetBrushColor(clRed);
  byHand.Ellipse(246, 246, 254, 254);
  EXPECT_TRUE(byLayout.Rgb() == byHand.Rgb());
}

}  // namespace
}  // namespace pexolar

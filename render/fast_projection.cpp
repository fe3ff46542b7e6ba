#include "render/fast_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/fast_atan.h"
#include "render/kernel_target.h"

namespace pexolar {

namespace {

// The error terms of docs/fast-pass.md, sections 3 and 4, by name.
constexpr double kEps = 0x1p-53;       // unit roundoff of double; extended's is 2^-64
constexpr double kSlack = 64;          // how much rounding a quantity may carry, in kEps of its size
constexpr double kFewRoundings = 4 * kEps;    // a square root, a division or a product, rounded a few times
constexpr double kAngleRoundings = 16 * kEps;  // phi, phi1 + pi and the arctangents rounded to double
// The library's double arctangent (std::atan) is taken to be within 4 units
// of 2^-53 of the true value; glibc's is within 1.
constexpr double kLibraryAtanError = 4 * kEps;
constexpr double kMarginFactor = 4;    // safety factor on the derived error bounds
constexpr double kMarginFloor = 1e-9;  // pixels, added to every margin
// No polar angle is larger: atan(rho / D) lies within pi / 2 of 0, and pi
// is added behind the eye.
constexpr double kLargestPolarAngle = 1.5 * kPiD;

// Margins in pixels around s phi c and s phi s computed in double (s the
// scale, pixels per radian), for a polar angle of size pAbs known within
// ePhi, a cosine of size cAbs within eC and a sine of size sAbs within eS.
// The products, the scaling and the scale's own rounding to double (each
// one unit of 2^-53 of s |phi|, four in all) are covered by 64 units of
// 2^-53 of s (|phi| + 1), counted once. The kernel and the box bounds both
// take their margins from here.
struct TDotMargins {
  double x, y;
};
inline TDotMargins DotMargins(double scale, double pAbs, double cAbs, double sAbs, double ePhi, double eC, double eS) {
  const double roundScale = 64 * kEps * scale * (pAbs + 1);
  const double eFx = scale * (pAbs * eC + cAbs * ePhi + ePhi * eC) + roundScale;
  const double eFy = scale * (pAbs * eS + sAbs * ePhi + ePhi * eS) + roundScale;
  return {kMarginFactor * eFx + kMarginFloor, kMarginFactor * eFy + kMarginFloor};
}

constexpr int64_t kInt32Lo = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Hi = std::numeric_limits<int32_t>::max();

// Smallest y in [lo, hi] for which pred holds, or hi + 1; pred must be
// false up to some point and true after it.
template <class Pred>
int64_t FirstTrue(int64_t lo, int64_t hi, Pred pred) {
  int64_t a = lo, b = hi + 1;
  while (a < b) {
    const int64_t mid = a + (b - a) / 2;
    if (pred(mid)) b = mid;
    else a = mid + 1;
  }
  return a;
}

}  // namespace

TFastProjection::TFastProjection(const TProjectionState& state, const TPictureLayout& layout)
    : scale_(static_cast<double>(layout.PixelsPerRadian())), centre_(layout.Centre()) {
  const TProjectionConstants& k = state.Constants;
  cosA_ = static_cast<double>(k.CosA);
  sinA_ = static_cast<double>(k.SinA);
  I_ = static_cast<double>(k.I);
  depthAlwaysZero_ = k.I == 0 && k.SinA == 0;
  if (state.Turn) {
    // A turned gaze's polar angle is atan2(L, D), continuous across D = 0:
    // no branch edges, and its own line of sight.
    turned_ = TTurnedFrame{static_cast<double>(state.Turn->CosYaw), static_cast<double>(state.Turn->SinYaw),
                           static_cast<double>(state.Turn->CosRoll), static_cast<double>(state.Turn->SinRoll)};
    frontPositive_ = true;
    frontEdge_ = kInt32Lo;
    sineEdge_ = kInt32Lo;
    FindTurnedSightPoint(state);
    return;
  }
  // The front test fl(T*y) > -I is monotone in y, so one edge splits it.
  auto front = [&](int64_t y) { return k.T * static_cast<long double>(y) > -k.I; };
  if (k.T > 0) {
    frontPositive_ = true;
    frontEdge_ = FirstTrue(kInt32Lo, kInt32Hi, front);
  } else if (k.T < 0) {
    frontPositive_ = false;
    frontEdge_ = FirstTrue(kInt32Lo, kInt32Hi, [&](int64_t y) { return !front(y); }) - 1;
  } else {
    frontPositive_ = true;
    frontEdge_ = front(0) ? kInt32Lo : kInt32Hi + 1;
  }
  sineEdge_ = FirstTrue(kInt32Lo, kInt32Hi, [&](int64_t y) { return static_cast<long double>(y) >= k.TI; });
  if (k.TI == floorl(k.TI) && k.TI >= kInt32Lo && k.TI <= kInt32Hi) lineOfSightY_ = static_cast<int32_t>(k.TI);
}

std::optional<int64_t> TFastProjection::BranchEdgeIn(int64_t y0, int64_t y1) const {
  if (turned_) return std::nullopt;
  // FrontAt changes between frontEdge_ - 1 and frontEdge_ (growing) or
  // between frontEdge_ and frontEdge_ + 1 (falling); SineNonNegativeAt
  // between sineEdge_ - 1 and sineEdge_.
  std::optional<int64_t> edge;
  for (const int64_t e : {frontPositive_ ? frontEdge_ : frontEdge_ + 1, sineEdge_})
    if (e > y0 && e <= y1 && (!edge || e < *edge)) edge = e;
  return edge;
}

// What a box's bounds start from: the branch, and exact ranges of the
// gaze-frame quantities over the box with the extended evaluation's error.
struct TFastProjection::TFrame {
  bool front, sinePositive;
  double x0, x1, y0, y1;
  double eD, eV;                // how far extended v and D may be from exact
  double dMin, dMax, dLo;       // |D| over the box, and the lower end of D
  double vAbsMin, vAbsMax, xAbsMin, xAbsMax, rhoMin, rhoMax;
  double ratioLo, ratioHi;      // rho / |D|, the arctangent's argument
  double pAbsMax;               // |polar angle|, set by MeanValueBoundsOf
  double cAbsMax, sAbsMax;      // azimuth pair
  double sAbsLo;                // |s|
  double mX, mY;                // margins for the extended evaluation of any point
};

std::optional<TFastProjection::TFrame> TFastProjection::FrameOf(const TPlaneBox& box) const {
  TFrame frame;
  frame.front = FrontAt(box.y0);
  frame.sinePositive = SineNonNegativeAt(box.y0);
  if (frame.front != FrontAt(box.y1) || frame.sinePositive != SineNonNegativeAt(box.y1)) return std::nullopt;
  frame.x0 = static_cast<double>(box.x0), frame.x1 = static_cast<double>(box.x1);
  frame.y0 = static_cast<double>(box.y0), frame.y1 = static_cast<double>(box.y1);
  if (!BoundGazeFrame(frame)) return std::nullopt;
  frame.ratioLo = frame.rhoMin / frame.dMax * (1 - kFewRoundings);
  frame.ratioHi = frame.rhoMax / frame.dMin * (1 + kFewRoundings);
  BoundAzimuth(frame);
  return frame;
}

bool TFastProjection::BoundGazeFrame(TFrame& frame) const {
  const double x0 = frame.x0, x1 = frame.x1, y0 = frame.y0, y1 = frame.y1;
  const double yAbs = std::max(std::fabs(y0), std::fabs(y1));
  const double absI = std::fabs(I_), absCos = std::fabs(cosA_), absSin = std::fabs(sinA_);
  // v (offset above the gaze) and D (depth) are affine in y; their rounding in
  // either precision stays far below eV and eD. The azimuth is computed from
  // tan A, whose angle differs from that of sin A and cos A by a few units of
  // 2^-64: that moves v by as much of |D|, hence the D terms in eV.
  frame.eD = kSlack * kEps * (absI * absCos + yAbs * absSin);
  frame.eV = kSlack * kEps * (yAbs * absCos + absI * absSin) + frame.eD;
  const double vAtY0 = cosA_ * y0 - I_ * sinA_, vAtY1 = cosA_ * y1 - I_ * sinA_;
  const double vLo = std::min(vAtY0, vAtY1) - frame.eV, vHi = std::max(vAtY0, vAtY1) + frame.eV;
  const double depthAtY0 = I_ * cosA_ + sinA_ * y0, depthAtY1 = I_ * cosA_ + sinA_ * y1;
  const double depthLo = std::min(depthAtY0, depthAtY1) - frame.eD;
  const double depthHi = std::max(depthAtY0, depthAtY1) + frame.eD;
  if (!(depthLo > 0 || depthHi < 0)) return false;  // may reach the 90-degree plane
  frame.dLo = depthLo;
  frame.dMin = depthLo > 0 ? depthLo : -depthHi, frame.dMax = depthLo > 0 ? depthHi : -depthLo;

  frame.vAbsMin = vLo > 0 ? vLo : (vHi < 0 ? -vHi : 0.0);
  frame.vAbsMax = std::max(std::fabs(vLo), std::fabs(vHi));
  frame.xAbsMin = x0 > 0 ? x0 : (x1 < 0 ? -x1 : 0.0);
  frame.xAbsMax = std::max(std::fabs(x0), std::fabs(x1));
  frame.rhoMin = std::sqrt(frame.xAbsMin * frame.xAbsMin + frame.vAbsMin * frame.vAbsMin) * (1 - kFewRoundings);
  frame.rhoMax = std::sqrt(frame.xAbsMax * frame.xAbsMax + frame.vAbsMax * frame.vAbsMax) * (1 + kFewRoundings);
  return frame.rhoMin > 0;  // else it may reach the line of sight
}

void TFastProjection::BoundAzimuth(TFrame& frame) const {
  // |c| = |x| / rho grows with |x| and falls with |v|; |s| = |v| / rho
  // grows with |v| and falls with |x|.
  auto ratio = [](double num, double other) { return num == 0 ? 0.0 : num / std::sqrt(num * num + other * other); };
  frame.cAbsMax = std::min(1.0, ratio(frame.xAbsMax, frame.vAbsMin) + kFewRoundings);
  frame.sAbsLo = std::max(0.0, ratio(frame.vAbsMin, frame.xAbsMax) - kFewRoundings);
  frame.sAbsMax = std::min(1.0, ratio(frame.vAbsMax, frame.xAbsMin) + kFewRoundings);
}

double TFastProjection::PolarAngleError(const TFrame& frame) const {
  // How far the extended evaluation of a point's polar angle (and the double
  // one of the box's centre) may stray from the exact value; every polar
  // angle is at most 3 pi / 2 in size.
  return ((frame.eV + kFewRoundings * frame.rhoMax) / frame.dMin +
          frame.ratioHi * (frame.eD / frame.dMin + kFewRoundings)) /
             (1 + frame.ratioLo * frame.ratioLo) +
         (kAngleRoundings + kLibraryAtanError) * (kLargestPolarAngle + kPiD);
}

void TFastProjection::SetMargins(TFrame& frame, double ePhi) const {
  // How far the extended evaluation may stray from the exact ranges.
  const double eC = frame.eV / frame.rhoMin + kAngleRoundings;
  const double eSq = 2 * eC + eC * eC;  // bound on |c'^2 - c^2|, which moves s = sqrt(1 - c^2)
  const double eS =
      (frame.sAbsLo > 0 ? std::min(std::sqrt(eSq), eSq / frame.sAbsLo) : std::sqrt(eSq)) + kAngleRoundings;
  const TDotMargins margins = DotMargins(scale_, frame.pAbsMax, frame.cAbsMax, frame.sAbsMax, ePhi, eC, eS);
  frame.mX = margins.x, frame.mY = margins.y;
}

TDotBounds TFastProjection::MeanValueBoundsOf(TFrame& f) const {
  // Mean value form around the box's centre: with the gaze frame (x, v, D),
  // rho^2 = x^2 + v^2 and R^2 = x^2 + v^2 + D^2 = x^2 + y^2 + I^2, a plane
  // step (dx, dy) moves
  //   phi by (x D dx + (I v - sinA x^2) dy) / (rho R^2),
  //   c   by v (v dx - x cosA dy) / rho^3,
  //   s   by x (x cosA dy - v dx) / rho^3 (up to sign),
  // each bounded by magnitudes over the box. The centre's coordinates are
  // whole or half numbers, exact in double precision.
  const double absI = std::fabs(I_), absCos = std::fabs(cosA_), absSin = std::fabs(sinA_);
  const double xm = 0.5 * (f.x0 + f.x1), ym = 0.5 * (f.y0 + f.y1);
  const double hw = 0.5 * (f.x1 - f.x0), hh = 0.5 * (f.y1 - f.y0);
  const double vm = cosA_ * ym - I_ * sinA_, dm = I_ * cosA_ + sinA_ * ym;
  const double rhoM = std::sqrt(xm * xm + vm * vm);
  const double phiM = std::atan(rhoM / dm) + (f.front ? 0.0 : kPiD);
  const double fxM = phiM * (xm / rhoM) * scale_;
  const double fyM = phiM * ((f.sinePositive ? 1 : -1) * std::fabs(vm) / rhoM) * scale_;
  const double yAbsMin = f.y0 > 0 ? f.y0 : (f.y1 < 0 ? -f.y1 : 0.0);
  const double r2Min = f.xAbsMin * f.xAbsMin + yAbsMin * yAbsMin + I_ * I_;
  const double rho3 = f.rhoMin * f.rhoMin * f.rhoMin;
  // Per unit step along plane x, and along plane y.
  const double gPhiX = f.xAbsMax * f.dMax / (f.rhoMin * r2Min);
  const double gPhiY = (absI * f.vAbsMax + absSin * f.xAbsMax * f.xAbsMax) / (f.rhoMin * r2Min);
  const double gCX = f.vAbsMax * f.vAbsMax / rho3, gCY = f.vAbsMax * f.xAbsMax * absCos / rho3;
  const double gSX = f.xAbsMax * f.vAbsMax / rho3, gSY = f.xAbsMax * f.xAbsMax * absCos / rho3;
  // |phi| over the box: the exact centre's lies within ePhi of phiM, every
  // exact phi within the derivatives' bounds of it, and the extended phi of
  // a point within ePhi of its exact one.
  const double ePhi = PolarAngleError(f);
  f.pAbsMax =
      std::min(kLargestPolarAngle, std::fabs(phiM) + ePhi + (gPhiX * hw + gPhiY * hh) * (1 + 64 * kEps)) + ePhi;
  SetMargins(f, ePhi);
  TDotBounds d;
  const double fromXx = scale_ * (f.cAbsMax * gPhiX + f.pAbsMax * gCX) * hw;
  const double fromYx = scale_ * (f.cAbsMax * gPhiY + f.pAbsMax * gCY) * hh;
  const double fromXy = scale_ * (f.sAbsMax * gPhiX + f.pAbsMax * gSX) * hw;
  const double fromYy = scale_ * (f.sAbsMax * gPhiY + f.pAbsMax * gSY) * hh;
  d.spreadFromX = fromXx + fromXy;
  d.spreadFromY = fromYx + fromYy;
  // The centre's own double evaluation is off by a few roundings.
  const double slackM = 64 * kEps * scale_ * (std::fabs(phiM) + 1);
  const double spreadX = (fromXx + fromYx) * (1 + 64 * kEps) + f.mX + slackM;
  const double spreadY = (fromXy + fromYy) * (1 + 64 * kEps) + f.mY + slackM;
  d.fxLo = fxM - spreadX, d.fxHi = fxM + spreadX;
  d.fyLo = fyM - spreadY, d.fyHi = fyM + spreadY;
  return d;
}

TBoxDots TFastProjection::BoxDots(const TPlaneBox& box) const {
  if (turned_) return TurnedBoxDots(box);
  TBoxDots out;
  // D = I cos A + y sin A is exactly zero for every point when both terms are.
  if (depthAlwaysZero_ || (I_ == 0 && box.y0 == 0 && box.y1 == 0)) {
    out.kind = TBoxDots::kNoDot;
    return out;
  }
  std::optional<TFrame> frame = FrameOf(box);
  if (!frame) return out;
  TDotBounds& d = out.bounds;
  d = MeanValueBoundsOf(*frame);
  // A NaN from a degenerate box, or bounds too wide to say anything.
  constexpr double kWide = 1e6;
  if (!(d.fxLo <= d.fxHi && d.fyLo <= d.fyHi && d.fxLo > -kWide && d.fxHi < kWide && d.fyLo > -kWide && d.fyHi < kWide))
    return out;
  out.kind = TBoxDots::kBounded;
  return out;
}

namespace {

struct TPointParams {
  double cosA, sinA, I, frontEdge, frontSign, sineEdge;  // front: frontSign * (y - frontEdge) >= 0
  double scale;    // pixels per radian
  int32_t centre;  // the picture's centre point
};

// The dot of each point, decided in double precision with a proven margin,
// without branches so that it runs in the vector units; built below for
// AVX-512, AVX2 and plain x86-64, and picked at run time. The error terms are those of a box's
// frame (FrameOf) taken at a single point, with the point's own tighter
// angle bound, plus the fast arctangent's own error; the margins come from
// DotMargins, as the box bounds' do.
[[gnu::always_inline]] inline void PointDotsKernel(const TPointParams k, TPointBatch& b) {
  const double absI = std::fabs(k.I), absCos = std::fabs(k.cosA), absSin = std::fabs(k.sinA);
  const double* __restrict xs = b.x;
  const double* __restrict ys = b.y;
  int32_t* __restrict pxs = b.px;
  int32_t* __restrict pys = b.py;
  int32_t* __restrict decided = b.decided;
  const int count = b.count;
  for (int i = 0; i < count; ++i) {  // the build checks that this loop vectorises
    const double xd = xs[i], yd = ys[i];
    const double ay = std::fabs(yd);
    const double eD = kSlack * kEps * (absI * absCos + ay * absSin);
    const double eV = kSlack * kEps * (ay * absCos + absI * absSin) + eD;
    const double v = k.cosA * yd - k.I * k.sinA;
    const double d = k.I * k.cosA + k.sinA * yd;
    const double dAbs = std::fabs(d);
    const double rho = std::sqrt(xd * xd + v * v);
    // Where the point may sit on the 90-degree plane or the line of sight,
    // harmless stand-ins keep every value below finite; the point is then
    // left undecided.
    // (Verdicts are kept as 1.0 or 0.0, and every select compares afresh:
    // shared bools defeat the vectoriser.)
    double usable = dAbs > 2 * eD ? 1.0 : 0.0;
    usable = rho > 2 * (eV + eD) ? usable : 0.0;
    usable = rho > 1e-100 ? usable : 0.0;
    const double dS = usable > 0 ? dAbs : 1.0, rhoS = usable > 0 ? rho : 1.0;
    const double invD = 1 / dS, invRho = 1 / rhoS;
    const double q = rhoS * invD;
    const double a = FastAtanNonNegative(q);
    const double phi = (d > 0 ? a : -a) + (k.frontSign * (yd - k.frontEdge) >= 0 ? 0.0 : kPiD);
    const double c = xd * invRho;
    const double sAbs = std::fabs(v) * invRho;
    const double s = yd >= k.sineEdge ? sAbs : -sAbs;
    const double pAbs = std::fabs(phi);
    // phi is the angle of (rho, D); moving that vector by (dRho, dD) turns it
    // by at most 2 |(dRho, dD)| / |(rho, D)| while the move is under half its
    // length, and |(rho, D)| >= max(rho, |D|).
    const double ePhi = 2 * (eV + eD + kFewRoundings * rhoS) * std::min(invRho, invD) +
                        (kAngleRoundings + kFastAtanRelativeError) * (pAbs + kPiD);
    const double eC = 2 * eV * invRho + kAngleRoundings;  // rho - eV >= rho / 2
    const double eS = std::sqrt(2 * eC + eC * eC) + kAngleRoundings;
    const TDotMargins margins = DotMargins(k.scale, pAbs, std::fabs(c), sAbs, ePhi, eC, eS);
    const double mX = margins.x, mY = margins.y;
    const double fx = phi * c * k.scale, fy = phi * s * k.scale;
    const double kx = std::floor(fx - mX + 0.5), ky = std::floor(fy - mY + 0.5);
    double ok = usable;
    ok = q > 1e-200 ? ok : 0.0;
    ok = (fx - mX) - (kx - 0.5) > 0 ? ok : 0.0;
    ok = (kx + 0.5) - (fx + mX) > 0 ? ok : 0.0;
    ok = (fy - mY) - (ky - 0.5) > 0 ? ok : 0.0;
    ok = (ky + 0.5) - (fy + mY) > 0 ? ok : 0.0;
    pxs[i] = k.centre + static_cast<int32_t>(ok * kx);
    pys[i] = k.centre - static_cast<int32_t>(ok * ky);
    decided[i] = static_cast<int32_t>(ok);
  }
}

// One build of the kernel per instruction set. Each computes the same
// bounds, so the choice among them changes no decision about a dot; the
// tests run every build the machine can execute.
// Elsewhere than on x86-64 (WebAssembly) the wider builds are plain copies
// that are never chosen (CanRunKernelTarget).
#if defined(__x86_64__)
#define PEXOLAR_KERNEL_TARGET(isa) [[gnu::target(isa)]]
#else
#define PEXOLAR_KERNEL_TARGET(isa)
#endif
PEXOLAR_KERNEL_TARGET("avx512f") void PointDotsAvx512(const TPointParams k, TPointBatch& b) { PointDotsKernel(k, b); }
PEXOLAR_KERNEL_TARGET("avx2") void PointDotsAvx2(const TPointParams k, TPointBatch& b) { PointDotsKernel(k, b); }
void PointDotsBaseline(const TPointParams k, TPointBatch& b) { PointDotsKernel(k, b); }

}  // namespace

void TFastProjection::PointDots(TPointBatch& batch) const {
  if (turned_) return TurnedPointDots(batch);
  const TPointParams k{cosA_, sinA_, I_, static_cast<double>(frontEdge_), frontPositive_ ? 1.0 : -1.0,
                       static_cast<double>(sineEdge_), scale_, centre_};
  switch (ActiveKernelTarget()) {
    case TKernelTarget::Avx512: PointDotsAvx512(k, batch); return;
    case TKernelTarget::Avx2: PointDotsAvx2(k, batch); return;
    case TKernelTarget::Baseline: PointDotsBaseline(k, batch); return;
  }
}

// A turned gaze (docs/fast-pass.md, section 7). The plane point's offset in
// the turned frame, h = x cos Y - y sin Y, ahead = x sin Y + y cos Y,
// D = ahead sin A + I cos A and v = ahead cos A - I sin A, is linear in (x, y),
// and the reference for both evaluations is that offset in exact arithmetic
// with the extended constants; L = |(h, v)|, the polar angle atan2(L, D) and
// the azimuth pair (h, v) turned by the roll, over L.

std::optional<TPlanePoint> TFastProjection::TurnedSightPoint() const {
  if (!turned_ || !turned_->hasSightPoint) return std::nullopt;
  return TPlanePoint{turned_->sightX, turned_->sightY};
}

void TFastProjection::FindTurnedSightPoint(const TProjectionState& state) {
  // L is exactly 0 only where h and v both are; a whole point where they
  // are lies within 2^-27 of the line of sight's crossing
  // I tan A (sin Y, cos Y), and there is none when |I tan A| > 2^33.
  const TProjectionConstants& k = state.Constants;
  const TTurnConstants& t = *state.Turn;
  if (k.CosA == 0) {
    turned_->sightSettled = false;
    return;
  }
  const long double ahead = k.I * k.SinA / k.CosA;
  if (!(fabsl(ahead) <= 0x1p33L)) return;
  const long double cx = rintl(ahead * t.SinYaw), cy = rintl(ahead * t.CosYaw);
  for (long double dy = -1; dy <= 1; ++dy)
    for (long double dx = -1; dx <= 1; ++dx) {
      const long double x = cx + dx, y = cy + dy;
      if (x < kInt32Lo || x > kInt32Hi || y < kInt32Lo || y > kInt32Hi) continue;
      const long double off = TurnedOffsetOf(k, t, x, y, k.I).off;
      if (off < 0 || off > 0) continue;
      if (turned_->hasSightPoint) turned_->sightSettled = false;  // never expected: one point at most
      turned_->hasSightPoint = true;
      turned_->sightX = static_cast<int32_t>(x), turned_->sightY = static_cast<int32_t>(y);
    }
}

TBoxDots TFastProjection::TurnedBoxDots(const TPlaneBox& box) const {
  TBoxDots out;
  const TTurnedFrame& t = *turned_;
  // D is exactly 0 for every point when both its terms are: distance 0 with
  // sin A = 0, or distance 0 with no yaw on the row y = 0 (ahead is y there).
  if (depthAlwaysZero_ || (I_ == 0 && t.sinY == 0 && t.cosY == 1 && box.y0 == 0 && box.y1 == 0)) {
    out.kind = TBoxDots::kNoDot;
    return out;
  }
  const double x0 = static_cast<double>(box.x0), x1 = static_cast<double>(box.x1);
  const double y0 = static_cast<double>(box.y0), y1 = static_cast<double>(box.y1);
  const double absI = std::fabs(I_), absCos = std::fabs(cosA_), absSin = std::fabs(sinA_);
  const double absCY = std::fabs(t.cosY), absSY = std::fabs(t.sinY);
  const double xAbsMax = std::max(std::fabs(x0), std::fabs(x1)), yAbsMax = std::max(std::fabs(y0), std::fabs(y1));
  const double xAbsMin = x0 > 0 ? x0 : (x1 < 0 ? -x1 : 0.0), yAbsMin = y0 > 0 ? y0 : (y1 < 0 ? -y1 : 0.0);
  // h and ahead are linear: their ranges are those of the corners, each
  // corner's double value within eH of the reference.
  const double eH = kSlack * kEps * (xAbsMax + yAbsMax);
  double hLo = INFINITY, hHi = -INFINITY, aLo = INFINITY, aHi = -INFINITY;
  for (const double x : {x0, x1})
    for (const double y : {y0, y1}) {
      const double h = t.cosY * x - t.sinY * y, a = t.sinY * x + t.cosY * y;
      hLo = std::min(hLo, h), hHi = std::max(hHi, h), aLo = std::min(aLo, a), aHi = std::max(aHi, a);
    }
  hLo -= eH, hHi += eH, aLo -= eH, aHi += eH;
  const double aAbsMax = std::max(std::fabs(aLo), std::fabs(aHi));
  // D and v are linear in ahead.
  const double eD = absSin * eH + kSlack * kEps * (aAbsMax * absSin + absI * absCos);
  const double eV = absCos * eH + kSlack * kEps * (aAbsMax * absCos + absI * absSin);
  const double dA = aLo * sinA_ + I_ * cosA_, dB = aHi * sinA_ + I_ * cosA_;
  const double vA = aLo * cosA_ - I_ * sinA_, vB = aHi * cosA_ - I_ * sinA_;
  const double dLo = std::min(dA, dB) - eD, dHi = std::max(dA, dB) + eD;
  const double vLo = std::min(vA, vB) - eV, vHi = std::max(vA, vB) + eV;
  if (!(dLo > 0 || dHi < 0)) return out;  // may reach the 90-degree plane
  const double dMin = dLo > 0 ? dLo : -dHi, dMax = std::max(std::fabs(dLo), std::fabs(dHi));
  const double hAbsMin = hLo > 0 ? hLo : (hHi < 0 ? -hHi : 0.0), hAbsMax = std::max(std::fabs(hLo), std::fabs(hHi));
  const double vAbsMin = vLo > 0 ? vLo : (vHi < 0 ? -vHi : 0.0), vAbsMax = std::max(std::fabs(vLo), std::fabs(vHi));

  // The centre (whole or half coordinates, exact), evaluated in double.
  const double xm = 0.5 * (x0 + x1), ym = 0.5 * (y0 + y1), hw = 0.5 * (x1 - x0), hh = 0.5 * (y1 - y0);
  const double hm = t.cosY * xm - t.sinY * ym, am = t.sinY * xm + t.cosY * ym;
  const double dm = am * sinA_ + I_ * cosA_, vm = am * cosA_ - I_ * sinA_;
  const double lm = std::sqrt(hm * hm + vm * vm);
  // How far (h, v) moves per unit step along plane x and along plane y.
  const double nX = std::sqrt(t.cosY * t.cosY + cosA_ * cosA_ * t.sinY * t.sinY) * (1 + kSlack * kEps);
  const double nY = std::sqrt(t.sinY * t.sinY + cosA_ * cosA_ * t.cosY * t.cosY) * (1 + kSlack * kEps);
  const double moveHV = nX * hw + nY * hh;
  const double lMax = std::min(std::sqrt(hAbsMax * hAbsMax + vAbsMax * vAbsMax), lm + moveHV) * (1 + kFewRoundings) +
                      eH + eV;
  const double eL = eH + eV + kFewRoundings * lMax;
  const double eRot = eH + eV + kSlack * kEps * (hAbsMax + vAbsMax);
  // L over the box from below: from the ranges of h and v, and from the
  // centre's L less how far (h, v) can move.
  const double lMin = std::max(std::sqrt(hAbsMin * hAbsMin + vAbsMin * vAbsMin) * (1 - kFewRoundings),
                               lm - eL - moveHV * (1 + kFewRoundings));
  // Off the line of sight, with room for the evaluations' errors.
  if (!(lMin > 4 * (eL + eRot) && dMin > 2 * eD && 4 * (eL + eD) < std::max(lMin, dMin))) return out;

  // Every reference value at the centre and at any point of the box.
  const double invLm = 1 / lm;
  const double cm = (hm * t.cosR - vm * t.sinR) * invLm, sm = (hm * t.sinR + vm * t.cosR) * invLm;
  const double phiM = std::atan2(lm, dm);
  const double r2Min = (xAbsMin * xAbsMin + yAbsMin * yAbsMin + I_ * I_) * (1 - kFewRoundings);
  const double rMin = std::sqrt(r2Min);
  const double slope = 1 + kSlack * kEps;  // the constants' rotations are orthonormal within a few 2^-64
  // The polar angle per unit step along h and along ahead: dphi/dh =
  // h D / (L R^2), dphi/dahead = (I v - sinA h^2) / (L R^2); along plane x
  // and y by the yaw, and never more than 1 / R.
  const double gPhiH = hAbsMax * dMax / (lMin * r2Min);
  const double gPhiA = (absI * vAbsMax + absSin * hAbsMax * hAbsMax) / (lMin * r2Min);
  const double gPhiX = std::min(1 / rMin, absCY * gPhiH + absSY * gPhiA) * slope;
  const double gPhiY = std::min(1 / rMin, absSY * gPhiH + absCY * gPhiA) * slope;
  // The azimuth per unit step: (I sinA cosY - cosA y) / L^2 along x,
  // (cosA x - I sinA sinY) / L^2 along y, and never more than n / L. Each
  // numerator is linear in one coordinate: its largest size is at an end.
  const double l2Min = lMin * lMin;
  const double iSinA = I_ * sinA_;
  const double numX = std::max(std::fabs(iSinA * t.cosY - cosA_ * y0), std::fabs(iSinA * t.cosY - cosA_ * y1)) +
                      kSlack * kEps * (std::fabs(iSinA) * absCY + absCos * yAbsMax);
  const double numY = std::max(std::fabs(cosA_ * x0 - iSinA * t.sinY), std::fabs(cosA_ * x1 - iSinA * t.sinY)) +
                      kSlack * kEps * (absCos * xAbsMax + std::fabs(iSinA) * absSY);
  const double gPsiX = std::min(nX / lMin, numX / l2Min) * slope;
  const double gPsiY = std::min(nY / lMin, numY / l2Min) * slope;

  const double ePhiBase = 4 * (eL + eD) / std::max(lMin, dMin);
  const double eC = 4 * (eRot + eL) / lMin + kAngleRoundings;
  const double phiSpread = gPhiX * hw + gPhiY * hh, psiSpread = gPsiX * hw + gPsiY * hh;
  // Every polar angle is at most pi, so pAbsMax + pi < 2 pi + 1 below.
  const double ePhi = ePhiBase + (kAngleRoundings + kLibraryAtanError) * (2 * kPiD + 1);
  const double pAbsMax = std::min(kPiD, std::fabs(phiM) + phiSpread) + ePhi;
  const double cAbsMax = std::min(1 + kSlack * kEps, std::fabs(cm) + psiSpread + eC);
  const double sAbsMax = std::min(1 + kSlack * kEps, std::fabs(sm) + psiSpread + eC);
  const TDotMargins margins = DotMargins(scale_, pAbsMax, cAbsMax, sAbsMax, ePhi, eC, eC);

  // The pair turns with the azimuth: dc = -s dpsi and ds = c dpsi.
  TDotBounds& d = out.bounds;
  const double fromXx = scale_ * (cAbsMax * gPhiX + pAbsMax * sAbsMax * gPsiX) * hw;
  const double fromYx = scale_ * (cAbsMax * gPhiY + pAbsMax * sAbsMax * gPsiY) * hh;
  const double fromXy = scale_ * (sAbsMax * gPhiX + pAbsMax * cAbsMax * gPsiX) * hw;
  const double fromYy = scale_ * (sAbsMax * gPhiY + pAbsMax * cAbsMax * gPsiY) * hh;
  d.spreadFromX = fromXx + fromXy;
  d.spreadFromY = fromYx + fromYy;
  const double fxM = phiM * cm * scale_, fyM = phiM * sm * scale_;
  const double slackM = 64 * kEps * scale_ * (std::fabs(phiM) + 1);
  const double spreadX = (fromXx + fromYx) * (1 + 64 * kEps) + margins.x + slackM;
  const double spreadY = (fromXy + fromYy) * (1 + 64 * kEps) + margins.y + slackM;
  d.fxLo = fxM - spreadX, d.fxHi = fxM + spreadX;
  d.fyLo = fyM - spreadY, d.fyHi = fyM + spreadY;
  constexpr double kWide = 1e6;
  if (!(d.fxLo <= d.fxHi && d.fyLo <= d.fyHi && d.fxLo > -kWide && d.fxHi < kWide && d.fyLo > -kWide && d.fyHi < kWide))
    return out;
  out.kind = TBoxDots::kBounded;
  return out;
}

namespace {

struct TTurnedPointParams {
  double cosY, sinY, cosA, sinA, I, cosR, sinR;
  double scale;    // pixels per radian
  int32_t centre;  // the picture's centre point
};

// The turned gaze's point kernel, without branches as the straight one; the
// error terms are those of TurnedBoxDots taken at a single point, with the
// fast arctangent's own error.
[[gnu::always_inline]] inline void TurnedPointDotsKernel(const TTurnedPointParams k, TPointBatch& b) {
  const double absI = std::fabs(k.I), absCos = std::fabs(k.cosA), absSin = std::fabs(k.sinA);
  const double* __restrict xs = b.x;
  const double* __restrict ys = b.y;
  int32_t* __restrict pxs = b.px;
  int32_t* __restrict pys = b.py;
  int32_t* __restrict decided = b.decided;
  const int count = b.count;
  for (int i = 0; i < count; ++i) {  // the build checks that this loop vectorises
    const double xd = xs[i], yd = ys[i];
    const double eH = kSlack * kEps * (std::fabs(xd) + std::fabs(yd));  // of h and of ahead
    const double h = k.cosY * xd - k.sinY * yd;
    const double ahead = k.sinY * xd + k.cosY * yd;
    const double d = ahead * k.sinA + k.I * k.cosA;
    const double v = ahead * k.cosA - k.I * k.sinA;
    const double aAbs = std::fabs(ahead);
    const double eD = absSin * eH + kSlack * kEps * (aAbs * absSin + absI * absCos);
    const double eV = absCos * eH + kSlack * kEps * (aAbs * absCos + absI * absSin);
    const double dAbs = std::fabs(d);
    const double l = std::sqrt(h * h + v * v);
    const double eL = eH + eV + kFewRoundings * l;
    const double eRot = eH + eV + kSlack * kEps * (std::fabs(h) + std::fabs(v));
    // Near the 90-degree plane or the line of sight the point is left
    // undecided, with harmless stand-ins for the values below.
    double usable = dAbs > 2 * eD ? 1.0 : 0.0;
    usable = l > 4 * (eL + eRot) ? usable : 0.0;
    usable = 4 * (eL + eD) < std::max(l, dAbs) ? usable : 0.0;
    usable = l > 1e-100 ? usable : 0.0;
    const double dS = usable > 0 ? dAbs : 1.0, lS = usable > 0 ? l : 1.0;
    const double invD = 1 / dS, invL = 1 / lS;
    const double q = lS * invD;
    const double a = FastAtanNonNegative(q);
    const double phi = d > 0 ? a : kPiD - a;
    const double c = (h * k.cosR - v * k.sinR) * invL;
    const double s = (h * k.sinR + v * k.cosR) * invL;
    // (L, D) moved by at most (eL, eD), under a quarter of its length,
    // turns by at most 2 (eL + eD) / |(L, D)|, and |(L, D)| >= max(L, |D|) / 2.
    const double ePhi =
        4 * (eL + eD) * std::min(invL, invD) + (kAngleRoundings + kFastAtanRelativeError) * (phi + kPiD);
    const double eC = 4 * (eRot + eL) * invL + kAngleRoundings;
    const TDotMargins margins = DotMargins(k.scale, phi, std::fabs(c), std::fabs(s), ePhi, eC, eC);
    const double mX = margins.x, mY = margins.y;
    const double fx = phi * c * k.scale, fy = phi * s * k.scale;
    const double kx = std::floor(fx - mX + 0.5), ky = std::floor(fy - mY + 0.5);
    double ok = usable;
    ok = q > 1e-200 ? ok : 0.0;
    ok = (fx - mX) - (kx - 0.5) > 0 ? ok : 0.0;
    ok = (kx + 0.5) - (fx + mX) > 0 ? ok : 0.0;
    ok = (fy - mY) - (ky - 0.5) > 0 ? ok : 0.0;
    ok = (ky + 0.5) - (fy + mY) > 0 ? ok : 0.0;
    pxs[i] = k.centre + static_cast<int32_t>(ok * kx);
    pys[i] = k.centre - static_cast<int32_t>(ok * ky);
    decided[i] = static_cast<int32_t>(ok);
  }
}

PEXOLAR_KERNEL_TARGET("avx512f") void TurnedPointDotsAvx512(const TTurnedPointParams k, TPointBatch& b) {
  TurnedPointDotsKernel(k, b);
}
PEXOLAR_KERNEL_TARGET("avx2") void TurnedPointDotsAvx2(const TTurnedPointParams k, TPointBatch& b) {
  TurnedPointDotsKernel(k, b);
}
void TurnedPointDotsBaseline(const TTurnedPointParams k, TPointBatch& b) { TurnedPointDotsKernel(k, b); }

}  // namespace

void TFastProjection::TurnedPointDots(TPointBatch& batch) const {
  const TTurnedFrame& t = *turned_;
  const TTurnedPointParams k{t.cosY, t.sinY, cosA_, sinA_, I_, t.cosR, t.sinR, scale_, centre_};
  switch (ActiveKernelTarget()) {
    case TKernelTarget::Avx512: TurnedPointDotsAvx512(k, batch); return;
    case TKernelTarget::Avx2: TurnedPointDotsAvx2(k, batch); return;
    case TKernelTarget::Baseline: TurnedPointDotsBaseline(k, batch); return;
  }
}

std::optional<TDotCentre> ExactDot(const TProjectionState& state, int32_t x, int32_t y, const TPictureLayout& layout) {
  TProjectionState s = state;
  const std::optional<double> phi = ProjectToRetina(s, x, y);
  if (!phi) return std::nullopt;
  return RetinaDotCentreIn(layout, *phi, s.AzimuthCos, s.AzimuthSin);
}

}  // namespace pexolar

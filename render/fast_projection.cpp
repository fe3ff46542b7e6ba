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
  depthAlwaysZero_ = k.I == 0 && k.SinA == 0;
  if (k.TI == floorl(k.TI) && k.TI >= kInt32Lo && k.TI <= kInt32Hi) lineOfSightY_ = static_cast<int32_t>(k.TI);
}

std::optional<int64_t> TFastProjection::BranchEdgeIn(int64_t y0, int64_t y1) const {
  // FrontAt changes between frontEdge_ - 1 and frontEdge_ (growing) or
  // between frontEdge_ and frontEdge_ + 1 (falling); SineNonNegativeAt
  // between sineEdge_ - 1 and sineEdge_.
  std::optional<int64_t> edge;
  for (const int64_t e : {frontPositive_ ? frontEdge_ : frontEdge_ + 1, sineEdge_})
    if (e > y0 && e <= y1 && (!edge || e < *edge)) edge = e;
  return edge;
}

// What both enclosures of a box share: the branch, and exact ranges of the
// gaze-frame quantities over the box with the extended evaluation's error.
struct TFastProjection::TFrame {
  bool front, sinePositive;
  double x0, x1, y0, y1;
  double eD, eV;                // how far extended v and D may be from exact
  double dMin, dMax, dLo;       // |D| over the box, and the lower end of D
  double vAbsMin, vAbsMax, xAbsMin, xAbsMax, rhoMin, rhoMax;
  double ratioLo, ratioHi;      // rho / |D|, the arctangent's argument
  double pLo, pHi, pAbsMax;     // polar angle
  double cLo, cHi, sLo, sHi, cAbsMax, sAbsMax;  // azimuth pair
  double sAbsLo, sAbsHi;        // |s|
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
  BoundPolarAngle(frame);
  BoundAzimuth(frame);
  SetMargins(frame);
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

void TFastProjection::BoundPolarAngle(TFrame& frame) const {
  // atan(rho / D) is monotone in rho / |D|.
  frame.ratioLo = frame.rhoMin / frame.dMax * (1 - kFewRoundings);
  frame.ratioHi = frame.rhoMax / frame.dMin * (1 + kFewRoundings);
  const double atanLo = std::atan(frame.ratioLo) * (1 - kLibraryAtanError);
  const double atanHi = std::atan(frame.ratioHi) * (1 + kLibraryAtanError);
  const bool inFront = frame.dLo > 0;
  frame.pLo = inFront ? atanLo : -atanHi, frame.pHi = inFront ? atanHi : -atanLo;
  if (!frame.front) frame.pLo += kPiD, frame.pHi += kPiD;
  frame.pAbsMax = std::max(std::fabs(frame.pLo), std::fabs(frame.pHi));
}

void TFastProjection::BoundAzimuth(TFrame& frame) const {
  // c = x / rho grows with x and, for x < 0, with |v|; |s| = |v| / rho
  // grows with |v| and falls with |x|.
  auto ratio = [](double num, double other) { return num == 0 ? 0.0 : num / std::sqrt(num * num + other * other); };
  const double x0 = frame.x0, x1 = frame.x1;
  frame.cLo = ratio(x0, x0 < 0 ? frame.vAbsMin : frame.vAbsMax) - kFewRoundings;
  frame.cHi = ratio(x1, x1 > 0 ? frame.vAbsMin : frame.vAbsMax) + kFewRoundings;
  frame.sAbsLo = std::max(0.0, ratio(frame.vAbsMin, frame.xAbsMax) - kFewRoundings);
  frame.sAbsHi = ratio(frame.vAbsMax, frame.xAbsMin) + kFewRoundings;
  frame.sLo = frame.sinePositive ? frame.sAbsLo : -frame.sAbsHi;
  frame.sHi = frame.sinePositive ? frame.sAbsHi : -frame.sAbsLo;
  frame.cAbsMax = std::min(1.0, std::max(std::fabs(frame.cLo), std::fabs(frame.cHi)));
  frame.sAbsMax = std::min(1.0, frame.sAbsHi);
}

void TFastProjection::SetMargins(TFrame& frame) const {
  // How far the extended evaluation may stray from the exact ranges.
  const double ePhi = ((frame.eV + kFewRoundings * frame.rhoMax) / frame.dMin +
                       frame.ratioHi * (frame.eD / frame.dMin + kFewRoundings)) /
                          (1 + frame.ratioLo * frame.ratioLo) +
                      kAngleRoundings * (frame.pAbsMax + kPiD);
  const double eC = frame.eV / frame.rhoMin + kAngleRoundings;
  const double eSq = 2 * eC + eC * eC;  // bound on |c'^2 - c^2|, which moves s = sqrt(1 - c^2)
  const double eS =
      (frame.sAbsLo > 0 ? std::min(std::sqrt(eSq), eSq / frame.sAbsLo) : std::sqrt(eSq)) + kAngleRoundings;
  const TDotMargins margins = DotMargins(scale_, frame.pAbsMax, frame.cAbsMax, frame.sAbsMax, ePhi, eC, eS);
  frame.mX = margins.x, frame.mY = margins.y;
}

TDotBounds TFastProjection::CornerBoundsOf(const TFrame& f) const {
  auto productRange = [this](double aLo, double aHi, double bLo, double bHi, double& lo, double& hi) {
    const double p[4] = {aLo * bLo, aLo * bHi, aHi * bLo, aHi * bHi};
    lo = *std::min_element(p, p + 4) * scale_;
    hi = *std::max_element(p, p + 4) * scale_;
  };
  TDotBounds d;
  productRange(f.pLo, f.pHi, f.cLo, f.cHi, d.fxLo, d.fxHi);
  productRange(f.pLo, f.pHi, f.sLo, f.sHi, d.fyLo, d.fyHi);
  d.fxLo -= f.mX, d.fxHi += f.mX, d.fyLo -= f.mY, d.fyHi += f.mY;
  return d;
}

TDotBounds TFastProjection::MeanValueBoundsOf(const TFrame& f) const {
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
  TBoxDots out;
  // D = I cos A + y sin A is exactly zero for every point when both terms are.
  if (depthAlwaysZero_ || (I_ == 0 && box.y0 == 0 && box.y1 == 0)) {
    out.kind = TBoxDots::kNoDot;
    return out;
  }
  const std::optional<TFrame> frame = FrameOf(box);
  if (!frame) return out;
  const TDotBounds mean = MeanValueBoundsOf(*frame);
  TDotBounds& d = out.bounds;
  d = CornerBoundsOf(*frame);
  d.fxLo = std::max(d.fxLo, mean.fxLo), d.fxHi = std::min(d.fxHi, mean.fxHi);
  d.fyLo = std::max(d.fyLo, mean.fyLo), d.fyHi = std::min(d.fyHi, mean.fyHi);
  d.spreadFromX = mean.spreadFromX, d.spreadFromY = mean.spreadFromY;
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
  const TPointParams k{cosA_, sinA_, I_, static_cast<double>(frontEdge_), frontPositive_ ? 1.0 : -1.0,
                       static_cast<double>(sineEdge_), scale_, centre_};
  switch (ActiveKernelTarget()) {
    case TKernelTarget::Avx512: PointDotsAvx512(k, batch); return;
    case TKernelTarget::Avx2: PointDotsAvx2(k, batch); return;
    case TKernelTarget::Baseline: PointDotsBaseline(k, batch); return;
  }
}

std::optional<TDotCentre> ExactDot(const TProjectionState& state, int32_t x, int32_t y, const TPictureLayout& layout) {
  TProjectionState s = state;
  const std::optional<double> phi = ProjectToRetina(s, x, y);
  if (!phi) return std::nullopt;
  return RetinaDotCentreIn(layout, *phi, s.AzimuthCos, s.AzimuthSin);
}

}  // namespace pexolar

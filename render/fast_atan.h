#pragma once
// Arctangent in double precision without branches or tables, so that loops
// calling it vectorise. Relative error below kFastAtanRelativeError (checked
// against the extended-precision arctangent in the tests).

namespace pexolar {

inline constexpr double kFastAtanRelativeError = 1e-14;

// atan(q) for finite q >= 0.
inline double FastAtanNonNegative(double q) {
  constexpr double kPi8 = 0.39269908169872415481, kPi4 = 0.78539816339744830962;
  constexpr double k3Pi8 = 1.1780972450961724644, kPi2 = 1.5707963267948966192;
  constexpr double kTanPi8 = 0.41421356237309504880, kTan3Pi8 = 2.4142135623730950488;
  // One division brings the argument into [-tan(pi/16), tan(pi/16)]: with
  // t = tan(k pi/8) rounded to double, atan(q) = atan(t) + atan((q - t) / (1 + q t))
  // holds exactly, and atan(t) is k pi/8 within 3e-16; beyond tan(7 pi/16),
  // atan(q) = pi/2 + atan(-1 / q). The segment is chosen with 0/1 weights,
  // which vectorise where nested selects do not; each weighted sum is
  // exactly one of its terms (or 0).
  const double above1 = q > 0.19891236737965800691 ? 1.0 : 0.0;  // tan(pi/16)
  const double above3 = q > 0.66817863791929891999 ? 1.0 : 0.0;  // tan(3 pi/16)
  const double above5 = q > 1.4966057626654890176 ? 1.0 : 0.0;   // tan(5 pi/16)
  const double above7 = q > 5.0273394921258481045 ? 1.0 : 0.0;   // tan(7 pi/16)
  const double w1 = above1 - above3, w2 = above3 - above5, w3 = above5 - above7;
  const double t = w1 * kTanPi8 + w2 + w3 * kTan3Pi8;
  const double base = w1 * kPi8 + w2 * kPi4 + w3 * k3Pi8 + above7 * kPi2;
  const double num = (1 - above7) * (q - t) - above7;
  const double den = (1 - above7) * (1 + q * t) + above7 * q;
  const double u = num / den;
  // Taylor series u * (1 - z/3 + z^2/5 - ...) for z = u^2 <= tan^2(pi/16) < 0.0396:
  // the terms alternate and fall, so the first one left out
  // (z^12 / 25 < 1e-18) bounds the rest.
  const double z = u * u;
  double p = -1.0 / 23;
  p = 1.0 / 21 + z * p;
  p = -1.0 / 19 + z * p;
  p = 1.0 / 17 + z * p;
  p = -1.0 / 15 + z * p;
  p = 1.0 / 13 + z * p;
  p = -1.0 / 11 + z * p;
  p = 1.0 / 9 + z * p;
  p = -1.0 / 7 + z * p;
  p = 1.0 / 5 + z * p;
  p = -1.0 / 3 + z * p;
  p = 1.0 + z * p;
  return base + u * p;
}

}  // namespace pexolar

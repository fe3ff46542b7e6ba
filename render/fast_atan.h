#pragma once
// Arctangent in double precision without branches or tables, so that loops
// calling it vectorise. Relative error below kFastAtanRelativeError (checked
// against the extended-precision arctangent in the tests).

namespace pexolar {

inline constexpr double kFastAtanRelativeError = 1e-14;

// atan(q) for finite q >= 0.
inline double FastAtanNonNegative(double q) {
  constexpr double kPi2 = 1.5707963267948966192;
  constexpr double kPi4 = 0.78539816339744830962;
  constexpr double kTanPi8 = 0.41421356237309504880;
  constexpr double kCotPi8 = 2.4142135623730950488;
  // One division brings the argument into [-tan(pi/8), tan(pi/8)]:
  // atan(q) = pi/4 + atan((q - 1) / (q + 1)) = pi/2 + atan(-1 / q).
  // The choice is made with 0/1 weights, which vectorise where nested
  // selects do not; each weighted sum is exactly one of its terms.
  const double far = q > kCotPi8 ? 1.0 : 0.0;
  const double middle = q > kTanPi8 ? 1.0 - far : 0.0;
  const double near = 1.0 - far - middle;
  const double num = far * -1.0 + middle * (q - 1) + near * q;
  const double den = far * q + middle * (q + 1) + near;
  const double base = far * kPi2 + middle * kPi4;
  const double u = num / den;
  // Taylor series u * (1 - z/3 + z^2/5 - ...) for z = u^2 <= tan^2(pi/8) < 0.172:
  // the terms alternate and fall, so the first one left out
  // (z^22 / 45 < 1e-18) bounds the rest.
  const double z = u * u;
  double p = -1.0 / 43;
  p = 1.0 / 41 + z * p;
  p = -1.0 / 39 + z * p;
  p = 1.0 / 37 + z * p;
  p = -1.0 / 35 + z * p;
  p = 1.0 / 33 + z * p;
  p = -1.0 / 31 + z * p;
  p = 1.0 / 29 + z * p;
  p = -1.0 / 27 + z * p;
  p = 1.0 / 25 + z * p;
  p = -1.0 / 23 + z * p;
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

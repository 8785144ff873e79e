// The one tolerance policy of the geometry utilities (QZUT4, QZUT2 and the
// math functions of QZUT3). Every comparison of a length or an angle in
// those functions goes through the names below; no other epsilon appears in
// their sources.
//
// Lengths. Two points coincide, a point lies on a line or circle, a circle
// touches a line, and a parameter lies inside a range when the difference is
// at most the model's length resolution, the double at byte 8 of the common
// block UNITS (the units value divided by 25400). When no model has set it
// (0, negative or not finite) the absolute epsilon kLengthEpsilon, in model
// units, stands in for it. Functions that only need to avoid a division by a
// vanishing length (normalising a vector, a degenerate axis record) test
// against kLengthEpsilon directly, so that a small but real vector is still
// normalised whatever the resolution.
//
// Angles. Two directions are parallel when the sine of the angle between
// them (the cross product of their unit vectors) is at most kAngleEpsilon
// radians; angles in radians are compared against the same value.
//
// Workload: inline reads of one common-block double per call.
#pragma once

#include <cmath>

#include "qzincl.h"

namespace qz::geom {

// Absolute length epsilon in model units: stands in for the resolution when
// UNITS byte 8 is not set, and guards divisions by vanishing lengths.
inline constexpr double kLengthEpsilon = 1e-9;

// Angular epsilon in radians (also the bound on the cross product of two unit
// vectors below which they count as parallel).
inline constexpr double kAngleEpsilon = 1e-9;

// pi and 2 pi as the stored geometry uses them.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// The length resolution in force: UNITS byte 8 when it is a positive finite
// double, else kLengthEpsilon.
inline double resolution() {
  const double r = UNITS.real(8);
  return (std::isfinite(r) && r > 0.0) ? r : kLengthEpsilon;
}

// True when two lengths (or coordinates) differ by at most the resolution.
inline bool same_length(double a, double b) { return std::fabs(a - b) <= resolution(); }

// True when a length is at most the resolution.
inline bool negligible_length(double d) { return std::fabs(d) <= resolution(); }

// True when two unit directions are parallel or anti-parallel (|cross| <=
// kAngleEpsilon).
inline bool parallel_units(double cross_of_units) { return std::fabs(cross_of_units) <= kAngleEpsilon; }

}  // namespace qz::geom

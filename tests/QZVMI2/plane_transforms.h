// Angles and plane transforms shared by the transform tests. A transform is
// five reals: the new origin (x, y), the direction of the new x axis
// (x, y) and the scale.
#pragma once

namespace qz::test {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

inline constexpr double kIdentity[5] = {0, 0, 1, 0, 1};
inline constexpr double kShift[5] = {10, 5, 1, 0, 1};     // translation by (10, 5)
inline constexpr double kQuarter[5] = {0, 0, 0, 1, 1};    // quarter turn about the origin
inline constexpr double kMirrorY[5] = {0, 0, -1, 0, -1};  // x -> -x

}  // namespace qz::test

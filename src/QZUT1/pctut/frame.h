// Picture-frame geometry shared by the picture-frame services: the frame's
// four corners from its stored payload.
//
// Payload of a picture frame (type 2005): reals 0-1 the origin (centre),
// 2-3 cosine and sine of the rotation, 4-5 the scale values in x and y (to
// be multiplied by the units value, UNITS byte 0), 6-7 the divisors in x
// and y; then 32-bit words 16 (picture size in y) and 17 (size in x).
//
// Workload: one frame per call.
#pragma once

#include <array>

#include "qztypes.h"

namespace qz::pctut {

inline constexpr int kPictureFrameType = 2005;

// Corners (-hx, hy), (-hx, -hy), (hx, -hy), (hx, hy), turned by the frame's
// rotation and moved to its origin, as four x, y pairs.
struct FrameOutline {
  std::array<double, 8> corners{};
  std::array<double, 2> origin{};
  // False when the half sizes cannot be computed (a divisor of 0, a value
  // that is not finite, or an unreadable frame): every corner then lies on
  // the origin.
  bool sound = false;
};

FrameOutline frame_outline(const ElementPointer* frame);

}  // namespace qz::pctut

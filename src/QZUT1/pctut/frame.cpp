// Corners of a picture frame. A frame read from a drawing may carry a zero
// divisor; its half sizes are then undefined and the corners are put on the
// origin instead of dividing by zero.
#include "frame.h"

#include <cmath>
#include <cstdint>

#include "qzincl.h"
#include "qzvmi1.h"

namespace qz::pctut {

FrameOutline frame_outline(const ElementPointer* frame) {
  FrameOutline out;
  double r[8] = {};
  std::int32_t size[2] = {};  // words 16 (y) and 17 (x)
  const bool read = C_mgqry_retrve(frame, 8, 0, r) == 0 && C_mgqry_retrve_l(frame, 2, 16, size) == 0;
  out.origin = {r[0], r[1]};
  const double units = UNITS.real(0);
  const double hx = size[1] * (units * r[4]) * 0.5 / r[6];
  const double hy = size[0] * (units * r[5]) * 0.5 / r[7];
  out.sound = read && r[6] != 0.0 && r[7] != 0.0 && std::isfinite(hx) && std::isfinite(hy) &&
              std::isfinite(r[0]) && std::isfinite(r[1]);
  if (!out.sound) {
    for (int k = 0; k < 4; ++k) {
      out.corners[2 * k] = out.origin[0];
      out.corners[2 * k + 1] = out.origin[1];
    }
    return out;
  }
  const double base[8] = {-hx, hy, -hx, -hy, hx, -hy, hx, hy};
  const double c = r[2], s = r[3];
  for (int k = 0; k < 4; ++k) {
    double x = base[2 * k], y = base[2 * k + 1];
    if (c != 1.0) {
      const double tx = x * c - y * s;
      y = y * c + x * s;
      x = tx;
    }
    out.corners[2 * k] = x + out.origin[0];
    out.corners[2 * k + 1] = y + out.origin[1];
  }
  return out;
}

}  // namespace qz::pctut

// The map between two axis records and the record transforms of composite
// data (see transform.h). Points, directions and vectors go through the
// geometry utilities (C_geom_dtabc, C_geom_dabc, C_geom_dabcs); angles
// through C_func1_atanx.
#include "QZVMI2/internal/transform.h"

#include <algorithm>
#include <cmath>

#include "QZVMI2/internal/geometry.h"
#include "qzut3_math.h"
#include "qzut4.h"

namespace qz::vmi2 {

namespace {

// Reals 2 and 3 are the axis direction and must not both be 0, or there is no angle to take. Real
// 4 is the signed scale, by which transform_of divides.
bool my_axis_ok(const double* r) {
  if (r == nullptr) return false;
  for (int i = 0; i < 5; ++i)
    if (!std::isfinite(r[i])) return false;
  return std::hypot(r[2], r[3]) > 0.0 && r[4] != 0.0;
}

double my_clamp(double v) { return std::clamp(v, -kParameterLimit, kParameterLimit); }

}  // namespace

bool Transform::turns() const { return mirror || std::fabs(change) > kAngleChange; }

// The angle is measured from the old axis and laid off from the new one. In degrees, with axes at
// 30 and 90, 50 becomes 110, or 70 when mirrored.
double Transform::angle(double a) const { return new_angle + (mirror ? -(a - old_angle) : (a - old_angle)); }

// The result keeps both pointers, so the two records must outlive it.
std::optional<Transform> transform_of(const double* from, const double* to) {
  if (!my_axis_ok(from) || !my_axis_ok(to)) return std::nullopt;
  Transform t;
  t.from = from;
  t.to = to;
  t.old_angle = C_func1_atanx(from[3], from[2]);
  t.new_angle = C_func1_atanx(to[3], to[2]);
  t.change = t.new_angle - t.old_angle;
  // Scales 2 and -4 give ratio -2, factor 2 and a mirror. The signed ratio serves positions along
  // a line, the factor lengths such as a radius.
  t.ratio = to[4] / from[4];
  t.factor = std::fabs(t.ratio);
  t.mirror = (from[4] < 0.0) != (to[4] < 0.0);
  return t;
}

void transform_point(const Transform& t, double* p) { C_geom_dtabc(t.from, t.to, p); }

void transform_vector(const Transform& t, double* v) { C_geom_dabcs(t.from, t.to, v); }

// The line is held as its normal, its distance from the origin along that normal, and start and
// end positions along the direction (n[1], -n[0]).
void transform_line(const Transform& t, double* r) {
  double n[2] = {r[0], r[1]};
  double p[2] = {r[2] * n[0], r[2] * n[1]};
  transform_point(t, p);
  if (t.turns()) {
    C_geom_dabc(t.from, t.to, n);
    // A normal this close to an axis is snapped onto it, so that horizontal and vertical lines
    // stay exact after a turn.
    if (std::fabs(n[0]) < kAngleChange) {
      n[0] = 0.0;
      n[1] = n[1] < 0.0 ? -1.0 : 1.0;
    } else if (std::fabs(n[1]) < kAngleChange) {
      n[0] = n[0] < 0.0 ? -1.0 : 1.0;
      n[1] = 0.0;
    } else {
      double u[2] = {0.0, 0.0};
      if (C_geom_v2norm(n, u, nullptr) == 0) n[0] = u[0], n[1] = u[1];
    }
  }
  // The moved point gives the new distance and its own position along the line, which shifts both
  // ends: normal (0, 1) and point (3, 5) give c = 5 and foot = 3.
  const double c = n[0] * p[0] + n[1] * p[1];
  const double foot = n[1] * p[0] - n[0] * p[1];
  double s = my_clamp(r[3] * t.ratio + foot);
  double e = my_clamp(r[4] * t.ratio + foot);
  double a = n[0], b = n[1], cc = c;
  // A negative ratio reverses the ends. Positions 1 and 4 with ratio -2 and foot 3 become 1 and
  // -5; negating all five values keeps the same points and gives -1 and 5, in rising order.
  if (t.mirror && e < s) {
    a = -a, b = -b, cc = -cc, s = -s, e = -e;
  }
  r[0] = a, r[1] = b, r[2] = cc, r[3] = s, r[4] = e;
}

void transform_circle(const Transform& t, double* r) {
  transform_point(t, r);
  r[2] *= t.factor;
  // Centre and radius are already done; without a turn or mirror the arc angles stay valid.
  if (!t.turns()) return;
  double s = 0.0, e = 0.0;
  // Mirroring reverses the sense of the arc, so the old end becomes the new start: with both axes
  // at 0, an arc from 10 to 60 degrees becomes -60 to -10 before normalising.
  if (t.mirror) {
    s = t.angle(r[4]);
    e = t.angle(r[3]);
  } else {
    s = r[3] + t.change;
    e = r[4] + t.change;
  }
  normalise_angle_pair(s, e);
  r[3] = s;
  r[4] = e;
}

}  // namespace qz::vmi2

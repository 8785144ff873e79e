// Axis-system transforms of the geometry library: points and vectors
// between model coordinates and an axis system, and points, directions and
// vectors from one axis system to another.
#include "qz_geom2d.h"
#include "qzut4.h"

using qz::geom::Axis;
using qz::geom::AxisMap;
using qz::geom::load2;
using qz::geom::store2;
using qz::geom::Vec2;

namespace {

// Carries a pair of doubles through axis records, and returns 1 with the output untouched when a
// pointer is null or a record is degenerate. Two entries convert between the model and one system,
// where mode 1 goes to the model and mode 2 to local coordinates. The other three go from one
// system to another and overwrite their argument.
int my_axis_apply(int mode, const double* axis, const double* in, double* out, bool is_point) {
  Axis a;
  if ((mode != 1 && mode != 2) || in == nullptr || out == nullptr || !qz::geom::load_axis(axis, a)) return 1;
  const Vec2 v = load2(in);
  Vec2 r;
  if (is_point)
    r = mode == 1 ? a.to_model(v) : a.to_local(v);
  else
    r = mode == 1 ? a.vec_to_model(v) : a.vec_to_local(v);
  // The input was loaded in full before this store, so in and out may be the same array.
  store2(out, r);
  return 0;
}

}  // namespace

extern "C" int C_geom_t2dpt(int mode, const double* axis, const double* in, double* out) {
  return my_axis_apply(mode, axis, in, out, true);
}

extern "C" int C_geom_t2dvc(int mode, const double* axis, const double* in, double* out) {
  return my_axis_apply(mode, axis, in, out, false);
}

extern "C" int C_geom_dtabc(const double* from, const double* to, double* point) {
  AxisMap m;
  if (point == nullptr || !qz::geom::load_axis_map(from, to, m)) return 1;
  store2(point, m.point(load2(point)));
  return 0;
}

extern "C" int C_geom_dabc(const double* from, const double* to, double* direction) {
  AxisMap m;
  if (direction == nullptr || !qz::geom::load_axis_map(from, to, m)) return 1;
  store2(direction, m.direction(load2(direction)));
  return 0;
}

extern "C" int C_geom_dabcs(const double* from, const double* to, double* vector) {
  AxisMap m;
  if (vector == nullptr || !qz::geom::load_axis_map(from, to, m)) return 1;
  // Scaled but not shifted: length 3 from scale 1 to scale 2 becomes 6, while C_geom_dabc would
  // keep it at 3.
  store2(vector, m.vector(load2(vector)));
  return 0;
}

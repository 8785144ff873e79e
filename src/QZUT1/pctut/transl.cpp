// Carries a picture frame over from one axis system to another: origin,
// rotation and scale values.
//
// The rotation is kept as a unit vector: the axis transform scales vectors
// with the systems, so the carried direction is normalised again (a frame's
// size changes through its scale values alone). The scale values follow the
// ratio of the two systems' scales only when that ratio is a positive
// finite number; a system of scale 0 (a damaged record) leaves them.
#include <cmath>

#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_pctut_transl(const double* from, const double* to, const ElementPointer* frame) {
  if (from == nullptr || to == nullptr) return;
  double r[6] = {};
  if (C_mgqry_retrve(frame, 6, 0, r) != 0) return;

  double local[2] = {};
  double carried[2] = {r[0], r[1]};
  if (C_geom_t2dpt(2, from, r, local) == 0 && C_geom_t2dpt(1, to, local, carried) == 0) {
    r[0] = carried[0];
    r[1] = carried[1];
  }
  double dir[2] = {r[2], r[3]};
  if (C_geom_t2dvc(2, from, r + 2, local) == 0 && C_geom_t2dvc(1, to, local, dir) == 0) {
    double unit[2] = {};
    double length = 0.0;
    if (C_geom_v2norm(dir, unit, &length) == 0) {
      r[2] = unit[0];
      r[3] = unit[1];
    }
  }
  const double k = to[4] / from[4];
  if (std::isfinite(k) && k > 0.0) {
    r[4] *= k;
    r[5] *= k;
  }
  C_mgrpl_replce(frame, 6, 0, r);
}

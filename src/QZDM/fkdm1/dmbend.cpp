// Bent radius dimension line: the dimension line of a bent radius dimension
// is cut back to a third of the way from the foot of P1 to the arrow end,
// and a jog of two straight segments joins P1 to the cut.
//
// Workload: one call per bent radius dimension made, previewed or rebuilt.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/model_word.h"
#include "qzdm.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

double angle_of(const double* v) { return C_func1_atanx(v[1], v[0]); }

// The difference of two angles brought into (-pi, pi]: directions just
// either side of -x (one angle near pi, the other near -pi) differ little.
double turn_between(double a, double b) {
  double d = std::remainder(a - b, 2.0 * std::numbers::pi);
  if (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return d;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmbend(int mode, const double* pts, ElementPointer* dimline, ElementPointer* segs) {
  if (pts == nullptr || dimline == nullptr || segs == nullptr) return 1;
  const double* p1 = pts;
  const double* p2 = pts + 2;
  double s[2] = {}, e[2] = {};
  C_fkdm1_dmendp(dimline, s, e);
  if (std::hypot(p1[0] - e[0], p1[1] - e[1]) > std::hypot(p2[0] - e[0], p2[1] - e[1])) return 1;

  double rec[5] = {};
  if (C_mgqry_retrve(dimline, 5, 0, rec) != 0) return 1;
  const double se[2] = {e[0] - s[0], e[1] - s[1]};
  const double alpha = angle_of(se);
  double f[2] = {};
  C_intsc_ptxln(p1, rec, f);
  const double fe[2] = {e[0] - f[0], e[1] - f[1]};
  if (std::fabs(turn_between(alpha, angle_of(fe))) >= 1.0) return 1;
  const double g[2] = {f[0] + fe[0] / 3.0, f[1] + fe[1] / 3.0};
  const double ge[2] = {e[0] - g[0], e[1] - g[1]};
  if (std::fabs(turn_between(alpha, angle_of(ge))) >= 1.0 || C_fkdm1_dmclsp(g, e) == 0) return 1;

  const double gp[2] = {g[0] - p1[0], g[1] - p1[1]};
  const double delta = angle_of(gp);
  const double cd = std::cos(delta), sd = std::sin(delta), ca = std::cos(alpha), sa = std::sin(alpha);
  const double c1a[2] = {p1[0] + cd, p1[1] + sd}, c1b[2] = {p1[0] + ca, p1[1] + sa};
  const double c2a[2] = {g[0] - cd, g[1] - sd}, c2b[2] = {g[0] + ca, g[1] + sa};
  double c1[2] = {}, c2[2] = {};
  C_intsc_ptxpt(c1a, c1b, c1);
  C_intsc_ptxpt(c2a, c2b, c2);
  double l1[5] = {}, l2[5] = {};
  int st = 0;
  C_geom_ptlpt(p1, c1, l1, &st);
  if (st != 0) return st;
  C_geom_ptlpt(g, c2, l2, &st);
  if (st != 0) return st;
  double x[2] = {};
  C_intsc_lnxln(l1, l2, x, &st);
  if (st != 0) return st;

  double jog1[5] = {}, jog2[5] = {};
  C_geom_ptlpt(p1, x, jog1, &st);
  if (st != 0) return st;
  C_geom_ptlpt(x, g, jog2, &st);
  if (st != 0) return st;

  if (mode == 1) {
    const std::int32_t header1[QZ_HEADER_VALUES] = {2, 12, 1, 1, 0, 0, 0, 0};
    const std::int32_t header2[QZ_HEADER_VALUES] = {2, 13, 1, 1, 0, 0, 0, 0};
    C_mgcrt_stoelm(header1, 5, jog1, qz::vmi::Word{}, &segs[0], &st);
    if (st != 0) {
      segs[0].index = 0;
      return st;
    }
    C_mgcrt_stoelm(header2, 5, jog2, qz::vmi::Word{}, &segs[1], &st);
    if (st != 0) {
      segs[1].index = 0;
      return st;
    }
  } else {
    C_mgrpl_replce(&segs[0], 5, 0, jog1);
    C_mgrpl_replce(&segs[1], 5, 0, jog2);
  }

  double rest[5] = {};
  C_geom_ptlpt(g, e, rest, &st);
  if (st == 0) C_mgrpl_replce(dimline, 5, 0, rest);
  return 0;
}

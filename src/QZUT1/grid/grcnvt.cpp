// Conversion between a point and signed numbers of grid steps from the
// grid origin, in the coordinates of the view's axis system. Pitches repeat:
// after the last pitch of an axis the first follows again.
//
// Point to steps (modes 1 and 3) remembers, per axis and for the whole run,
// the rounding flag, the subdivision count and the subdivision size of the
// last point converted; steps to point (modes 2 and 4) uses them.
//
// Pitch lists that cannot be walked (no pitch, more than 20, a pitch that is
// not positive and finite) are refused: a point gets the step counts
// +-100000000, which callers treat as "too far to snap", and steps leave the
// point as it is. The walks therefore never divide by an empty period or
// loop on a zero pitch.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "grid_record.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

namespace g = qz::grid;

// What the last point-to-steps conversion left for one axis.
struct AxisMemory {
  int rounded = 0;      // 1 when the step count was rounded up
  std::int64_t m = 0;   // subdivision count (signed like the steps)
  double s = 0.0;       // subdivision size
};
AxisMemory g_memory[2];

// The axis record of the view; in an overlay member, that of the active
// member's model.
void my_axis(double* axis) {
  int number = 0;
  const int current = MD.current();
  if (C_mltmi_miqatr(current, 2) > 0) {
    int member = 0;
    C_ovut2_getact(&member);
    C_mltmi_micrnt(FKOVY2.word(static_cast<std::size_t>(7 + member)));
    C_meqry_getax(&number, axis);
    C_mltmi_micrnt(current);
  } else {
    C_meqry_getax(&number, axis);
  }
}

double my_sum(const double* p, int c) {
  double t = 0.0;
  for (int i = 0; i < c; ++i) t += p[i];
  return t;
}

std::int32_t my_to_steps(double v, double o, const double* p, int c, int k, AxisMemory& mem) {
  const double T = my_sum(p, c);
  double d = std::fabs(v - o);
  const double q = d / T;
  if (!(q <= static_cast<double>(g::kFarSteps))) {
    mem = {};
    return o > v ? -g::kFarSteps : g::kFarSteps;
  }
  const std::int64_t n = static_cast<std::int64_t>(q);
  std::int64_t steps = c * n;
  d -= T * static_cast<double>(n);
  const bool up = v > o;
  int i = up ? 0 : c - 1;
  // At most one period is left after the whole periods; the bound guards
  // against rounding that leaves d a hair above T.
  for (int walked = 0; walked < 2 * c && d >= p[i]; ++walked) {
    ++steps;
    d -= p[i];
    i = up ? (i + 1) % c : (i + c - 1) % c;
  }
  const double P = p[i];
  if (2 * d > P) {
    ++steps;
    mem.rounded = 1;
  } else {
    mem.rounded = 0;
  }
  mem.s = P / k;
  std::int64_t m = static_cast<std::int64_t>(d / mem.s);
  d -= static_cast<double>(m) * mem.s;
  if (2 * d > mem.s) ++m;
  if (o > v) {
    steps = -steps;
    m = -m;
  }
  mem.m = m;
  return static_cast<std::int32_t>(steps);
}

double my_to_value(std::int32_t S, double o, const double* p, int c, const AxisMemory& mem) {
  const double T = my_sum(p, c);
  std::int64_t M = std::llabs(static_cast<long long>(S));
  if (mem.rounded != 0) --M;
  if (M < 0) M = 0;
  const std::int64_t n = M / c, r = M % c;
  double value = T * static_cast<double>(n);
  const bool up = S > 0;
  int i = up ? 0 : c - 1;
  for (std::int64_t j = 0; j < r; ++j) {
    value += p[i];
    i = up ? (i + 1) % c : (i + c - 1) % c;
  }
  value += std::fabs(static_cast<double>(mem.m) * mem.s);
  if (S < 0 || (S == 0 && mem.m < 0)) value = -value;
  return o + value;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_grid_grcnvt(int mode, double* point, int32_t* steps, const double* origin,
                                      const double* xpitch, const double* ypitch, int nx, int ny) {
  if (point == nullptr || steps == nullptr || origin == nullptr || mode < 1 || mode > 4) return;
  const bool usable = g::pitches_usable(xpitch, nx) && g::pitches_usable(ypitch, ny);
  if (mode == 1 || mode == 3) {
    if (!usable) {
      steps[0] = steps[1] = g::kFarSteps;
      g_memory[0] = g_memory[1] = {};
      return;
    }
    int k = mode == 3 ? 1 : PTCOM.word(28);
    if (k < 1) k = 1;
    double axis[5] = {0, 0, 1, 0, 1};
    my_axis(axis);
    double local[2] = {point[0], point[1]};
    C_geom_t2dpt(2, axis, point, local);
    steps[0] = my_to_steps(local[0], origin[0], xpitch, nx, k, g_memory[0]);
    steps[1] = my_to_steps(local[1], origin[1], ypitch, ny, k, g_memory[1]);
    return;
  }
  if (!usable) return;
  double axis[5] = {0, 0, 1, 0, 1};
  my_axis(axis);
  double local[2] = {my_to_value(steps[0], origin[0], xpitch, nx, g_memory[0]),
                     my_to_value(steps[1], origin[1], ypitch, ny, g_memory[1])};
  C_geom_t2dpt(1, axis, local, point);
}

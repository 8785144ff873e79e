// Extension arcs of radius and diameter dimensions whose dimension line
// ends off the measured arc: an arc of the measured circle from the defining
// point to the dimension line's end and on by the overshoot, with the
// witness mark at the defining point.
//
// Workload: one or two arcs per radius or diameter dimension built.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kNearZero = 0.0001;

double normalised(double a) {
  if (std::fabs(a) < kNearZero) return 0.0;
  return a < 0.0 ? a + qz::dm::kTwoPi : a;
}

double angle_at(const double* centre, const double* p) { return C_func1_atanx(p[1] - centre[1], p[0] - centre[0]); }

}  // namespace

// Settles the angle range of one extension arc. In: *start the angle of the
// defining point, *end that of the dimension-line end point (end_point),
// direction the angle from end_point to the centre; header the existing
// arc's header values (a rebuild, mode other than 1). Out: the range in
// counter-clockwise order, the end-point side lengthened by the overshoot,
// and the marks of the arc's start and end: the witness mark at the
// defining point's end (DMDTA word 2 in a creation, the existing non-zero
// mark in a rebuild), none at the other.
extern "C" void C_xxyyzz(int mode, const int* header, double* start, double* end, double direction,
                         const double* centre, const double* end_point, int* mark1, int* mark2) {
  double s = normalised(*start), e = normalised(*end);
  bool line_end_last = true;  // the dimension-line end is the arc's end
  if (s > e) {
    std::swap(s, e);
    line_end_last = false;
  }
  if (e - s > std::numbers::pi) {
    std::swap(s, e);
    line_end_last = !line_end_last;
  }
  const double over = qz::dm::setting::overshoot();
  const double turn = direction + (line_end_last ? -0.5 : 0.5) * std::numbers::pi;
  const double moved[2] = {end_point[0] + over * std::cos(turn), end_point[1] + over * std::sin(turn)};
  const double a = normalised(angle_at(centre, moved));
  (line_end_last ? e : s) = a;
  if (e < s) e += qz::dm::kTwoPi;
  *start = s;
  *end = e;
  int mark = DMDTA.word(qz::dm::dta::kWitnessEndMark);
  if (mode != 1 && header != nullptr) mark = header[6] != 0 ? header[6] : header[7];
  *mark1 = line_end_last ? mark : 0;
  *mark2 = line_end_last ? 0 : mark;
}

QZ_EXTERN_C QZ_API void C_fkdm2_makxtc(int mode, int subtype, const double* def, const double* ends,
                                       ElementPointer* slots, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 0;
  if (subtype != 13 && subtype != 15 && subtype != 16) {
    st = 9;
    return;
  }
  const double* centre = def + 5;
  // (defining point, dimension-line end) of each arc.
  const double* pairs[2][2] = {{def + 3, ends + 2}, {nullptr, nullptr}};
  int arcs = 1;
  if (subtype == 16) {
    arcs = 2;
    int which = 1;
    C_geom_nearpt(def + 3, def + 8, ends, &which);
    const double* first_end = which == 1 ? ends : ends + 2;
    const double* second_end = which == 1 ? ends + 2 : ends;
    pairs[0][0] = def + 3;
    pairs[0][1] = first_end;
    pairs[1][0] = def + 8;
    pairs[1][1] = second_end;
  }
  for (int i = 0; i < arcs; ++i) {
    const double* point = pairs[i][0];
    const double* end_point = pairs[i][1];
    ElementPointer* slot = &slots[i];
    const double direction = C_func1_atanx(centre[1] - end_point[1], centre[0] - end_point[0]);
    double s = angle_at(centre, point), e = angle_at(centre, end_point);
    std::int32_t header[QZ_HEADER_VALUES] = {3, 2 + i, 1, 1, 0, 0, 0, 0};
    if (mode != 1) {
      int n = 0;
      C_mgqry_retrvh(slot, header, &n);
    }
    int mark1 = 0, mark2 = 0;
    C_xxyyzz(mode, header, &s, &e, direction, centre, end_point, &mark1, &mark2);
    header[6] = mark1;
    header[7] = mark2;
    if (mode == 1) {
      const double arc[5] = {centre[0], centre[1], def[7], s, e};
      C_mgcrt_stoelm(header, 5, arc, qz::vmi::Word{}, slot, &st);
      if (st != 0) {
        slot->index = 0;
        return;
      }
    } else {
      C_mgrpl_replch(slot, header);
      const double range[2] = {s, e};
      C_mgrpl_replce(slot, 2, 3, range);
    }
  }
}

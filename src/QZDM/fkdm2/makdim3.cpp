// Builder of point-to-point (subtype 4), angle (7, 8) and chamfer (11)
// dimensions; the chamfer variant 27 goes to its own builder
// (makdim_mkcham.cpp). An angle dimension's line is an arc about the
// vertex through the location, with a witness line from each defining point
// to the arc end on its side.
//
// Workload: one call per such dimension made, previewed or rebuilt; a few
// elements each.
#include <cmath>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/clearance.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

bool angle_subtype(int subtype) { return subtype == 7 || subtype == 8; }

// The distance of two points.
double point_distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double angle_of(const double* from, const double* to) { return C_func1_atanx(to[1] - from[1], to[0] - from[0]); }

// An arc of R from a1 that is not longer than the resolution along the
// circle (or runs backwards) becomes a full turn more.
void settle_end(double a1, double& a2, double r) {
  if (a2 <= a1 || (a2 - a1) * r <= UNITS.real(8)) a2 += kTwoPi;
}

// What a build knows beyond the frame.
struct Context {
  int recorded = 0;          // the rebuilt set's recorded type code
  int dimension_type = 0;    // the current dimension type
};

// True when both witness slots hold live lines.
bool both_witnesses() {
  return live(slot(kSlotWitness1)) && live(slot(kSlotWitness2)) && slot(kSlotWitness1).index != 0 &&
         slot(kSlotWitness2).index != 0;
}

// The arc ends of subtype 8 in a rebuild follow the defining points when
// the two witness lines meet at the centre (or, parallel, both pass it).
bool witnesses_meet_at(const double* centre) {
  double w1[5] = {}, w2[5] = {};
  if (!read_slot(kSlotWitness1, w1) || !read_slot(kSlotWitness2, w2)) return false;
  const double r = UNITS.real(8);
  double x[2] = {};
  int st = 1;
  C_intsc_lnxln(w1, w2, x, &st);
  if (st == 0) return point_distance(x[0], x[1], centre[0], centre[1]) <= r;
  return std::fabs(w1[0] * centre[0] + w1[1] * centre[1] - w1[2]) <= r &&
         std::fabs(w2[0] * centre[0] + w2[1] * centre[1] - w2[2]) <= r;
}

// The angle of the end of an arc-length arc that belongs to a defining
// point: where the line through the point parallel to v meets the circle,
// nearest the reference.
bool arc_end_angle(const double* centre, double r, const double* point, const double* v, const double* reference,
                   double& angle) {
  const double through[2] = {point[0] + v[0], point[1] + v[1]};
  double line[5] = {};
  int st = 1;
  C_geom_ptlpt(point, through, line, &st);
  if (st != 0) return false;
  const double circle[5] = {centre[0], centre[1], r, 0.0, kTwoPi};
  double x[2] = {};
  C_intsc_lnxcr(line, circle, reference, x, &st);
  if (st != 0) return false;
  angle = angle_of(centre, x);
  return true;
}

// Subtypes 7 and 8: the arc, its witness lines and the text place.
void angular(BuildFrame& f, double* def, Point& text_point, Point& text_vector) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const double* centre = f.subtype == 7 ? def + 9 : def + 7;
  const double* p1 = def + 3;
  const double* p2 = def + 5;
  const double r = point_distance(centre[0], centre[1], def[0], def[1]);
  if (!(r > 0.0)) {
    st = 1;
    return;
  }
  const bool witnesses_kept = f.creation || f.type == 3015 || both_witnesses();
  double a1 = 0.0, a2 = 0.0;
  if (f.subtype == 7) {
    if (f.creation || (f.type == 3016 && !both_witnesses())) {
      a1 = def[7];
      a2 = def[8];
    } else {
      double w[5] = {}, ends[4] = {};
      if (!read_slot(kSlotWitness1, w)) {
        st = 1;
        return;
      }
      const ElementPointer w1 = slot(kSlotWitness1);
      C_fkdm1_dmendp(&w1, ends, ends + 2);
      const double circle[5] = {centre[0], centre[1], r, 0.0, kTwoPi};
      double x[2] = {};
      C_intsc_lnxcr(w, circle, ends + 2, x, &st);
      if (st != 0) return;
      a1 = angle_of(centre, x);
      a2 = a1 + std::fabs(def[2]) / kDegreesPerRadian;
      settle_end(a1, a2, r);
    }
  } else {
    const bool direct = f.mode == 9 || (f.creation && DMDTA.word(dta::kAngleCurveSwitch) != 0) ||
                        (!f.creation && witnesses_meet_at(centre));
    if (direct) {
      a1 = angle_of(centre, p1);
      a2 = angle_of(centre, p2);
    } else {
      double mid[2] = {};
      C_intsc_ptxpt(p1, p2, mid);
      double v[2] = {mid[0] - centre[0], mid[1] - centre[1]};
      bool turned = false;
      if (point_distance(mid[0], mid[1], centre[0], centre[1]) <= UNITS.real(8)) {
        v[0] = -(p2[1] - p1[1]);
        v[1] = p2[0] - p1[0];
        turned = true;
      }
      const double back1[2] = {p1[0] - v[0], p1[1] - v[1]};
      const double back2[2] = {p2[0] - v[0], p2[1] - v[1]};
      if (!arc_end_angle(centre, r, p1, v, turned ? back1 : p1, a1) ||
          !arc_end_angle(centre, r, p2, v, turned ? back2 : p2, a2)) {
        st = 1;
        return;
      }
    }
    settle_end(a1, a2, r);
  }

  const double arc[5] = {centre[0], centre[1], r, a1, a2};
  st = slot_member(mode, 1, f.subtype, arc, kSlotLine);
  if (st != 0) return;
  const ElementPointer line = slot(kSlotLine);

  if (witnesses_kept) {
    double ends[4] = {};
    C_fkdm1_dmendp(&line, ends, ends + 2);
    WitnessAlignment alignment;
    const double* points[2] = {p1, p2};
    for (int i = 0; i < 2; ++i) {
      const double* p = points[i];
      double away[2] = {p[0] - centre[0], p[1] - centre[1]};
      const double length = std::hypot(away[0], away[1]);
      if (length > 0.0) {
        away[0] /= length;
        away[1] /= length;
      }
      st = witness(mode, 2 + i, p, ends + 2 * i, away, i == 0 ? kSlotWitness1 : kSlotWitness2, &alignment, i + 1);
      if (st != 0) return;
    }
  }
  const double middle = 0.5 * (a1 + a2);
  text_point = {centre[0] + r * std::cos(middle), centre[1] + r * std::sin(middle)};
  text_vector = {std::cos(middle), std::sin(middle)};
}

// Subtype 11: the dimension line between the start point and the line
// through the location (normal u), or the other way round.
void chamfer(BuildFrame& f, const double* def, Point& text_point, Point& text_vector) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const double* start = def + 3;
  const double* u = def + 5;
  const bool style = DMDTA.word(dta::kTypeStyle) == 1;
  double pts[4] = {};
  if (f.mode == 2 || style) {
    const double through_location[5] = {u[0], u[1], u[0] * def[0] + u[1] * def[1], 0.0, 0.0};
    const Point foot = foot_on(through_location, start);
    pts[0] = foot[0];
    pts[1] = foot[1];
    pts[2] = def[0];
    pts[3] = def[1];
    text_point = {def[0], def[1]};
  } else {
    const double through_start[5] = {u[0], u[1], u[0] * start[0] + u[1] * start[1], 0.0, 0.0};
    const Point foot = foot_on(through_start, def);
    pts[0] = start[0];
    pts[1] = start[1];
    pts[2] = foot[0];
    pts[3] = foot[1];
    text_point = foot;
  }
  st = slot_member(mode, 1, 11, pts, kSlotLine);
  if (st != 0) return;
  const ElementPointer line = slot(kSlotLine);
  if (style) {
    text_vector = {0.0, 1.0};
  } else {
    double n[2] = {};
    C_fkdm2_dmrtrv(&line, 2, n);
    text_vector = {n[0], n[1]};
  }
}

void further(BuildFrame& f, double* def, const Context& c) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  Point text_point{}, text_vector{0.0, 1.0};
  double second_geometry[5] = {};
  if (f.subtype == 4) {
    const double pts[4] = {def[3], def[4], def[5], def[6]};
    st = slot_member(mode, 1, 4, pts, kSlotLine);
    if (st != 0) return;
    const ElementPointer line = slot(kSlotLine);
    C_intsc_ptxpt(def + 3, def + 5, text_point.data());
    double n[2] = {};
    C_fkdm2_dmrtrv(&line, 2, n);
    text_vector = {n[0], n[1]};
    for (int i = 0; i < 4; ++i) second_geometry[i] = pts[i];
  } else if (angle_subtype(f.subtype)) {
    angular(f, def, text_point, text_vector);
    if (st != 0) return;
    read_slot(kSlotLine, second_geometry);
  } else {
    chamfer(f, def, text_point, text_vector);
    if (st != 0) return;
  }

  const bool fifth_type = f.creation ? c.dimension_type == 5 : c.recorded == 3021;
  const bool second = (f.type == 3016 && (f.subtype == 4 || angle_subtype(f.subtype))) ||
                      (f.type == 3015 && angle_subtype(f.subtype) && fifth_type);
  if (second) {
    st = slot_member(mode, 6, f.subtype, second_geometry, kSlotExtension);
    if (st != 0) return;
  }

  st = text_member(mode, f.type, f.subtype, text_point.data(), def[2], text_vector.data());
  if (st != 0) return;

  if (f.subtype == 11) {
    const bool grows = f.creation ? DMDTA.word(dta::kTypeStyle) == 0 : (c.recorded != 3016 && c.recorded != 3020);
    if (grows) {
      const double height = static_cast<double>(text_parameters().reals[0]);
      lengthen_end(kSlotLine, setting::text_size(setting::kExtensionGapByte) * height + text_half_width());
    }
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdim3(int mode, int gt, int subtype, double* def, ElementPointer* set,
                                        int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (subtype == 27) {
    C_fkdm2_makdim_mkcham(mode, subtype, def, set, status);
    return;
  }
  (void)gt;
  if (def == nullptr || set == nullptr || (subtype != 4 && subtype != 7 && subtype != 8 && subtype != 11)) {
    // No builder of this library makes the subtype.
    st = 9;
    if (DMDTA.word(dta::kRubberBandWait) != 1) DLM_msg_pcmsg(99);
    return;
  }
  Context c;
  c.dimension_type = C_utdim_gtdimtyp();
  if (mode != 1) c.recorded = C_utdim_gt5dimgt(set);
  BuilderRules rules;
  rules.keeps_extension_in_mode_9 = angle_subtype(subtype) && c.recorded == 3021;
  run_builder(
      mode, subtype, &def[2], set, &st, rules, [def, c](BuildFrame& f) { further(f, def, c); },
      [c](const BuildFrame& f) {
        if (f.mode != 1 && f.mode != 9) return false;
        const bool fifth_type = f.creation ? c.dimension_type == 5 : c.recorded == 3021;
        return DMDTA.word(dta::kTypeStyle) == 1 || (f.type == 3015 && angle_subtype(f.subtype) && fifth_type);
      });
}

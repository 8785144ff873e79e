// Radius and diameter dimension builder (subtypes 5, 6, 13, 14, 15, 16, 25,
// 26): a dimension line from the centre towards the location (both ways for
// diameters), bent into a jog (14), shortened to a second circle point (13)
// or carried on an extension arc off the measured arc (13, 15, 16); or a
// dimension line from a point along a direction with a shoulder to the text
// (25, 26). Mode 11 creates with the dimension line hidden.
//
// Workload: one call per radius or diameter dimension made, previewed or
// rebuilt; a few elements each.
#include <cmath>
#include <cstdint>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// The text of a type-3015 radius (diameter) dimension of dimension type 3
// must fit the radius (diameter): status 10, shown without a message.
constexpr int kTextTooWide = 10;

bool shoulder_form(int subtype) { return subtype == 25 || subtype == 26; }

// Subtypes 25 and 26: the dimension line from P along D to Q at the
// location's height, then the shoulder from Q to the location.
void shouldered(BuildFrame& f, double* def, Point& text_vector) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const double* p = def + 3;
  const double through[2] = {p[0] + def[5], p[1] + def[6]};
  LineRec l{};
  C_geom_ptlpt(p, through, l.data(), &st);
  if (st != 0) return;
  const double r = UNITS.real(8);
  Point q{};
  if (std::fabs(l[0]) <= 0.0001) {
    // Along x: the location is kept on the line and clear of its start.
    def[1] = p[1];
    if (p[0] > def[0]) {
      if (def[0] >= p[0] - 2.0 * r) def[0] = p[0] - 4.0 * r;
    } else if (def[0] <= p[0] + 2.0 * r) {
      def[0] = p[0] + 4.0 * r;
    }
    q = {def[0], def[1]};
  } else {
    const double horizontal[5] = {0.0, 1.0, def[1], 0.0, 0.0};
    C_intsc_lnxln(l.data(), horizontal, q.data(), &st);
    if (st != 0) return;
  }
  const double pts[4] = {p[0], p[1], q[0], q[1]};
  st = slot_member(mode, 1, f.subtype, pts, kSlotLine);
  if (st != 0) return;
  // The shoulder lies on the horizontal line through Q and the location,
  // running from Q to the location (on along the dimension line's way when
  // the two coincide), so that its end can grow past the text.
  const double way = def[0] != q[0] ? def[0] - q[0] : q[0] - p[0];
  const double s = way < 0.0 ? -1.0 : 1.0;
  const double shoulder[5] = {0.0, s, s * def[1], s * q[0], s * def[0]};
  st = plain_line(f.creation, shoulder, kSlotWitness1);
  text_vector = {0.0, 1.0};
}

// The other subtypes: the dimension line through the centre and the circle
// point towards the location, then the bend, the shortening or the
// extension arcs.
void radial(BuildFrame& f, double* def, Point& text_vector, Point& text_point) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const int sub = f.subtype;
  const double* centre = def + 5;
  const double radius = def[7];
  double old_line[5] = {};
  const bool restore = !f.creation && sub == 14 && read_slot(kSlotLine, old_line);

  const bool keep_line = f.mode == 3 && (sub == 5 || sub == 15);
  if (!keep_line) {
    const double a = C_func1_atanx(def[1] - centre[1], def[0] - centre[0]);
    const double pts[4] = {centre[0], centre[1], centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a)};
    st = slot_member(mode, 1, sub, pts, kSlotLine);
    if (st != 0) return;
    ElementPointer line = slot(kSlotLine);
    if (f.mode == 11) C_mgrpl_sethidb(1, &line);
    double range[2] = {};
    C_mgqry_retrve(&line, 2, 3, range);
    if (sub == 6 || sub == 16) range[0] -= radius;
    range[1] = range[0] + (sub == 6 || sub == 16 ? 2.0 : 1.0) * radius;
    C_mgrpl_replce(&line, 2, 3, range);

    if (sub == 14) {
      ElementPointer segs[2] = {slot(kSlotWitness1), slot(kSlotWitness2)};
      const int bent = C_fkdm1_dmbend(mode, def + 3, &line, segs);
      if (segs[0].index != 0) set_slot(kSlotWitness1, segs[0]);
      if (segs[1].index != 0) set_slot(kSlotWitness2, segs[1]);
      if (bent != 0) {
        // A creation's clean-up erases the dimension line with the rest; a
        // rebuild gets its old line back.
        if (restore) C_mgrpl_replce(&line, 5, 0, old_line);
        st = bent;
        return;
      }
    }
  }

  double rec[5] = {};
  if (!read_slot(kSlotLine, rec)) {
    st = 1;
    return;
  }
  text_vector = sub == 13 ? Point{rec[1], -rec[0]} : Point{rec[0], rec[1]};
  if (keep_line) {
    text_point = {def[0], def[1]};
  } else {
    const Point a = point_at(rec, rec[3]), b = point_at(rec, rec[4]);
    C_intsc_ptxpt(a.data(), b.data(), text_point.data());
  }

  if (sub == 13) {
    // Shortened to the foot of the second circle point.
    const Point foot = foot_on(rec, def + 8);
    def[8] = foot[0];
    def[9] = foot[1];
    const Point end = point_at(rec, rec[4]);
    double shorter[5] = {};
    C_geom_ptlpt(foot.data(), end.data(), shorter, &st);
    if (st != 0) return;
    const ElementPointer line = slot(kSlotLine);
    C_mgrpl_replce(&line, 5, 0, shorter);
  }
  if (sub == 13 || sub == 15 || sub == 16) {
    const ElementPointer line = slot(kSlotLine);
    double ends[4] = {};
    C_fkdm1_dmendp(&line, ends, ends + 2);
    ElementPointer arcs[2] = {slot(kSlotWitness1), slot(kSlotWitness2)};
    C_fkdm2_makxtc(mode, sub, def, ends, arcs, &st);
    if (arcs[0].index != 0) set_slot(kSlotWitness1, arcs[0]);
    if (sub == 16 && arcs[1].index != 0) set_slot(kSlotWitness2, arcs[1]);
  }
}

// Status 10 when the text is wider than the radius (5) or diameter (6).
int text_fits(const BuildFrame& f, const double* def) {
  if (f.type != 3015 || C_utdim_gtdimtyp() != 3 || (f.subtype != 5 && f.subtype != 6)) return 0;
  const ElementPointer text = slot(kSlotText);
  TextParameters p{};
  int kind[2] = {0, 0};
  int st = 1;
  if (C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &st) != 0) return 0;
  const double width = 2.0 * text_half_width() + static_cast<double>(p.reals[1]);
  const double room = f.subtype == 6 ? 2.0 * def[7] : def[7];
  return width > room ? kTextTooWide : 0;
}

void radius(BuildFrame& f, double* def) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  Point text_vector{0.0, 1.0};
  Point text_point{def[0], def[1]};
  if (shoulder_form(f.subtype)) {
    shouldered(f, def, text_vector);
    if (f.mode == 11 && st == 0) {
      const ElementPointer line = slot(kSlotLine);
      C_mgrpl_sethidb(1, &line);
    }
  } else {
    radial(f, def, text_vector, text_point);
  }
  if (st != 0) return;

  if (f.type == 3016 && (f.subtype == 5 || f.subtype == 6)) {
    double rec[5] = {};
    if (!read_slot(kSlotLine, rec)) {
      st = 1;
      return;
    }
    const Point a = point_at(rec, rec[3]), b = point_at(rec, rec[4]);
    const double pts[4] = {a[0], a[1], b[0], b[1]};
    st = slot_member(mode, 6, f.subtype, pts, kSlotExtension);
    if (st != 0) return;
  }

  // A mode-11 creation makes the text as mode 1 does, so that its set is
  // complete.
  const int text_mode = f.creation ? 1 : f.mode;
  if (text_mode == 1 || text_mode == 9) {
    st = text_member(text_mode, f.type, f.subtype, text_point.data(), def[2], text_vector.data());
    if (st != 0) return;
    if (f.subtype == 13) {
      const ElementPointer line = slot(kSlotLine), arc = slot(kSlotWitness1), text = slot(kSlotText);
      C_fkdm2_rddpos(text_mode, &line, &arc, &text);
    }
    st = text_fits(f, def);
    if (st != 0) return;
  }
  if (f.type == 3015 && shoulder_form(f.subtype)) lengthen_end(kSlotWitness1, text_half_width());
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdim2(int mode, int gt, int subtype, double* def, ElementPointer* set,
                                        int* status) {
  (void)gt;
  BuilderRules rules;
  rules.creates_in_mode_11 = true;
  rules.quiet_status = kTextTooWide;
  const int dimension_type = C_utdim_gtdimtyp();
  run_definition_builder(
      mode, subtype, def, set, status, rules, [def](BuildFrame& f) { radius(f, def); },
      [dimension_type](const BuildFrame& f) {
        if (f.mode != 1 && f.mode != 9) return false;
        if (f.type != 3016 && !(dimension_type == 5 && shoulder_form(f.subtype))) return false;
        C_fkdm2_dmprim(f.set);
        return true;
      });
}

// Move edit of a dimension: the user picks another dimension and the
// dimension in hand is lined up with it: rebuilt with its dimension line on
// the other's dimension line (the same line, or the same arc for angles of
// one centre) and moved there; a witness line that would lie on one of the
// other dimension is hidden. Datum, radius and diameter forms are only
// moved to the picked position.
//
// Workload: one pass per use of the edit; a few waits, one rebuild and one
// move of one dimension.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kDefinitionDoubles = 11;
using Definition = std::array<double, kDefinitionDoubles>;

// Subtypes that are only moved to the picked position, not rebuilt.
bool only_moved(int subtype) {
  switch (subtype) {
    case 9: case 10: case 13: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 26:
      return true;
    default:
      return false;
  }
}

bool same(const ElementPointer& a, const ElementPointer& b) { return a.model == b.model && a.index == b.index; }

std::array<double, 5> reals_of(const ElementPointer& e) {
  std::array<double, 5> r{};
  C_mgqry_retrve(&e, 5, 0, r.data());
  return r;
}

std::array<double, 2> text_location_of(const ElementPointer& text) {
  std::array<double, 2> at{0.0, 0.0};
  if (text.index == 0 || !live(text)) return at;
  int kind[2] = {0, 0}, status = 1;
  C_cptxt_brktxt(1, &text, kind, at.data(), nullptr, nullptr, nullptr, &status);
  return at;
}

// Direction (end - start) of a line element, (0, 0) when it has no ends.
std::array<double, 2> direction_of(const ElementPointer& e) {
  double p1[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
  if (e.index != 0 && live(e)) C_fkdm1_dmendp(&e, p1, p2);
  return {p2[0] - p1[0], p2[1] - p1[1]};
}

// Waits for the pick of another dimension. True with the picked set and
// position; false with the event that ended the wait.
bool pick_other(const ElementPointer& dim, ElementPointer& other, double* position, int& event) {
  for (;;) {
    event = 0;
    C_fkdm1_dmatn(9, &event);
    if (event != kPick) return false;
    ElementPointer second{};
    int typepair[2] = {0, 0}, pick_class = 0;
    other = ElementPointer{};
    C_fkdm2_seldet(&other, typepair, &second, &pick_class, position);
    const int type = other.index != 0 ? C_mgqry_getgt(&other) : 0;
    if ((type == 3015 || type == 3016) && !same(other, dim)) return true;
  }
}

// The first defining point of a dimension as its line carries it: the first
// end of its dimension line (slot 0, loaded), where the measured geometry
// begins on the line (a radius: its centre). The records' own pairs do not
// all hold points on the line (a curve dimension's range, a witness point),
// and a place measured from them would take the line off the picked one.
std::array<double, 2> first_defining_point() {
  double p1[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
  const ElementPointer line = slot(kSlotLine);
  if (line.index != 0 && live(line)) C_fkdm1_dmendp(&line, p1, p2);
  return {p1[0], p1[1]};
}

// The middle of a dimension line: the mid point of a line's ends, the point
// at the mid angle of an arc.
std::array<double, 2> middle_of(const ElementPointer& line, int shape, const std::array<double, 5>& r) {
  if (shape == kArc) {
    const double m = 0.5 * (r[3] + r[4]);
    return {r[0] + r[2] * std::cos(m), r[1] + r[2] * std::sin(m)};
  }
  double p1[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, p1, p2);
  return {0.5 * (p1[0] + p2[0]), 0.5 * (p1[1] + p2[1])};
}

// What the picked dimension gives the edited one.
struct Alignment {
  std::array<double, 2> target{};
  int witness = 0;          // the edited dimension's witness line that coincides (1, 2) or 0
  bool on_line = false;     // linear: the final target is the old text place on the new line
  // Other subtypes: the distance from the first defining point to the
  // middle of the picked dimension line, the end of that line nearer the
  // point, and whether the final place runs toward the new line's second
  // end instead (a radius against a straight picked line).
  bool kept_distance = false;
  double distance = 0.0;
  std::array<double, 2> noted_end{};
  bool toward_second_end = false;
  // A radius or diameter against a straight picked line: the final place
  // is where the rebuilt dimension's own line crosses that line (`picked`).
  bool onto_picked_line = false;
  std::array<double, 5> picked{};
};

// The place on the picked dimension's line for the edited one. The picked
// dimension's members are loaded in the slots.
Alignment align(int subtype, const Definition& def, const std::array<double, 2>& own_start,
                const std::array<double, 5>& own_line,
                const ElementPointer& witness1, const ElementPointer& witness2, const ElementPointer& other,
                const double* position) {
  Alignment a;
  a.target = {position[0], position[1]};
  const ElementPointer line = slot(kSlotLine);
  const int shape = line.index != 0 && live(line) ? C_mgqry_getgt(&line) : 0;
  const std::array<double, 5> r = reals_of(line);
  const int other_subtype = C_mgqry_getsgt(&other);
  if (subtype == 7 || subtype == 8) {
    // The line from the centre through the picked position meets the
    // picked arc when both measure about one centre.
    const double centre[2] = {subtype == 7 ? def[9] : def[7], subtype == 7 ? def[10] : def[8]};
    const bool share = shape == kArc && other_subtype == subtype &&
                       (subtype == 8 || C_fkdm1_dmclsp(centre, r.data()) == 0);
    if (share) {
      double ray[5] = {}, meet[2] = {0.0, 0.0};
      int st = 1;
      C_geom_ptlpt(centre, position, ray, &st);
      if (st == 0) C_intsc_lnxcr(ray, r.data(), position, meet, &st);
      if (st == 0) a.target = {meet[0], meet[1]};
    }
  } else if (subtype >= 1 && subtype <= 3) {
    if (shape == kLine) {
      const std::array<double, 2> place = text_location_of(slot(kSlotText));
      a.target = place;
      if (slot(kSlotLeader1).index != 0) C_intsc_ptxln(place.data(), r.data(), a.target.data());
      a.on_line = true;
    }
  } else if (shape == kLine || shape == kArc) {
    // The target stays the picked position; the final place keeps the
    // distance from the first defining point to the picked line's middle,
    // toward the end of that line nearer the point.
    const std::array<double, 2>& first = own_start;
    const std::array<double, 2> middle = middle_of(line, shape, r);
    a.kept_distance = true;
    a.distance = std::hypot(first[0] - middle[0], first[1] - middle[1]);
    double p1[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
    C_fkdm1_dmendp(&line, p1, p2);
    int k = 1;
    C_geom_nearpt(p1, p2, first.data(), &k);
    a.noted_end = k == 2 ? std::array<double, 2>{p2[0], p2[1]} : std::array<double, 2>{p1[0], p1[1]};
    if (shape == kLine && (subtype == 5 || subtype == 6)) {
      // Onto the picked line: a radius keeps the direction of its second
      // end (and goes where its own line crosses the picked one ahead of
      // its centre), a diameter goes to the foot of the picked position.
      C_intsc_ptxln(position, r.data(), a.target.data());
      a.onto_picked_line = true;
      a.picked = r;
      if (subtype == 5) {
        // The crossing of its carrier with the picked line is the target
        // only ahead of the centre; behind it (or with no crossing) the
        // target stays on the radius's own ray, so that the rebuild keeps
        // its direction and the kept distance places it.
        const std::array<double, 2> u = {own_line[1] * (own_line[4] - own_line[3]),
                                         -own_line[0] * (own_line[4] - own_line[3])};
        double meet[2] = {0.0, 0.0};
        int st = 1;
        C_intsc_lnxln(own_line.data(), r.data(), meet, &st);
        const bool ahead = st == 0 && u[0] * (meet[0] - first[0]) + u[1] * (meet[1] - first[1]) > 0.0;
        const double len = std::hypot(u[0], u[1]);
        if (ahead) {
          a.target = {meet[0], meet[1]};
        } else if (len > 0.0) {
          const double reach = a.distance > UNITS.real(8) ? a.distance : len;
          a.target = {first[0] + reach * u[0] / len, first[1] + reach * u[1] / len};
        }
        a.toward_second_end = true;
      }
    }
  }
  // Witness lines that coincide with one of the picked dimension.
  const bool linear = subtype >= 1 && subtype <= 3 && other_subtype >= 1 && other_subtype <= 3;
  const bool angles = subtype == 7 && other_subtype == 7;
  if ((linear || angles) && witness1.index != 0 && witness2.index != 0 && live(witness1) && live(witness2)) {
    const double A[2] = {def[3], def[4]}, B[2] = {def[5], def[6]};
    double out[2] = {a.target[0], a.target[1]};
    if (linear) {
      const std::array<double, 2> va = direction_of(witness1), vb = direction_of(witness2);
      a.witness = C_fkdm2_jstang(subtype, &other, A, B, va.data(), vb.data(), out);
    } else {
      a.witness = C_fkdm2_jstang2(subtype, &other, &witness1, &witness2, A, B, out);
    }
    if (a.witness != 0) a.target = {out[0], out[1]};
  }
  return a;
}

// Rebuilds the edited dimension through the target, keeping its text
// parameters. Status of the rebuild.
int rebuild(const ElementPointer* dim, int type, int subtype, Definition& def, const std::array<double, 2>& at) {
  C_fkdm2_dmprim(dim);
  const ElementPointer text = slot(kSlotText);
  TextParameters kept{};
  int kind[2] = {0, 0}, status = 1;
  const bool has_text = text.index != 0 && live(text) &&
                        C_cptxt_brktxt(2, &text, kind, nullptr, &kept, nullptr, nullptr, &status) == 0;
  def[0] = at[0];
  def[1] = at[1];
  ElementPointer set = *dim;
  status = 0;
  if (subtype == 12) {
    C_fkdm2_makdms(2, def.data(), &set, &status);
  } else {
    C_fkdm2_makdim(9, type, subtype, def.data(), &set, &status);
  }
  const ElementPointer rebuilt_text = slot(kSlotText);
  if (status == 0 && has_text && rebuilt_text.index != 0 && live(rebuilt_text)) {
    int written = 0;
    C_cptxt_modtxt(2, &rebuilt_text, nullptr, nullptr, &kept, 0, nullptr, &written);
  }
  return status;
}

// The final place of a dimension of the other subtypes after its rebuild:
// at the kept distance from its new first defining point, along its new
// dimension line toward the noted end (its second end for a radius against
// a straight picked line; when the noted end lies across the line from
// nowhere, the line's own direction).
std::array<double, 2> kept_distance_place(const ElementPointer* dim, const Alignment& a) {
  C_fkdm2_dmprim(dim);
  const std::array<double, 2> first = first_defining_point();
  std::array<double, 2> u = direction_of(slot(kSlotLine));
  const double len = std::hypot(u[0], u[1]);
  if (!(len > 0.0)) return a.target;
  u = {u[0] / len, u[1] / len};
  if (!a.toward_second_end) {
    const double toward = u[0] * (a.noted_end[0] - first[0]) + u[1] * (a.noted_end[1] - first[1]);
    if (toward < 0.0) u = {-u[0], -u[1]};
  }
  return {first[0] + a.distance * u[0], first[1] + a.distance * u[1]};
}

// The final place of a radius (subtype 5) or diameter (6) against a
// straight picked line: where the rebuilt dimension's own line, through its
// first defining point (the centre) in its direction, crosses the picked
// line; for a radius only ahead of the centre, toward its second end. False
// when the line runs parallel to the picked one or, for a radius, meets it
// only behind the centre.
bool crossing_of_picked_line(const ElementPointer* dim, int subtype, const Alignment& a,
                             std::array<double, 2>& place) {
  C_fkdm2_dmprim(dim);
  const std::array<double, 2> first = first_defining_point();
  const std::array<double, 2> u = direction_of(slot(kSlotLine));
  if (!(std::hypot(u[0], u[1]) > 0.0)) return false;
  const double ahead[2] = {first[0] + u[0], first[1] + u[1]};
  double own[5] = {}, meet[2] = {0.0, 0.0};
  int st = 1;
  C_geom_ptlpt(first.data(), ahead, own, &st);
  if (st != 0) return false;
  C_intsc_lnxln(own, a.picked.data(), meet, &st);
  if (st != 0) return false;
  if (subtype == 5 && u[0] * (meet[0] - first[0]) + u[1] * (meet[1] - first[1]) <= 0.0) return false;
  place = {meet[0], meet[1]};
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_mvdim2(const ElementPointer* dim, int* event, int pass) {
  int local = 0;
  int& ev = event != nullptr ? *event : local;
  if (dim == nullptr) return;
  DLM_msg_clrlin(3);
  DLM_msg_pcmsg(pass == 1 ? 218 : 205);
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(2, 3, 5, 4, 0, 0, 0, 0, 0);

  ElementPointer other{};
  double position[2] = {0.0, 0.0};
  if (!pick_other(*dim, other, position, ev)) {
    C_mgoper_rsttrv(2);
    return;
  }

  // The edited dimension's defining data and the members it keeps.
  C_fkdm2_dmprim(dim);
  Definition def{};
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(dim, &type, &subtype, def.data());
  const ElementPointer witness1 = slot(kSlotWitness1), witness2 = slot(kSlotWitness2);
  const std::array<double, 2> old_text = text_location_of(slot(kSlotText));
  const std::array<double, 5> own_line = reals_of(slot(kSlotLine));
  const std::array<double, 2> own_start = first_defining_point();

  std::array<double, 2> target{position[0], position[1]};
  int witness = 0;
  int status = 0;
  if (!only_moved(subtype)) {
    C_fkdm2_dmprim(&other);
    const Alignment a = align(subtype, def, own_start, own_line, witness1, witness2, other, position);
    witness = a.witness;
    target = a.target;
    C_meers_setutl(dim, 7);
    status = rebuild(dim, type, subtype, def, target);
    if (status == 0 && a.on_line) {
      // The text keeps its place along the dimension line, now on the
      // picked dimension's line.
      C_fkdm2_dmprim(dim);
      const std::array<double, 5> line = reals_of(slot(kSlotLine));
      C_intsc_ptxln(old_text.data(), line.data(), target.data());
    }
    const bool crossed = status == 0 && a.onto_picked_line && crossing_of_picked_line(dim, subtype, a, target);
    if (status == 0 && !crossed && a.kept_distance && a.distance > UNITS.real(8)) {
      target = kept_distance_place(dim, a);
    }
  }
  if (status == 0) {
    C_fkdm2_dmprim(dim);
    if (witness == 1 || witness == 2) {
      const ElementPointer w = slot(witness == 1 ? kSlotWitness1 : kSlotWitness2);
      if (w.index != 0 && live(w)) C_mgrpl_sethidb(1, &w);
    }
    double previous[2] = {0.0, 0.0};
    C_fkdm2_movdim(1, dim, target.data(), previous, &status);
    if (witness != 0) C_meers_setutl(&other, 6);
  }
  C_meers_setutl(dim, 6);
  C_mgoper_rsttrv(2);
  ev = 0;
}

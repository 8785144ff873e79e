// Re-fit of a straight dimension to an inclination of its witness lines:
// both witness lines turn about their starts, the dimension line is
// rebuilt between their new crossings, the text's extension line or leader
// follows, and the inclination is kept in special double 1.
//
// The new witness lines, their crossings and the new dimension line are
// all worked out before the first member is deleted or written, so a
// failed construction leaves the dimension as it was.
//
// Workload: one call per re-fit (or per move of an inclined dimension);
// five members of one dimension.
#include <array>
#include <cmath>

#include "common/model_word.h"
#include "QZDM/internal/clearance.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/member_edit.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;
using Line = std::array<double, 5>;

constexpr double kLimitDegrees = 89.0;
constexpr double kMostOffParallel = 0.1;  // radians
constexpr int kRefused = 9;

// Screen output is left alone during a preview and in user-exit mode.
bool display() { return screen_output(); }

struct Ends {
  Point start{}, end{};
};
Ends ends_of(const ElementPointer& e) {
  Ends r;
  int st = 0;
  C_mgqry_endpts(&e, r.start.data(), r.end.data(), qz::vmi::Direction{}, qz::vmi::Direction{}, &st);
  return r;
}

// The line through p with unit normal u.
Line line_through(const Point& p, const Point& u) { return {u[0], u[1], u[0] * p[0] + u[1] * p[1], 0.0, 0.0}; }

void old_image_off(const ElementPointer& e) {
  if (!display()) return;
  C_fkdm2_dmssr1(&e);
  C_disp_shdupelm(0, &e, 0);
}

// A refusal shows message 99, except during a preview.
void refuse(int& st) {
  st = kRefused;
  if (DMDTA.word(dta::kRubberBandWait) == 0) DLM_msg_pcmsg(99);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmtilt(const ElementPointer* set, const double* wanted, double* previous,
                                       int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || wanted == nullptr) {
    refuse(st);
    return;
  }
  const int subtype = C_mgqry_getsgt(set);
  if (subtype < 1 || subtype > 3) {
    refuse(st);
    return;
  }
  const ElementPointer line = slot(kSlotLine), w1 = slot(kSlotWitness1), w2 = slot(kSlotWitness2);
  if (!live(line) || !live(w1) || !live(w2)) {
    refuse(st);
    return;
  }
  const Line dl = member_reals(line);

  // The witness feet must still run along the dimension line.
  const Point a = ends_of(w1).start, b = ends_of(w2).start;
  DMSPC.set_real(spc::kScratchPairByte, a[0]);
  DMSPC.set_real(spc::kScratchPairByte + 8, a[1]);
  DMSPC.set_real(spc::kScratchPointsByte, b[0]);
  DMSPC.set_real(spc::kScratchPointsByte + 8, b[1]);
  Line feet{};
  int s = 0;
  C_geom_ptlpt(a.data(), b.data(), feet.data(), &s);
  if (s != 0) {
    refuse(st);
    return;
  }
  Point cross{};
  C_intsc_lnxln(dl.data(), feet.data(), cross.data(), &s);
  if (s == 0) {
    double angle = 0.0;
    C_intsc_lnsang(dl.data(), feet.data(), &angle);
    if (std::fabs(angle) > kMostOffParallel) {
      refuse(st);
      return;
    }
  }
  if (!(*wanted >= -kLimitDegrees && *wanted <= kLimitDegrees)) {
    refuse(st);
    return;
  }

  // The inclination found.
  const Line wl1 = member_reals(w1);
  const double n[2] = {dl[0], dl[1]}, w[2] = {wl1[0], wl1[1]};
  const double g = std::atan2(C_geom_v2cros(n, w), C_geom_v2dot(n, w)) * kDegreesPerRadian;
  const double found = g > 0.0 ? 90.0 - g : -g - 90.0;
  if (previous != nullptr) *previous = found;

  // The turn: new witness lines, their crossings and the dimension line.
  const double t = (*wanted - found) / kDegreesPerRadian;
  const double phi = std::atan2(w[1], w[0]) - t;
  const Point u{std::cos(phi), std::sin(phi)};
  std::array<Line, 2> witness{};
  std::array<Point, 2> q{};
  const ElementPointer wit[2] = {w1, w2};
  for (int i = 0; i < 2; ++i) {
    const Ends e = ends_of(wit[i]);
    const Line turned = line_through(e.start, u);
    const Line parallel{dl[0], dl[1], dl[0] * e.end[0] + dl[1] * e.end[1], 0.0, 0.0};
    Point end{};
    C_intsc_lnxln(turned.data(), parallel.data(), end.data(), &s);
    if (s != 0) {
      st = s;
      return;
    }
    C_geom_ptlpt(e.start.data(), end.data(), witness[static_cast<std::size_t>(i)].data(), &s);
    if (s != 0) {
      st = s;
      return;
    }
    C_intsc_lnxln(witness[static_cast<std::size_t>(i)].data(), dl.data(), q[static_cast<std::size_t>(i)].data(), &s);
    if (s != 0) {
      st = s;
      return;
    }
  }
  Line new_line{};
  C_geom_ptlpt(q[0].data(), q[1].data(), new_line.data(), &s);
  if (s != 0) {
    st = s;
    return;
  }

  // Everything is known: write it.
  remove_member(set, kSlotExtension);
  for (int i = 0; i < 2; ++i) {
    old_image_off(wit[i]);
    C_mgrpl_replce(&wit[i], 5, 0, witness[static_cast<std::size_t>(i)].data());
  }
  old_image_off(line);
  C_mgrpl_replce(&line, 5, 0, new_line.data());

  st = 0;
  const ElementPointer text = slot(kSlotText);
  if (!live(slot(kSlotLeader1))) {
    if (live(text)) {
      double at[6] = {};
      int kind[2] = {0, 0};
      C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &s);
      const Point tp{at[0], at[1]};
      const double d1[2] = {q[0][0] - tp[0], q[0][1] - tp[1]}, d2[2] = {q[1][0] - tp[0], q[1][1] - tp[1]};
      if (C_geom_v2dot(d1, d2) > qz::geom::resolution()) {
        double geometry[4] = {0.0, 0.0, tp[0], tp[1]};
        C_geom_ptnear(q[0].data(), q[1].data(), tp.data(), geometry);
        C_fkdm1_addwit(set, geometry, &st);
        if (st != 0) return;
      }
    }
  } else {
    // The leader is made again on the new dimension line, with the same
    // directions of its two legs.
    const Line l1 = member_reals(slot(kSlotLeader1)), l2 = member_reals(slot(kSlotLeader2));
    double record[6] = {};
    if (live(text)) {
      double at[6] = {};
      int kind[2] = {0, 0};
      C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &s);
      record[0] = at[0];
      record[1] = at[1];
    }
    record[4] = std::atan2(-l1[0], l1[1]);
    record[5] = std::atan2(-l2[0], l2[1]);
    C_fkdm1_chgldr(4, set, record, &st);
    C_intsc_ptxpt(q[0].data(), q[1].data(), &record[2]);
    C_fkdm1_chgldr(3, set, record, &st);
    if (st != 0) return;
  }

  if (display()) C_meers_setutl(set, 2);
  const double value[1] = {*wanted};
  st = replace_special(*set, 1, value);
}

// The neighbour search of corner modify: the elements that meet an existing
// fillet arc tangentially, or a chamfer line at an angle, at its start and
// at its end point. A multi-line next to a chamfer is its neighbour only
// where the segment that meets the chamfer can be told.
//
// Workload: one walk of the header array of the current model per picked
// corner (the lines, arcs and curves of the class selection); each
// candidate costs one end-point query.
#include <cmath>
#include <utility>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"
#include "qzmlt.h"
#include "qzpd1.h"
#include "qzvmi1.h"

namespace {

enum Result {
  kFound = 0,
  kNoneAtStart = 1,
  kNoneAtEnd = 2,
  kNoneAtAll = 3,
  kTwoAtStart = 4,
  kTwoAtEnd = 5,
  kParallelLines = 6,
};

void unit(double d[2]) {
  const double len = std::hypot(d[0], d[1]);
  if (len > qz::geom::kLengthEpsilon) {
    d[0] /= len;
    d[1] /= len;
  }
}

// True when the candidate meets the corner end `at` with direction `dir`:
// one of its ends there, its direction at that end parallel (fillet) or
// not parallel (chamfer).
bool meets(bool fillet, const double at[2], const double dir[2], const double c[2][2], const double dc[2][2]) {
  for (int k = 0; k < 2; ++k) {
    if (C_fkcn1_cnchkxy(c[k], at) != 0) continue;
    const bool parallel = C_fkcn1_cnchkvct(dc[k], dir) == 0;
    if (parallel == fillet) return true;
  }
  return false;
}

int search(int kind, const ElementPointer* corner, ElementPointer* first, ElementPointer* second) {
  double S[2], T[2], dS[2], dT[2];
  int st = 0;
  C_mgqry_endpts(corner, S, T, dS, dT, &st);
  if (st != 0) return kNoneAtAll;
  const int shown = C_mgqry_getshob(corner);
  const bool fillet = kind == kFillet;
  if (fillet) {
    C_mgoper_sttrvs(2, 3, 4, 0, 0, 0, 0, 0, 0);
  } else {
    C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  ElementPointer c{};
  for (C_mgqry_nexte3(&c, &c); c.index != 0; C_mgqry_nexte3(&c, &c)) {
    if (same(c, *corner)) continue;
    C_mgqry_ptrchk(&c, &st);
    if (st != 0 || C_pdu_pdelm(&c, 1, 1, 1) != 0) continue;
    ElementPointer owner{};
    int composite = 0;
    C_meqry_cmpchk(&c, &owner, &composite);
    if (composite != 0 || !same(owner, c)) continue;
    if (C_mgqry_getshob(&c) != shown) continue;
    double ends[2][2], dirs[2][2];
    C_mgqry_endpts(&c, ends[0], ends[1], dirs[0], dirs[1], &st);
    if (st != 0) continue;
    if (C_mgqry_getgt(&c) == kCurve) {
      unit(dirs[0]);
      unit(dirs[1]);
    }
    if (meets(fillet, S, dS, ends, dirs)) {
      if (first->index != 0) return kTwoAtStart;
      *first = c;
    } else if (meets(fillet, T, dT, ends, dirs)) {
      if (second->index != 0) return kTwoAtEnd;
      *second = c;
    }
  }
  // A chamfer rebuild moves one point of a multi-line, on the segment at
  // the chamfer: where that segment cannot be told, the end has no
  // neighbour the rebuild could change.
  if (!fillet) {
    qz::fk3::MultiLineEnd end{};
    for (auto [slot, at] : {std::pair{first, S}, std::pair{second, T}}) {
      if (slot->index != 0 && C_mgqry_getgt(slot) == kMultiLine && !qz::fk3::multi_line_end(*slot, at, &end))
        *slot = {};
    }
  }
  if (first->index == 0 && second->index == 0) return kNoneAtAll;
  if (first->index == 0) return kNoneAtStart;
  if (second->index == 0) return kNoneAtEnd;
  double n1[2], n2[2];
  if (C_mgqry_getgt(first) == kLine && C_mgqry_getgt(second) == kLine && C_mgqry_retrve(first, 2, 0, n1) == 0 &&
      C_mgqry_retrve(second, 2, 0, n2) == 0 && C_fkcn1_cnchkvct(n1, n2) == 0) {
    return kParallelLines;
  }
  return kFound;
}

}  // namespace

extern "C" int C_fkcn1_cnchan(int kind, const ElementPointer* corner, ElementPointer* first, ElementPointer* second) {
  *first = {};
  *second = {};
  C_mltmi_mistrv(1);
  const int result = search(kind, corner, first, second);
  C_mltmi_mistrv(2);
  return result;
}

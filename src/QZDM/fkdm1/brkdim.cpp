// Defining data of an existing dimension: the text position, the measured
// value and, by subtype, the points and pairs from which the dimension
// builders make the same dimension again.
//
// Workload: one call per dimension moved or rebuilt; reads a handful of
// members whose pointers are loaded in the DMSPC slots.
#include <array>
#include <cmath>

#include "QZDM/internal/clearance.h"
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

struct Ends {
  Point start{}, end{};
};

Ends ends_of(std::size_t k) {
  Ends e;
  const ElementPointer m = slot(k);
  C_fkdm1_dmendp(&m, e.start.data(), e.end.data());
  return e;
}

std::array<double, 5> reals_of(std::size_t k) {
  std::array<double, 5> r{};
  const ElementPointer m = slot(k);
  C_mgqry_retrve(&m, 5, 0, r.data());
  return r;
}

// The witness point of a witness line: its start when its second end has no
// mark, else its end.
Point witness_point(std::size_t k) {
  const ElementPointer m = slot(k);
  const Ends e = ends_of(k);
  return C_mgqry_gethend2(&m) == 0 ? e.start : e.end;
}

void put(double* record, int at, const Point& p) {
  record[at] = p[0];
  record[at + 1] = p[1];
}

Point midpoint(const Ends& e) {
  Point m{};
  C_intsc_ptxpt(e.start.data(), e.end.data(), m.data());
  return m;
}

// Doubles 3 to 10 by subtype (the table of the defining data).
void by_subtype(int subtype, double* record) {
  const auto line = reals_of(kSlotLine);
  const Ends dl = ends_of(kSlotLine);
  const double length = line[4] - line[3];
  switch (subtype) {
    case 1: case 2: case 3: case 8:
      put(record, 3, witness_point(kSlotWitness1));
      put(record, 5, witness_point(kSlotWitness2));
      record[7] = line[0];
      record[8] = line[1];
      break;
    case 4:
      put(record, 3, dl.start);
      put(record, 5, dl.end);
      break;
    case 5:
      put(record, 5, dl.start);
      record[7] = length;
      break;
    case 6:
      put(record, 5, midpoint(dl));
      record[7] = length / 2.0;
      break;
    case 7:
      put(record, 3, witness_point(kSlotWitness1));
      put(record, 5, witness_point(kSlotWitness2));
      record[7] = line[3];
      record[8] = line[4];
      record[9] = line[0];
      record[10] = line[1];
      break;
    case 9: case 10: case 12: case 17: case 18: case 19: case 20: case 21: case 22:
      put(record, 3, dl.start);
      put(record, 5, witness_point(kSlotWitness1));
      record[7] = line[0];
      record[8] = line[1];
      break;
    case 11: case 27:
      put(record, 3, dl.start);
      record[5] = line[0];
      record[6] = line[1];
      break;
    case 13: {
      put(record, 3, witness_point(kSlotWitness1));
      const auto w = reals_of(kSlotWitness1);
      record[5] = w[0];
      record[6] = w[1];
      record[7] = w[2];
      put(record, 8, dl.start);
      break;
    }
    case 14: {
      // E the end of the dimension line, a the direction from E to its
      // start, v the measured value's magnitude, s the view scale.
      const Ends w = ends_of(kSlotWitness1);
      put(record, 3, w.start);
      const double a = C_func1_atanx(dl.start[1] - dl.end[1], dl.start[0] - dl.end[0]);
      double s = 1.0;
      C_fkdm2_dmscle(&s);
      const double vs = std::fabs(record[2]) * s;
      const Point p{dl.end[0] + vs * std::cos(a), dl.end[1] + vs * std::sin(a)};
      put(record, 5, p);
      record[7] = C_geom_v2dist(p.data(), dl.end.data());
      break;
    }
    case 15:
      put(record, 3, witness_point(kSlotWitness1));
      put(record, 5, dl.start);
      record[7] = length;
      break;
    case 16:
      put(record, 3, witness_point(kSlotWitness1));
      put(record, 5, midpoint(dl));
      record[7] = length / 2.0;
      put(record, 8, witness_point(kSlotWitness2));
      break;
    case 25: case 26: {
      put(record, 3, dl.start);
      const double v[2] = {dl.end[0] - dl.start[0], dl.end[1] - dl.start[1]};
      double u[2] = {0.0, 0.0};
      C_geom_v2norm(v, u, nullptr);
      record[5] = u[0];
      record[6] = u[1];
      break;
    }
    case 28: case 29: case 30:
      put(record, 3, witness_point(kSlotWitness1));
      put(record, 5, witness_point(kSlotWitness2));
      record[7] = line[0];
      record[8] = line[1];
      put(record, 9, midpoint(dl));
      break;
    default:  // 23, 24: nothing further
      break;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_brkdim(const ElementPointer* set, int* type, int* subtype, double* record) {
  if (set == nullptr) return;
  int gt = 0, sgt = 0, shown = 0, n = 0;
  C_mgqry_gethdr(set, &gt, &sgt, &shown, &n);
  if (type != nullptr) *type = gt;
  if (subtype != nullptr) *subtype = sgt;
  if (sgt < 1 || sgt > 30 || record == nullptr) return;

  // Text position and measured value.
  const ElementPointer text = slot(kSlotText);
  record[0] = record[1] = 0.0;
  if (live(text)) {
    int kind[2] = {0, 0};
    double at[6] = {};
    int st = 0;
    if (C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &st) == 0) {
      record[0] = at[0];
      record[1] = at[1];
    }
  }
  record[2] = 0.0;
  C_meqry_getsdt(set, 1, 0, &record[2]);

  // Restored case: the dimension line is read at its full range (special
  // doubles 2-3) and its own range put back at the end.
  const bool restored = (gt == 3016 && sgt != 25 && sgt != 26) ||
                        (gt == 3015 && (sgt == 7 || sgt == 8) && C_utdim_gt5dimgt(set) == 3021);
  const ElementPointer line = slot(kSlotLine);
  std::array<double, 2> own{};
  bool replaced = false;
  bool witness_missing = false;
  if (restored) {
    double full[2] = {0.0, 0.0};
    const bool have_full = C_meqry_getsdt(set, 2, 2, full) == 0;
    DMSPC.set_real(spc::kScratchPairByte, full[0]);
    DMSPC.set_real(spc::kScratchPairByte + 8, full[1]);
    // Without its full range the line is read at its own.
    if (have_full && live(line) && C_mgqry_retrve(&line, 2, 3, own.data()) == 0) {
      C_mgrpl_replce(&line, 2, 3, full);
      replaced = true;
    }
    witness_missing = sgt == 7 && (DMSPC.word(spc::slot_word(kSlotWitness1) + 1) == 0 ||
                                   DMSPC.word(spc::slot_word(kSlotWitness2) + 1) == 0);
  } else if (sgt == 12) {
    return;
  }

  if (witness_missing) {
    // Only the arc's angles and centre.
    const auto r = reals_of(kSlotLine);
    record[7] = r[3];
    record[8] = r[4];
    record[9] = r[0];
    record[10] = r[1];
  } else {
    by_subtype(sgt, record);
  }

  // Angle dimensions: keep the arc's ends and witness line 1, and exchange
  // the witness points when witness line 1 belongs to the arc's end.
  const bool skip_angle = gt == 3016 && sgt == 7 && witness_missing;
  if ((sgt == 7 || sgt == 8) && !skip_angle) {
    const Ends dl = ends_of(kSlotLine);
    DMSPC.set_real(spc::kScratchPairByte, dl.start[0]);
    DMSPC.set_real(spc::kScratchPairByte + 8, dl.start[1]);
    DMSPC.set_real(spc::kScratchPointsByte, dl.end[0]);
    DMSPC.set_real(spc::kScratchPointsByte + 8, dl.end[1]);
    const ElementPointer w1 = slot(kSlotWitness1);
    if (live(w1)) {
      const auto w = reals_of(kSlotWitness1);
      for (int i = 0; i < 5; ++i) DMSPC.set_real(spc::kScratchPointsByte + 16 + 8 * i, w[static_cast<std::size_t>(i)]);
      double foot[2] = {0.0, 0.0};
      C_intsc_ptxln(dl.start.data(), w.data(), foot);
      if (C_geom_nearpt(dl.start.data(), dl.end.data(), foot, nullptr) == 2) C_tool1_dpswap(&record[3], &record[5], 2);
    }
  }

  if (replaced) C_mgrpl_replce(&line, 2, 3, own.data());
}

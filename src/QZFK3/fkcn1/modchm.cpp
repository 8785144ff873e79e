// The chamfer rebuilder of corner modify: the chamfer line between two
// neighbours built anew for a distance from their corner along the first
// neighbour and an angle to it, on the side of the old chamfer, with both
// neighbours trimmed to the new chamfer in their own direction. A
// multi-line neighbour stands for the segment at its end at the chamfer
// and only its point there moves. Only the new data come back; one hidden
// construction line is stored per try, and one hidden working line per
// multi-line neighbour, and all are erased again.
//
// Workload: one call per rebuild; at most two construction lines and two
// working lines; a multi-line neighbour's payload is read once.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzincl_corner.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kTries = 2;
// Two directions from the corner within this (radians) point the same way.
constexpr double kSameSide = 0.01;

bool crossing_near(const ElementPointer* a, const ElementPointer* b, const P2& r1, const P2& r2, P2& out) {
  int st = 0;
  C_intsc_point(a, b, r1.data(), r2.data(), out.data(), &st);
  return st == 0;
}

double into_turn(double a) {
  if (a < 0.0) return a + qz::geom::kTwoPi;
  if (a >= qz::geom::kTwoPi) return a - qz::geom::kTwoPi;
  return a;
}

// A hidden line that the rebuild stores for itself, erased on every way
// out.
class Trial {
 public:
  Trial() = default;
  Trial(const Trial&) = delete;
  Trial& operator=(const Trial&) = delete;
  ~Trial() { erase(); }
  ElementPointer* get() { return &line_; }
  // Stores the line record; false when it was not stored.
  bool store(const double record[5]) {
    erase();
    const auto header = qz::corner::header_values(kLine, 0, 0);
    int st = 0;
    C_mgcrt_stoelm(header.data(), 5, record, qz::vmi::Word{}, &line_, &st);
    if (st != 0) line_ = {};
    return st == 0;
  }
  void erase() {
    int st = 1;
    if (line_.index != 0) C_mgqry_ptrchk(&line_, &st);
    if (st == 0) C_mgers_erasee(&line_, &st);
    line_ = {};
  }

 private:
  ElementPointer line_{};
};

// The line `line` trimmed so that its end at the chamfer (`near`) moves to
// `to`, a point on it: only its range changes, so it keeps its direction
// and its line-end marks stay at the same physical ends. When its start is
// at the chamfer the start moves, otherwise its end.
bool trimmed_at(const ElementPointer* line, const P2& near, const P2& to, double out[5]) {
  P2 s{}, t{};
  int st = 0;
  C_mgqry_ends(line, s.data(), t.data(), &st);
  if (st != 0 || C_mgqry_retrve(line, 5, 0, out) != 0) return false;
  const double at = out[1] * to[0] - out[0] * to[1];
  if (C_fkcn1_cnchkxy(s.data(), near.data()) == 0)
    out[3] = at;
  else
    out[4] = at;
  // A new end beyond the far end: the range stays ordered, as the end
  // trimming keeps it.
  if (out[4] < out[3]) std::swap(out[3], out[4]);
  return true;
}

// One neighbour of the chamfer as the rebuild sees it: a line is itself; a
// multi-line stands for the segment at its end at the chamfer, through a
// hidden working line with that segment's record, and its payload is kept
// to move that end's point only.
class Side {
 public:
  // kRebuilt, kNoChamfer (another type, the segment not told, a payload
  // beyond the room) or kNotStored (the working line).
  int open(const ElementPointer* neighbour, const P2& at) {
    neighbour_ = neighbour;
    at_ = at;
    const int type = C_mgqry_getgt(neighbour);
    if (type == kLine) return kRebuilt;
    if (type != kMultiLine || !qz::fk3::multi_line_end(*neighbour, at.data(), &end_)) return kNoChamfer;
    std::int32_t header[QZ_HEADER_VALUES] = {};
    int words = 0;
    if (C_mgqry_retrvh(neighbour, header, &words) != 0) return kNoChamfer;
    const int reals = words / 2;
    if (reals < 2 * end_.point + 1 || reals > qz::fk3::kModifyReals) return kNoChamfer;
    payload_.assign(static_cast<std::size_t>(reals), 0.0);
    if (C_mgqry_retrve(neighbour, reals, 0, payload_.data()) != 0) return kNoChamfer;
    return working_.store(end_.line) ? kRebuilt : kNotStored;
  }
  // The line that the geometry of the rebuild uses.
  const ElementPointer* line() { return payload_.empty() ? neighbour_ : working_.get(); }
  // The neighbour's new payload with its end at the chamfer moved to `to`
  // (a point on line()); false when it cannot be read.
  bool moved_to(const P2& to, std::vector<double>& out) const {
    if (payload_.empty()) {
      out.assign(5, 0.0);
      return trimmed_at(neighbour_, at_, to, out.data());
    }
    out = payload_;
    out[static_cast<std::size_t>(2 * end_.point - 1)] = to[0];
    out[static_cast<std::size_t>(2 * end_.point)] = to[1];
    return true;
  }
  void release() { working_.erase(); }

 private:
  const ElementPointer* neighbour_ = nullptr;
  P2 at_{};                        // the chamfer's end that it meets
  qz::fk3::MultiLineEnd end_{};    // a multi-line's end there
  std::vector<double> payload_;    // a multi-line's payload, empty for a line
  Trial working_;                  // a multi-line's segment as a line
};

}  // namespace

bool qz::fk3::multi_line_end(const ElementPointer& e, const double at[2], MultiLineEnd* out) {
  if (C_mgqry_getgt(&e) != kMultiLine) return false;
  double first[2], last[2];
  int st = 0;
  C_mgqry_ends(&e, first, last, &st);
  if (st != 0) return false;
  const bool at_first = C_fkcn1_cnchkxy(first, at) == 0;
  const bool at_last = C_fkcn1_cnchkxy(last, at) == 0;
  // Neither end there, or both (a closed multi-line): no one point to move.
  if (at_first == at_last) return false;
  double work[2] = {at[0], at[1]}, line[5] = {};
  int segments = 0;
  C_meqry_mlmkln(2, &e, work, &segments, line, &st);
  if (st != kSegmentFound || segments < 1) return false;
  int segment = at_first ? 1 : segments;
  // The segment from that point has no record when its points coincide.
  C_meqry_mlmkln(3, &e, work, &segment, line, &st);
  if (st != kSegmentFound) return false;
  out->point = at_first ? 1 : segments + 1;
  out->segment = segment;
  std::copy(line, line + 5, out->line);
  return true;
}

extern "C" int C_fkcn1_modchm(const ElementPointer* chamfer, const ElementPointer* first,
                              const ElementPointer* second, double distance, double angle, double newChamfer[5],
                              double newFirst[], double newSecond[]) {
  P2 c1{}, c2{};
  int st = 0;
  C_mgqry_ends(chamfer, c1.data(), c2.data(), &st);
  if (st != 0) return kNoChamfer;
  Side side1, side2;
  if (const int r = side1.open(first, c1); r != kRebuilt) return r;
  if (const int r = side2.open(second, c2); r != kRebuilt) return r;
  const ElementPointer* n1_line = side1.line();
  const ElementPointer* n2_line = side2.line();
  P2 P{}, Q{};
  if (!crossing_near(n1_line, n2_line, c1, c2, P) || !crossing_near(chamfer, n1_line, c1, c2, Q)) return kNoChamfer;
  // A chamfer whose end on the first neighbour is the corner itself gives
  // no direction along that neighbour.
  const double len = C_geom_v2dist(Q.data(), P.data());
  if (qz::geom::negligible_length(len)) return kNoChamfer;
  const P2 R1 = {P[0] + distance * (Q[0] - P[0]) / len, P[1] + distance * (Q[1] - P[1]) / len};

  double n1[5], n2[5];
  if (C_mgqry_retrve(n1_line, 5, 0, n1) != 0 || C_mgqry_retrve(n2_line, 5, 0, n2) != 0) return kNoChamfer;
  const double theta1 = C_func1_atanx(-n1[0], n1[1]);
  Trial trial;
  double a = angle;
  bool found = false;
  for (int k = 0; k < kTries && !found; ++k) {
    const double theta = into_turn(theta1 + a);
    const double nx = -std::sin(theta), ny = std::cos(theta);
    const double record[5] = {nx, ny, nx * R1[0] + ny * R1[1], n1[3], n1[4]};
    if (!trial.store(record)) return kNotStored;
    P2 R2{};
    if (crossing_near(trial.get(), n2_line, c1, c2, R2)) {
      const double alpha = C_func1_atanx(P[1] - R2[1], P[0] - R2[0]);
      const double beta = C_func1_atanx(P[1] - c2[1], P[0] - c2[0]);
      const double d = std::fabs(alpha - beta);
      found = d <= kSameSide || std::fabs(qz::geom::kTwoPi - d) <= kSameSide;
    }
    if (!found) {
      trial.erase();
      a = -a;
    }
  }
  if (!found) return kNoChamfer;
  P2 X1{}, X2{};
  const bool meets = crossing_near(n1_line, trial.get(), R1, P, X1) && crossing_near(n2_line, trial.get(), R1, P, X2);
  trial.erase();
  side1.release();
  side2.release();
  if (!meets) return kNoChamfer;
  double chamfer_line[5];
  C_geom_ptlpt(X1.data(), X2.data(), chamfer_line, &st);
  if (st != 0) return kNoChamfer;
  // The one check of what the rebuild hands back: the chamfer line and the
  // neighbours' new ends (with each line's parameter there) within the
  // model's values, else no chamfer.
  if (!all_within_model({chamfer_line, 5}) || !all_within_model(X1) || !all_within_model(X2) ||
      !line_parameter_within_model(n1, X1.data()) || !line_parameter_within_model(n2, X2.data()))
    return kNoChamfer;
  std::vector<double> f, s;
  if (!side1.moved_to(X1, f) || !side2.moved_to(X2, s)) return kNoChamfer;
  std::copy(chamfer_line, chamfer_line + 5, newChamfer);
  std::copy(f.begin(), f.end(), newFirst);
  std::copy(s.begin(), s.end(), newSecond);
  return kRebuilt;
}

// The chamfer rebuilder of corner modify: the chamfer line between two
// neighbour lines built anew for a distance from their corner along the
// first neighbour and an angle to it, on the side of the old chamfer, with
// both neighbours trimmed to the new chamfer in their own direction. Only the
// new data come back; one hidden construction line is stored per try and
// erased again.
//
// Workload: one call per rebuild; at most two construction lines.
#include <array>
#include <cmath>
#include <utility>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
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

// The construction line, erased on every way out.
class Trial {
 public:
  Trial() = default;
  Trial(const Trial&) = delete;
  Trial& operator=(const Trial&) = delete;
  ~Trial() { erase(); }
  ElementPointer* get() { return &line_; }
  void erase() {
    int st = 1;
    if (line_.index != 0) C_mgqry_ptrchk(&line_, &st);
    if (st == 0) C_mgers_erasee(&line_, &st);
    line_ = {};
  }

 private:
  ElementPointer line_{};
};

// The neighbour `line` trimmed so that its end at the chamfer (`near`)
// moves to `to`, a point on it: only its range changes, so it keeps its
// direction and its line-end marks stay at the same physical ends. When its
// start is at the chamfer the start moves, otherwise its end.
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

}  // namespace

extern "C" int C_fkcn1_modchm(const ElementPointer* chamfer, const ElementPointer* first,
                              const ElementPointer* second, double distance, double angle, double newChamfer[5],
                              double newFirst[5], double newSecond[5]) {
  P2 c1{}, c2{};
  int st = 0;
  C_mgqry_ends(chamfer, c1.data(), c2.data(), &st);
  if (st != 0) return kNoChamfer;
  P2 P{}, Q{};
  if (!crossing_near(first, second, c1, c2, P) || !crossing_near(chamfer, first, c1, c2, Q)) return kNoChamfer;
  // A chamfer whose end on the first neighbour is the corner itself gives
  // no direction along that neighbour.
  const double len = C_geom_v2dist(Q.data(), P.data());
  if (qz::geom::negligible_length(len)) return kNoChamfer;
  const P2 R1 = {P[0] + distance * (Q[0] - P[0]) / len, P[1] + distance * (Q[1] - P[1]) / len};

  double n1[5];
  if (C_mgqry_retrve(first, 5, 0, n1) != 0) return kNoChamfer;
  const double theta1 = C_func1_atanx(-n1[0], n1[1]);
  Trial trial;
  double a = angle;
  bool found = false;
  for (int k = 0; k < kTries && !found; ++k) {
    const double theta = into_turn(theta1 + a);
    const double nx = -std::sin(theta), ny = std::cos(theta);
    const double record[5] = {nx, ny, nx * R1[0] + ny * R1[1], n1[3], n1[4]};
    const auto header = qz::corner::header_values(2, 0, 0);
    C_mgcrt_stoelm(header.data(), 5, record, nullptr, trial.get(), &st);
    if (st != 0) {
      *trial.get() = {};
      return kNotStored;
    }
    P2 R2{};
    if (crossing_near(trial.get(), second, c1, c2, R2)) {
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
  const bool meets = crossing_near(first, trial.get(), R1, P, X1) && crossing_near(second, trial.get(), R1, P, X2);
  trial.erase();
  if (!meets) return kNoChamfer;
  C_geom_ptlpt(X1.data(), X2.data(), newChamfer, &st);
  if (st != 0) return kNoChamfer;
  if (!trimmed_at(first, c1, X1, newFirst) || !trimmed_at(second, c2, X2, newSecond)) return kNoChamfer;
  return kRebuilt;
}

// Leaders on arc dimensions (angle subtypes 7 and 8): the leader starts at
// the middle of the dimension arc; its direction of reference is the
// arc's tangent there for subtype 7 and the first witness line's normal for
// subtype 8; the leader angle follows the side of the point.
//
// Workload: one leader change per case on a dimension made by the
// builders.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "made_dims.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

constexpr double kPi = std::numbers::pi;

class LeaderPaths : public MadeDims {
 protected:
  ElementPointer angle(int subtype, std::array<double, 11> def, bool radial = false) {
    DMDTA.word(dta::kAngleCurveSwitch) = radial ? 1 : 0;
    ElementPointer set{model, 0};
    int st = -1;
    C_fkdm2_makdim(1, 0, subtype, def.data(), &set, &st);
    DMDTA.word(dta::kAngleCurveSwitch) = 0;
    EXPECT_EQ(st, 0);
    C_fkdm2_dmprim(&set);
    return set;
  }
  static double turn(double x) { return std::remainder(x, 2 * kPi); }
};

TEST_F(LeaderPaths, ALeaderOnAnArcDimensionStartsAtTheMiddleOfItsArc) {
  struct Case {
    const char* what;
    int subtype;
    std::array<double, 11> def;
    bool radial;
    double f;  // the angle of the point from the reference, past the direction
  };
  // Subtype 7: the quarter from (12, 0) to (0, 12) round the origin, its
  // arc through (6, 6). Subtype 8: the arc length from (10, 0) to (0, 10)
  // round the origin with radial witness lines, its arc through (7, 7).
  const std::array<double, 11> seven = {6, 6, 90, 12, 0, 0, 12, 0, kPi / 2, 0, 0};
  const std::array<double, 11> eight = {7, 7, 0, 10, 0, 0, 10, 0, 0, 0, 0};
  const Case cases[] = {
      {"subtype 7, point in the first quarter", 7, seven, false, 0.5},
      {"subtype 7, point in the second quarter", 7, seven, false, 2.0},
      {"subtype 8, point in the first quarter", 8, eight, true, 0.5},
      {"subtype 8, point in the second quarter", 8, eight, true, 2.0},
  };
  constexpr double a = 0.3, b = 0.1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = angle(c.subtype, c.def, c.radial);
    const Rec5 arc = reals(qz::dm::slot(qz::dm::kSlotLine));
    const double m = (arc[3] + arc[4]) / 2;
    const Pt q = {arc[0] + arc[2] * std::cos(m), arc[1] + arc[2] * std::sin(m)};
    ASSERT_TRUE(near(q, {c.def[0], c.def[1]}, 1e-9)) << "the middle of the arc lies on the ray through the location";
    double d = std::atan2(-std::cos(m), std::sin(m));  // the tangent (sin m, -cos m)
    if (c.subtype == 8) {
      const Rec5 w = reals(qz::dm::slot(qz::dm::kSlotWitness1));
      d = std::atan2(w[1], w[0]);
    }
    const Pt p = {q[0] + 10 * std::cos(d + c.f), q[1] + 10 * std::sin(d + c.f)};
    double record[6] = {p[0], p[1], a, b, 0, 0};
    int st = -1;
    C_fkdm1_chgldr(1, &set, record, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(record[2], q[0], 1e-9);
    EXPECT_NEAR(record[3], q[1], 1e-9);
    // Below a quarter turn past the direction: a + D; between a quarter and
    // a half turn: D - a.
    const double leader = c.f < kPi / 2 ? d + a : d - a;
    EXPECT_NEAR(turn(record[4] - leader), 0.0, 1e-9) << record[4];
    EXPECT_NEAR(turn(record[5] - (d + b)), 0.0, 1e-9) << record[5];
    C_fkdm2_dmprim(&set);
    const ElementPointer leg = qz::dm::slot(qz::dm::kSlotLeader1);
    ASSERT_NE(leg.index, 0) << "the first leg";
    EXPECT_TRUE(near(ends(leg).first, q, 1e-9)) << "from the middle of the arc";
    EXPECT_TRUE(near(text_at(qz::dm::slot(qz::dm::kSlotText)), p, 1e-9));
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test

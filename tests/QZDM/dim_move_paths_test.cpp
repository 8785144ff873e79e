// The move of a dimension whose witness lines are inclined: after the move
// the inclination is applied again, the witness lines still leave their
// feet at the same slant, the dimension line runs between their crossings
// on the line through the new point, and a text placed beyond a witness
// line is joined to the nearer crossing by an extension line that runs on
// past it (none when it stands between them). And the move of an
// arc-length dimension (angle subtype 8) in its three forms: radial witness
// lines (the arc ends on the rays through the defining points), witness
// lines parallel to the bisector, and, for a half circle, parallel to the
// chord turned a quarter turn.
//
// Workload: a handful of moves of one built dimension.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "made_dims.h"
#include "qzdlm.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

class DimMovePaths : public MadeDims {
 protected:
  void SetUp() override {
    MadeDims::SetUp();
    DMDTA.word(dta::kDimLineEndMark) = 1;
  }
  // The horizontal dimension from P1 (0, 0) to P2 (30, 0), its line
  // through (15, 20), built by the builders.
  ElementPointer straight() {
    double def[11] = {15, 20, 30, 0, 0, 30, 0, 0, -1, 0, 0};
    ElementPointer set{model, 0};
    int st = -1;
    C_fkdm2_makdim(1, 0, 1, def, &set, &st);
    EXPECT_EQ(st, 0);
    C_fkdm2_dmprim(&set);
    return set;
  }
  // An arc-length dimension round the origin between p1 and p2, its arc
  // through `at`, with the arc ends on the rays (radial) or not.
  ElementPointer arc_length(Pt p1, Pt p2, Pt at, bool radial) {
    DMDTA.word(dta::kAngleCurveSwitch) = radial ? 1 : 0;
    double def[11] = {at[0], at[1], 0, p1[0], p1[1], p2[0], p2[1], 0, 0, 0, 0};
    ElementPointer set{model, 0};
    int st = -1;
    C_fkdm2_makdim(1, 0, 8, def, &set, &st);
    DMDTA.word(dta::kAngleCurveSwitch) = 0;
    EXPECT_EQ(st, 0);
    C_fkdm2_dmprim(&set);
    return set;
  }
  static constexpr double kDegree = 0.017453292519943295;
};

TEST_F(DimMovePaths, AnInclinedDimensionMovedBeyondAWitnessLineIsJoinedToItsText) {
  constexpr double slant = 30.0;
  struct Case {
    const char* what;
    Pt to;
    int joined;  // 0 none, 1 from the first crossing, 2 from the second
  };
  const Case cases[] = {
      {"beyond the second witness line", {60, 25}, 2},
      {"beyond the first witness line", {-40, 25}, 1},
      {"between the witness lines", {15, 25}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = straight();
    double was = 0.0, wanted = slant;
    int st = -1;
    C_fkdm2_dmtilt(&set, &wanted, &was, &st);
    ASSERT_EQ(st, 0);
    Pt p = c.to, previous{};
    st = -1;
    C_fkdm2_movdim(1, &set, p.data(), previous.data(), &st);
    ASSERT_EQ(st, 0);
    C_fkdm2_dmprim(&set);
    EXPECT_NEAR(special(set, 1), slant, 1e-9) << "the inclination is kept";
    EXPECT_TRUE(near(text_at(qz::dm::slot(qz::dm::kSlotText)), c.to, 1e-9)) << "the text at the point";
    // Both witness lines leave their feet at the slant from upright; the
    // dimension line crosses them on y = 25, 30 apart along it.
    Pt q[2]{};
    const Pt feet[2] = {{0, 0}, {30, 0}};
    for (int k = 0; k < 2; ++k) {
      const auto [s, e] = ends(qz::dm::slot(qz::dm::kSlotWitness1 + k));
      EXPECT_TRUE(near(s, feet[k], 1e-9)) << "witness line " << k + 1 << " keeps its foot";
      // Turned about its foot toward +x: the end lies up and to the right.
      EXPECT_NEAR(std::atan2(e[0] - s[0], e[1] - s[1]), slant * kDegree, 1e-9);
      q[k] = {s[0] + (e[0] - s[0]) * (25.0 - s[1]) / (e[1] - s[1]), 25.0};
    }
    EXPECT_NEAR(q[0][0], 25.0 * std::tan(slant * kDegree), 1e-9) << "the first crossing right of the foot";
    EXPECT_NEAR(q[1][0] - q[0][0], 30.0, 1e-9);
    const auto [a, b] = ends(qz::dm::slot(qz::dm::kSlotLine));
    EXPECT_TRUE(near(a, q[0], 1e-9) && near(b, q[1], 1e-9)) << a[0] << " " << b[0];
    const ElementPointer x = qz::dm::slot(qz::dm::kSlotExtension);
    if (c.joined == 0) {
      EXPECT_EQ(x.index, 0) << "no extension line between the witness lines";
    } else {
      ASSERT_NE(x.index, 0) << "an extension line to the text";
      const auto [xs, xe] = ends(x);
      EXPECT_TRUE(near(xs, q[c.joined - 1], 1e-9)) << xs[0] << ", " << xs[1];
      // It runs on along the dimension line to a little past the text.
      EXPECT_NEAR(xe[1], 25.0, 1e-9);
      EXPECT_GT((xe[0] - c.to[0]) * (c.to[0] - xs[0]), 0.0) << xe[0] << " past the text at " << c.to[0];
    }
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(DimMovePaths, AnArcLengthDimensionMovedKeepsItsForm) {
  // Moved so that its arc passes through (0, 15) or (12, 12).
  const double r12 = std::hypot(12.0, 12.0);
  // Bisector form between (10, 0) and (0, 10): lines parallel to (1, 1)
  // through the points meet the circle of radius r12 at (10 + t, t) with
  // t^2 + 10 t - 94 = 0.
  const double t = (-10.0 + std::sqrt(100.0 + 4 * 94.0)) / 2.0;
  // Half circle between (10, 0) and (-10, 0): vertical lines through the
  // points meet the circle of radius 15 above the diameter, on the side
  // the arc runs round from the first point to the second.
  const double h = std::sqrt(225.0 - 100.0);
  struct Case {
    const char* what;
    Pt p1, p2, at;
    bool radial;
    Pt to;
    Pt e1, e2;  // the arc's ends after the move
  };
  const Case cases[] = {
      {"radial", {10, 0}, {0, 10}, {7, 7}, true, {12, 12}, {r12, 0}, {0, r12}},
      {"bisector", {10, 0}, {0, 10}, {7, 7}, false, {12, 12}, {10 + t, t}, {t, 10 + t}},
      {"half circle", {10, 0}, {-10, 0}, {0, 12}, false, {0, 15}, {10, h}, {-10, h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = arc_length(c.p1, c.p2, c.at, c.radial);
    Pt p = c.to, previous{};
    int st = -1;
    C_fkdm2_movdim(1, &set, p.data(), previous.data(), &st);
    ASSERT_EQ(st, 0);
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    ASSERT_EQ(C_mgqry_getgt(&line), 3) << "an arc";
    const Rec5 a = reals(line);
    const double r = std::hypot(c.to[0], c.to[1]);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], 0, 1e-9);
    EXPECT_NEAR(a[2], r, 1e-9);
    const auto turn = [](double x) { return std::remainder(x, 2 * std::numbers::pi); };
    EXPECT_NEAR(turn(a[3] - std::atan2(c.e1[1], c.e1[0])), 0, 1e-9) << a[3];
    EXPECT_NEAR(turn(a[4] - std::atan2(c.e2[1], c.e2[0])), 0, 1e-9) << a[4];
    // The witness lines run from the defining points through the arc's
    // ends (and a little on).
    const Pt p_of[2] = {c.p1, c.p2}, e_of[2] = {c.e1, c.e2};
    for (int k = 0; k < 2; ++k) {
      const auto [ws, wf] = ends(qz::dm::slot(qz::dm::kSlotWitness1 + k));
      SCOPED_TRACE(testing::Message() << "witness line " << k + 1 << " to " << wf[0] << ", " << wf[1]);
      EXPECT_TRUE(near(ws, p_of[k], 1e-9));
      const double ex = e_of[k][0] - ws[0], ey = e_of[k][1] - ws[1], fx = wf[0] - ws[0], fy = wf[1] - ws[1];
      EXPECT_NEAR(ex * fy - ey * fx, 0.0, 1e-6) << "through the arc's end";
      EXPECT_GE(fx * ex + fy * ey, ex * ex + ey * ey - 1e-9) << "reaching it";
    }
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test

// The move of a dimension whose witness lines are inclined: after the move
// the inclination is applied again, the witness lines still leave their
// feet at the same slant, the dimension line runs between their crossings
// on the line through the new point, and a text placed beyond a witness
// line is joined to the nearer crossing by an extension line that runs on
// past it (none when it stands between them).
//
// Workload: a handful of moves of one built dimension.
#include <gtest/gtest.h>

#include <cmath>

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
      EXPECT_NEAR(std::fabs(std::atan2(e[0] - s[0], e[1] - s[1])), slant * kDegree, 1e-9);
      q[k] = {s[0] + (e[0] - s[0]) * (25.0 - s[1]) / (e[1] - s[1]), 25.0};
    }
    EXPECT_NEAR(std::fabs(q[0][0]), 25.0 * std::tan(slant * kDegree), 1e-9);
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

}  // namespace
}  // namespace qz::test

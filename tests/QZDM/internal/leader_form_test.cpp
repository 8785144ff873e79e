// Tests of the leader geometry of a radius or diameter that does not fit:
// where the leader starts on the arc, its direction, the text position kept
// clear of the arc, and the text's horizontal shift by the radius at every
// angle band and at the exact turns where no shift applies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "QZDM/dm_fixture.h"
#include "QZDM/internal/leader_form.h"
#include "qz_tolerance.h"

namespace qz::test {
namespace {

class LeaderForm : public DimModel {
 protected:
  // The result for the position (px, py) on the arc record.
  static std::array<double, 8> run(double px, double py, const std::array<double, 5>& arc) {
    const std::array<double, 8> def{px, py, 12.5, -1.0, -2.0, -3.0, -4.0, -5.0};
    std::array<double, 8> out{};
    C_fksy2_arwgen(def.data(), arc.data(), out.data());
    EXPECT_EQ(out[2], 12.5) << "the value is carried over";
    EXPECT_EQ(out[7], -5.0) << "double 7 is carried over";
    return out;
  }
};

// An arc of radius 10 about (100, 50) over the whole turn, so no angle
// snaps; the position lies well outside the arc.
TEST_F(LeaderForm, TheTextShiftsByTheRadiusAwayFromTheArcByAngleBand) {
  const std::array<double, 5> arc{100.0, 50.0, 10.0, -6.283185307179586, 6.283185307179586};
  struct Case {
    const char* what;
    double dx, dy;  // position relative to the centre
    double shift;   // expected x shift in radii
  } cases[] = {
      {"angle 0 adds +r", 40.0, 0.0, 1.0},
      {"first quadrant", 30.0, 30.0, 1.0},
      {"second quadrant", -30.0, 30.0, -1.0},
      {"third quadrant", -30.0, -30.0, -1.0},
      {"fourth quadrant", 30.0, -30.0, 1.0},
      // atanx gives 1.5707963267948966 straight up, below the stored quarter
      // turn 1.570796326794897: the band below a quarter turn applies.
      {"straight up", 0.0, 40.0, 1.0},
      {"straight down", 0.0, -40.0, 1.0},
      {"half turn, exactly", -40.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = run(100.0 + c.dx, 50.0 + c.dy, arc);
    const double a = std::atan2(c.dy, c.dx);
    EXPECT_NEAR(out[5], std::cos(a), 1e-12);
    EXPECT_NEAR(out[6], std::sin(a), 1e-12);
    EXPECT_NEAR(out[3], 100.0 + 10.0 * std::cos(a), 1e-12);
    EXPECT_NEAR(out[4], 50.0 + 10.0 * std::sin(a), 1e-12);
    EXPECT_NEAR(out[0], 100.0 + c.dx + 10.0 * c.shift, 1e-9);
    EXPECT_NEAR(out[1], 50.0 + c.dy, 1e-12);
  }
}

// Angles exactly at the stored turns come from arc ends stored as those
// values: a position outside the arc snaps to the nearer end.
TEST_F(LeaderForm, AnAngleOutsideTheArcSnapsToTheNearerEnd) {
  struct Case {
    const char* what;
    double s, e;    // the arc
    double dx, dy;  // position relative to the centre
    double angle;   // the leader's angle
    double shift;   // x shift in radii
  } cases[] = {
      {"snapped to the stored quarter turn", 0.2, 1.570796326794897, -1.0, 40.0, 1.570796326794897, 0.0},
      {"snapped to the stored half turn", 3.141592653589793, 4.0, -40.0, 1.0, 3.141592653589793, 0.0},
      {"snapped to the stored three-quarter turn", 4.71238898038469, 5.5, -40.0, -1.0, 4.71238898038469, 0.0},
      {"snapped to minus the stored quarter turn", -1.570796326794897, -0.5, -1.0, -40.0, -1.570796326794897, 0.0},
      {"snapped to the start, nearer", 0.5, 1.0, 40.0, 1.0, 0.5, 1.0},
      {"snapped to the end, nearer", 0.5, 1.0, 1.0, 40.0, 1.0, 1.0},
      {"inside stays", 0.5, 1.5, 30.0, 30.0, 0.7853981633974483, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<double, 5> arc{0.0, 0.0, 10.0, c.s, c.e};
    const auto out = run(c.dx, c.dy, arc);
    EXPECT_NEAR(out[5], std::cos(c.angle), 1e-12);
    EXPECT_NEAR(out[6], std::sin(c.angle), 1e-12);
    EXPECT_NEAR(out[3], 10.0 * std::cos(c.angle), 1e-12);
    EXPECT_NEAR(out[4], 10.0 * std::sin(c.angle), 1e-12);
    EXPECT_NEAR(out[0], c.dx + 10.0 * c.shift, 1e-9);
  }
}

TEST_F(LeaderForm, APositionWithinTheRadiusMovesTwoResolutionsOutsideTheArc) {
  const double res = qz::geom::resolution();
  ASSERT_GT(res, 0.0);
  const std::array<double, 5> arc{0.0, 0.0, 10.0, -3.0, 3.0};
  struct Case {
    const char* what;
    double distance;  // from the centre, along 30 degrees
    bool moves;
  } cases[] = {
      {"at the centre's side", 4.0, true},
      {"on the arc", 10.0, true},
      {"just inside radius plus resolution", 10.0 + 0.5 * res, true},
      {"at radius plus two resolutions", 10.0 + 2.0 * res, false},
      {"well outside", 25.0, false},
  };
  const double a = 0.5235987755982988;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double px = c.distance * std::cos(a), py = c.distance * std::sin(a);
    const auto out = run(px, py, arc);
    const double along = c.moves ? 10.0 + 2.0 * res : c.distance;
    EXPECT_NEAR(out[0], along * std::cos(a) + 10.0, 1e-9);
    EXPECT_NEAR(out[1], along * std::sin(a), 1e-9);
  }
}

TEST_F(LeaderForm, NullPointersChangeNothing) {
  const std::array<double, 5> arc{0.0, 0.0, 10.0, 0.0, 3.0};
  std::array<double, 8> def{1, 2, 3, 4, 5, 6, 7, 8};
  std::array<double, 8> out{};
  C_fksy2_arwgen(nullptr, arc.data(), out.data());
  C_fksy2_arwgen(def.data(), nullptr, out.data());
  C_fksy2_arwgen(def.data(), arc.data(), nullptr);
  EXPECT_EQ(out, (std::array<double, 8>{}));
}

}  // namespace
}  // namespace qz::test

// Offset sequences with a gap next to an arc: across a gap the copies are
// not joined, each keeps its ends, and the side of the copy after the gap
// follows the sign rule of the joint code (a line and an arc; two arcs,
// whose code is made positive when the point lies inside both circles or
// outside both).
//
// Workload: one two-element chain per case through the sequence builder.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/model_word.h"
#include "offset_fixture.h"

namespace qz::test {
namespace {

class OffsetGapPaths : public OffsetModel {
 protected:
  struct Run {
    int status = -1;
    double distance = 0;
    std::vector<ElementPointer> results;
  };
  Run run(const std::vector<ElementPointer>& list, double px, double py, double d) {
    Run r;
    r.results.assign(list.size(), ElementPointer{-1, -1});
    double points[4] = {px, py, 0, 0};
    r.distance = d;
    C_fkof1_offut2(0, list.data(), points, static_cast<int>(list.size()), &r.distance, r.results.data(), &r.status);
    return r;
  }
  static std::vector<double> five(const ElementPointer& e) {
    std::vector<double> v(5);
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, v.data()), 0);
    return v;
  }
  // The copy is an arc round (cx, cy) of radius r over the angles a0..a1.
  void expect_arc(const ElementPointer& e, double cx, double cy, double r, double a0, double a1) {
    ASSERT_TRUE(live(e));
    ASSERT_EQ(C_mgqry_getgt(&e), 3);
    const auto v = five(e);
    EXPECT_NEAR(v[0], cx, 1e-9);
    EXPECT_NEAR(v[1], cy, 1e-9);
    EXPECT_NEAR(v[2], r, 1e-9);
    EXPECT_NEAR(std::remainder(v[3] - a0, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(std::remainder(v[4] - a1, 2 * kPi), 0, 1e-9);
  }
};

TEST_F(OffsetGapPaths, ALineAndAnArcAcrossAGapAreOffsetToTheSameSideUnjoined) {
  // The line (0, 0)-(10, 0), then a gap to the arc round (15, 4) of radius
  // 5 from (12, 0) round to (20, 4). Offset by 1 toward (5, 3): the line to
  // y = 1 with its ends kept; the arc (code 3, a line before it: the
  // distance changes sign) to radius 4, its angles kept.
  const double a0 = std::atan2(-0.8, -0.6) + 2 * kPi;
  const ElementPointer l = line(0, 0, 10, 0), a = arc(15, 4, 5, a0, 2 * kPi);
  const Run r = run({l, a}, 5, 3, 1);
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(live(r.results[0]));
  double s[2], e[2];
  int st = 1;
  C_mgqry_endpts(&r.results[0], s, e, qz::vmi::Direction{}, qz::vmi::Direction{}, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(s[0], 0, 1e-9);
  EXPECT_NEAR(s[1], 1, 1e-9);
  EXPECT_NEAR(e[0], 10, 1e-9);
  EXPECT_NEAR(e[1], 1, 1e-9);
  expect_arc(r.results[1], 15, 4, 4, a0, 2 * kPi);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetGapPaths, TwoArcsAcrossAGapTakeTheirSidesFromThePoint) {
  // The arc round the origin from (0, -5) to (5, 0), then a gap to the end
  // (3, 1) of the arc round (8, 1) from (8, 6) to (3, 1): code -4, the
  // second arc runs backwards. With the point inside one circle and outside
  // the other the code stays negative and the distance changes sign (one
  // copy inward, one outward); inside both or outside both it becomes
  // positive and both copies go the same way.
  struct Case {
    const char* what;
    double px, py;
    double r1, r2;
  };
  const Case cases[] = {
      {"inside the first circle only", 2, 0, 4, 6},
      {"inside both circles", 4, 2, 4, 4},
      {"outside both circles", -20, 0, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer a1 = arc(0, 0, 5, -kPi / 2, 0), a2 = arc(8, 1, 5, kPi / 2, kPi);
    const Run r = run({a1, a2}, c.px, c.py, 1);
    ASSERT_EQ(r.status, 0);
    expect_arc(r.results[0], 0, 0, c.r1, -kPi / 2, 0);
    expect_arc(r.results[1], 8, 1, c.r2, kPi / 2, kPi);
  }
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test

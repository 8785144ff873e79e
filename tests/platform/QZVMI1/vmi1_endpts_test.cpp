// Tests of the end points and end directions of stored elements: lines,
// arcs, points and curves (the ends of their shown range), and refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "support/curve_fixture.h"
#include "support/geom_fixture.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

using EndPoints = GeomModel;

TEST_F(EndPoints, LinesArcsPointsAndCurvesByTheirEnds) {
  struct Case {
    ElementPointer e;
    double p1[2], p2[2], t1[2], t2[2];
  };
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      // The line y = 2 from x = 1 to x = 4 as the model builder stores it:
      // normal (0, -1), c = -2, positions -1 and -4; and the other way round.
      {store_reals(2, 0, {0.0, -1.0, -2.0, -1.0, -4.0}), {1, 2}, {4, 2}, {1, 0}, {1, 0}},
      {store_reals(2, 0, {0.0, -1.0, -2.0, -4.0, -1.0}), {4, 2}, {1, 2}, {-1, 0}, {-1, 0}},
      {store_reals(3, 1, {1.0, 1.0, 2.0, 0.0, 1.5707963267948966}), {3, 1}, {1, 3}, {0, 1}, {-1, 0}},
      {store_reals(1, 0, {5.0, 6.0}), {5, 6}, {5, 6}, {0, 0}, {0, 0}},
      // A circle curve shown from the middle of quarter 1 to the end of quarter 2.
      {[&] {
         auto r = circle_curve_reals(0.0, 0.0, 10.0);
         r[1] = 0.5;
         r[2] = 2.0;
         return store_reals(15, 1, r);
       }(),
       {10 * h, 10 * h}, {-10, 0}, {-h, h}, {0, -1}},
  };
  for (const Case& c : cases) {
    double p1[2] = {}, p2[2] = {}, t1[2] = {}, t2[2] = {};
    int st = 1;
    C_mgqry_endpts(&c.e, p1, p2, t1, t2, &st);
    ASSERT_EQ(st, 0) << c.e.index;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(p1[i], c.p1[i], 1e-9) << c.e.index;
      EXPECT_NEAR(p2[i], c.p2[i], 1e-9) << c.e.index;
      EXPECT_NEAR(t1[i], c.t1[i], 1e-6) << c.e.index;
      EXPECT_NEAR(t2[i], c.t2[i], 1e-6) << c.e.index;
    }
  }
}

TEST_F(EndPoints, ElementsWithoutEndsLeaveTheOutputs) {
  const ElementPointer text = store(1000, 3, std::vector<std::int32_t>(16, 0));
  const ElementPointer short_line = store_reals(2, 0, {0.0, 1.0});
  const ElementPointer stub_curve = store_reals(15, 0, {1.0, 0.0, 1.0, 1.0});
  for (const ElementPointer& e : {text, short_line, stub_curve, ElementPointer{model, 0}}) {
    double p1[2] = {7, 7}, p2[2] = {7, 7};
    int st = 0;
    C_mgqry_endpts(&e, p1, p2, nullptr, nullptr, &st);
    EXPECT_EQ(st, 1) << e.index;
    EXPECT_EQ(p1[0], 7.0);
    EXPECT_EQ(p2[1], 7.0);
  }
}

}  // namespace
}  // namespace qz::test

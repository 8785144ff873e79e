// Crossing of two stored elements and the shown range of stored curves.
#include <cmath>
#include <cstdint>
#include <vector>

#include "qz_tolerance.h"
#include "qzut2.h"
#include "support/geom_fixture.h"

namespace {

// Stores small elements in a model and reads them back through their handles with two calls.
// C_intsc_point crosses two elements and gives status 0 for a point, 1 for no crossing and 2 for
// an operand it cannot use; C_splin_spinfo gives a curve's segment count and shown range, with
// status 1 for a refusal. Outputs are preset to odd values, so the tests also see that a failed
// call leaves them alone. An offset curve holds its base's index, so the base has to be stored
// first.
class Elements : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    // The resolution used by the geometry calls lives in shared state, so it is set for each test.
    UNITS.set_real(8, 0.001);
  }
  // A curve of subtype st with n segments of 20 words after the range.
  ElementPointer curve(int st, int n, std::vector<double> range) {
    std::vector<double> reals = range;
    // Four range reals, ten reals per segment and two more, then two single words below: 6 words
    // too few for another segment. With n = 2 that is 54 words, and (54 - 8) / 20 must round down
    // to 2.
    reals.resize(4 + 10 * n + 2, 0.0);
    auto w = qz::test::words_of(reals);
    w.push_back(0);
    w.push_back(0);
    return store(15, st, w);
  }
};

TEST_F(Elements, CrossingNearestTheReferences) {
  const ElementPointer xaxis = store_reals(2, 0, {0, 1, 0, 0, 1});
  const ElementPointer x2 = store_reals(2, 0, {1, 0, 2, 0, 1});
  // Here -y = -1, which is y = 1 running in -x, so the parallel case has opposite normals.
  const ElementPointer y1back = store_reals(2, 0, {0, -1, -1, 0, 1});
  // The stored range ends at a quarter turn, yet (-5, 0) at half a turn is an expected crossing.
  const ElementPointer circle = store_reals(3, 0, {0, 0, 5, 0, qz::geom::kPi / 2});  // arc taken as full circle
  const ElementPointer circle2 = store_reals(3, 0, {8, 0, 5, 0, 2 * qz::geom::kPi});
  const ElementPointer pt = store_reals(1, 0, {3, 7});
  const ElementPointer pt_in = store_reals(1, 0, {0, 2});
  // The point count comes first, then the x, y pairs. The reference (10, 18) is nearest the
  // segment x = 10, which spans y from 10 to 20; only its extension reaches the x axis, at (10,
  // 0).
  const ElementPointer multi = store_reals(21, 0, {3, 0, 10, 10, 10, 10, 20});  // (0,10) (10,10) (10,20)
  const ElementPointer table = store_reals(3003, 0, {1, 2, 3, 4, 5});
  const double far_left[2] = {-9, 1}, far_right[2] = {9, 1}, low[2] = {4, -1}, top[2] = {10, 18};
  const struct {
    const char* name;
    ElementPointer a, b;
    const double* ra;
    const double* rb;
    int status;
    double point[2];
  } cases[] = {
      {"two lines", xaxis, x2, nullptr, nullptr, 0, {2, 0}},
      {"parallel lines", xaxis, y1back, nullptr, nullptr, 1, {9, 9}},
      {"line and arc, left reference", xaxis, circle, far_left, far_left, 0, {-5, 0}},
      {"arc and line, right reference", circle, xaxis, far_right, far_right, 0, {5, 0}},
      {"two circles, lower reference", circle, circle2, low, low, 0, {4, -3}},
      {"point on a line: its foot", pt, xaxis, nullptr, nullptr, 0, {3, 0}},
      {"line and a point: the foot too", x2, pt, nullptr, nullptr, 0, {2, 7}},
      {"point and circle", pt_in, circle, nullptr, nullptr, 0, {0, 5}},
      {"multi-line: the segment nearest its reference, unbounded", multi, xaxis, top, nullptr, 0, {10, 0}},
      {"multi-line segment crossing a line", multi, x2, nullptr, nullptr, 0, {2, 10}},
      {"other type", table, xaxis, nullptr, nullptr, 2, {9, 9}},
  };
  for (const auto& c : cases) {
    // Rows without a crossing expect (9, 9) back, which shows that the point was not written.
    double p[2] = {9, 9};
    int st = -1;
    C_intsc_point(&c.a, &c.b, c.ra, c.rb, p, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_NEAR(p[0], c.point[0], 1e-12) << c.name;
    EXPECT_NEAR(p[1], c.point[1], 1e-12) << c.name;
  }
  double p[2];
  int st = -1;
  // This handle is made by hand, not returned by a store call; it must give the same status as an
  // unsupported type.
  const ElementPointer none{model, 12 * 500 + 1};
  C_intsc_point(&none, &xaxis, nullptr, nullptr, p, &st);
  EXPECT_EQ(st, 2);
}

TEST_F(Elements, CurveCountAndShownRange) {
  const ElementPointer two = curve(0, 2, {1, 0.25, 2, 0.75});
  const ElementPointer ellipse = curve(1, 4, {1, 0, 4, 1});
  int n = -1, f = -1, l = -1, st = -1;
  double pf = -1, pl = -1;
  C_splin_spinfo(&two, &n, &f, &pf, &l, &pl, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(pf, 0.25);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(pl, 0.75);
  // The range outputs are optional: null pointers are skipped and the count still arrives.
  C_splin_spinfo(&ellipse, &n, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 4);
  // Subtype 3: its points less one. The closed outline of a picture frame:
  // range 1, 0, 4, 1, four corners and the first corner again (28 words).
  const ElementPointer outline = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0});
  C_splin_spinfo(&outline, &n, &f, &pf, &l, &pl, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(l, 4) << "count and range agree";
  // Eight coordinates make four points, so three segments; the ends need not meet.
  const ElementPointer open3 = store_reals(15, 3, {1, 0, 3, 1, 0, 0, 1, 0, 2, 0, 3, 0});
  C_splin_spinfo(&open3, &n, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(n, 3);
  const ElementPointer one_point = store_reals(15, 3, {1, 0, 1, 1, 5, 5});
  C_splin_spinfo(&one_point, &n, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(st, 1) << "one point is no curve";
  // An offset curve counts the segments of its base (word 10).
  auto ow = qz::test::words_of({2, 0.5, 3, 0.5, 1.5});
  // Five reals take words 0 to 9, so the base index lands in word 10.
  ow.push_back(ellipse.index);
  const ElementPointer offset = store(15, 2, ow);
  C_splin_spinfo(&offset, &n, &f, &pf, &l, &pl, &st);
  EXPECT_EQ(st, 0);
  // The count is the base's 4, although the offset curve shows only places 2 to 3.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(pf, 0.5);
  EXPECT_EQ(l, 3);
}

TEST_F(Elements, CurveQueryRefusals) {
  const ElementPointer line = store_reals(2, 0, {0, 1, 0, 0, 1});
  // Only 4 words follow the range, less than the 20 of one segment.
  const ElementPointer too_short = store(15, 0, qz::test::words_of({1, 0, 1, 1, 0, 0}));
  auto ow = qz::test::words_of({1, 0, 1, 1, 1});
  ow.push_back(line.index);
  const ElementPointer offset_of_line = store(15, 2, ow);
  auto self = qz::test::words_of({1, 0, 1, 1, 1});
  self.push_back(0);
  const ElementPointer offset_unset = store(15, 2, self);
  const ElementPointer big{model, 1 << 30};
  for (const ElementPointer& e : {line, too_short, offset_of_line, offset_unset, big}) {
    int n = -7, st = -1;
    C_splin_spinfo(&e, &n, nullptr, nullptr, nullptr, nullptr, &st);
    EXPECT_EQ(st, 1) << e.index;
    EXPECT_EQ(n, -7) << "outputs untouched";
  }
  int st = -1;
  // The status is still written when the element and the other outputs are null.
  C_splin_spinfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(st, 1);
}

}  // namespace

// End points of elements and multi-line segment queries of the model
// interface stand-in, on fixtures of lines, arcs, curves and multi-lines:
// the pick distance from both sides, segment numbers outside the data, and
// damaged multi-line data.
#include <cmath>
#include <limits>

#include "qz_tolerance.h"
#include "qzfk2.h"
#include "qzty2.h"
#include "qzvmi1.h"
#include "support/curve_fixture.h"
#include "support/geom_fixture.h"

namespace {

class Vmi1Geometry : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    UNITS.set_real(8, 0.001);  // one millimetre is 1.0: the pick distance is 2.0
  }
  // (0, 0) - (10, 0) - (10, 10) - (20, 10): three segments.
  ElementPointer zigzag() { return multi_line({{0, 0}, {10, 0}, {10, 10}, {20, 10}}); }
};

TEST_F(Vmi1Geometry, SegmentAtAPick) {
  const ElementPointer ml = zigzag();
  const struct {
    const char* name;
    double pick[2];
    int status, segment;
    double moved[2];
  } cases[] = {
      {"above the first", {5, 1}, 1, 1, {5, 0}},
      {"just inside the pick distance", {5, 1.999}, 1, 1, {5, 0}},
      {"just outside it", {5, 2.001}, 2, 0, {5, 2.001}},
      {"right of the second", {11, 5}, 1, 2, {10, 5}},
      {"above the third", {15, 11}, 1, 3, {15, 10}},
      {"at the first corner, nearer the second", {10.5, 0.5}, 1, 2, {10, 0.5}},
      {"beyond the last point", {22.5, 10}, 2, 0, {22.5, 10}},
      {"inside the bend, far from all", {5, 5}, 2, 0, {5, 5}},
  };
  for (const auto& c : cases) {
    double p[2] = {c.pick[0], c.pick[1]}, line[5] = {9, 9, 9, 9, 9};
    int k = 0, st = -1;
    C_meqry_mlmkln(1, &ml, p, &k, line, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_EQ(k, c.segment) << c.name;
    EXPECT_NEAR(p[0], c.moved[0], 1e-12) << c.name;
    EXPECT_NEAR(p[1], c.moved[1], 1e-12) << c.name;
    if (st == 1) {
      // The moved point lies on the record, inside its range.
      EXPECT_NEAR(line[0] * p[0] + line[1] * p[1], line[2], 1e-12) << c.name;
      const double t = line[1] * p[0] - line[0] * p[1];
      EXPECT_TRUE(t >= line[3] - 1e-12 && t <= line[4] + 1e-12) << c.name;
    } else {
      EXPECT_EQ(line[0], 9.0) << "untouched";
    }
  }
}

TEST_F(Vmi1Geometry, SegmentCountReferenceLineAndRecords) {
  const ElementPointer ml = zigzag();
  double p[2] = {11, 6}, line[5];
  int n = 0, st = -1;
  C_meqry_mlmkln(2, &ml, p, &n, line, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(p[0], 11.0) << "mode 2 does not move the point";
  // The reference line: segment 2, x = 10 running up (normal (-1, 0)).
  EXPECT_NEAR(line[0], -1.0, 1e-15);
  EXPECT_NEAR(line[1], 0.0, 1e-15);
  EXPECT_NEAR(line[2], -10.0, 1e-12);
  const struct {
    int segment, status;
    double record[5];
  } cases[] = {
      {0, 2, {}},
      {1, 1, {0, 1, 0, 0, 10}},
      {2, 1, {-1, 0, -10, 0, 10}},
      {3, 1, {0, 1, 10, 10, 20}},
      {4, 2, {}},
      {-1, 2, {}},
  };
  for (const auto& c : cases) {
    double rec[5] = {9, 9, 9, 9, 9};
    int k = c.segment;
    double at[2] = {0.0, 0.0};
    C_meqry_mlmkln(3, &ml, at, &k, rec, &st);
    EXPECT_EQ(st, c.status) << c.segment;
    const int r = C_bnd_getlsgmt(0, &ml, c.segment, rec);
    EXPECT_EQ(r, c.status == 1 ? 0 : 1) << c.segment;
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(rec[i], c.status == 1 ? c.record[i] : 9.0, 1e-12) << c.segment << " " << i;
  }
  double rec[5];
  EXPECT_EQ(C_bnd_getlsgmt(1, &ml, 1, rec), 1) << "only mode 0";
  // End points of one segment.
  double s[2], e[2], d[2];
  C_meqry_mlsend(&ml, 2, s, e, d, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(s[0], 10.0);
  EXPECT_EQ(s[1], 0.0);
  EXPECT_EQ(e[1], 10.0);
  EXPECT_EQ(d[1], 1.0);
  for (int k : {0, 4}) {
    C_meqry_mlsend(&ml, k, s, e, d, &st);
    EXPECT_EQ(st, 1) << k;
  }
}

TEST_F(Vmi1Geometry, DamagedMultiLinesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ElementPointer cases[] = {
      store_reals(21, 0, {0, 0, 0, 1, 1}),           // no points
      store_reals(21, 0, {1, 0, 0, 1, 1}),           // one point
      store_reals(21, 0, {2.5, 0, 0, 1, 1, 2, 2}),   // not a whole count
      store_reals(21, 0, {3, 0, 0, 1, 1}),           // more points than the payload holds
      store_reals(21, 0, {1e9, 0, 0, 1, 1}),
      store_reals(21, 0, {nan, 0, 0, 1, 1}),
      store_reals(21, 0, {2, 0, nan, 1, 1}),         // a point that is no number
      store_reals(21, 0, {-2, 0, 0, 1, 1}),
      store_reals(15, 3, {1, 0, 1, 1, 0, 0, 1, 1}),  // a point curve is no multi-line
      ElementPointer{model, 1 << 20},                 // no element
  };
  for (const ElementPointer& ml : cases) {
    for (int mode : {1, 2, 3}) {
      double p[2] = {0.5, 0.5}, line[5];
      int k = 1, st = -1;
      C_meqry_mlmkln(mode, &ml, p, &k, line, &st);
      EXPECT_EQ(st, 2) << ml.index << " mode " << mode;
    }
    double s[2], e[2], d[2], d2[2];
    int st = -1;
    C_meqry_mlsend(&ml, 1, s, e, d, &st);
    EXPECT_EQ(st, 1) << ml.index;
    if (C_mgqry_getgt(&ml) == 15) continue;  // a readable curve has end points
    C_mgqry_endpts(&ml, s, e, d, d2, &st);
    EXPECT_EQ(st, 1) << ml.index;
  }
  const ElementPointer ml = zigzag();
  double p[2] = {5, 0}, line[5];
  int k = 1, st = -1;
  C_meqry_mlmkln(4, &ml, p, &k, line, &st);
  EXPECT_EQ(st, 2) << "unknown mode";
  // A segment whose points coincide has no record; the pick finds the next.
  const ElementPointer doubled = multi_line({{0, 0}, {0, 0}, {5, 0}});
  k = 1;
  C_meqry_mlmkln(3, &doubled, p, &k, line, &st);
  EXPECT_EQ(st, 2);
  C_meqry_mlmkln(1, &doubled, p, &k, line, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(k, 2);
}

TEST_F(Vmi1Geometry, EndPointsAndDirections) {
  const ElementPointer line = store_reals(2, 0, {0, 1, 3, -2, 5});  // y = 3, x from -2 to 5
  const ElementPointer arc = store_reals(3, 0, {1, 1, 2, 0, qz::geom::kPi / 2});
  const ElementPointer circle = store_reals(3, 0, {1, 1, 2, 0, 2 * qz::geom::kPi});
  std::vector<double> hr = qz::test::hump_reals();
  hr[1] = 0.25;
  hr[3] = 0.75;
  const ElementPointer hump = store_reals(15, 0, hr);
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 5, 2, 0}));
  const ElementPointer offset = offset_curve(hump, 1, {1, 0.5, 1, 0.5});
  const ElementPointer ml = zigzag();
  // The members a dimension takes its ends from, besides: lines as the model
  // builder stores them, y = 2 with normal (0, -1) and c = -2 (positions -1
  // and -4 are x = 1 and x = 4; the running direction (-1, 0) in either
  // order), and a curve shown from inside one of its segments.
  const ElementPointer falling = store_reals(2, 0, {0, -1, -2, -1, -4});
  const ElementPointer rising = store_reals(2, 0, {0, -1, -2, -4, -1});
  auto shown = qz::test::circle_curve_reals(0, 0, 10);
  shown[1] = 0.5;  // from the middle of quarter 1 to the end of quarter 2
  shown[2] = 2;
  const ElementPointer part = store_reals(15, 1, shown);
  const double r5 = 1 / std::sqrt(5.0), h = std::sqrt(0.5);
  const struct {
    const char* name;
    const ElementPointer* e;
    double start[2], end[2], sdir[2], edir[2];
  } cases[] = {
      {"line", &line, {-2, 3}, {5, 3}, {1, 0}, {1, 0}},
      {"arc", &arc, {3, 1}, {1, 3}, {0, 1}, {-1, 0}},
      {"full circle", &circle, {3, 1}, {3, 1}, {0, 1}, {0, 1}},
      {"cubic, shown from 0.25 to 0.75", &hump, {2.5, 1.875}, {7.5, 1.875}, {2 * r5, r5}, {2 * r5, -r5}},
      {"closed ellipse", &ellipse, {5, 0}, {5, 0}, {0, 1}, {0, 1}},
      {"offset curve at the top of its base", &offset, {5, 3.5}, {5, 3.5}, {1, 0}, {1, 0}},
      {"multi-line", &ml, {0, 0}, {20, 10}, {1, 0}, {1, 0}},
      {"line, positions falling", &falling, {1, 2}, {4, 2}, {-1, 0}, {-1, 0}},
      {"line, positions rising", &rising, {4, 2}, {1, 2}, {-1, 0}, {-1, 0}},
      {"circle curve, part shown", &part, {10 * h, 10 * h}, {-10, 0}, {-h, h}, {0, -1}},
  };
  for (const auto& c : cases) {
    double s[2] = {9, 9}, e[2] = {9, 9}, sd[2] = {9, 9}, ed[2] = {9, 9};
    int st = -1;
    C_mgqry_endpts(c.e, s, e, sd, ed, &st);
    ASSERT_EQ(st, 0) << c.name;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(s[i], c.start[i], 1e-12) << c.name;
      EXPECT_NEAR(e[i], c.end[i], 1e-12) << c.name;
      EXPECT_NEAR(sd[i], c.sdir[i], 1e-12) << c.name;
      EXPECT_NEAR(ed[i], c.edir[i], 1e-12) << c.name;
    }
    double s2[2], e2[2];
    C_mgqry_ends(c.e, s2, e2, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(s2[0], s[0]);
    EXPECT_EQ(e2[1], e[1]);
  }
}

TEST_F(Vmi1Geometry, EndPointsRefused) {
  const ElementPointer point = store_reals(1, 0, {1, 2});
  const ElementPointer text = store_reals(1000, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<double> hr = qz::test::hump_reals();
  hr[0] = 0;  // the shown range starts at segment 0
  const ElementPointer before = store_reals(15, 0, hr);
  hr[0] = 1;
  hr[2] = 2;  // and ends after the only segment
  const ElementPointer after = store_reals(15, 0, hr);
  hr[2] = 1;
  hr[3] = 1.5;  // a parameter beyond the segment
  const ElementPointer beyond = store_reals(15, 0, hr);
  const ElementPointer zero_line = store_reals(2, 0, {0, 0, 0, 0, 1});
  const ElementPointer dead{model, 1 << 20}, none{model, 0};
  const ElementPointer short_line = store_reals(2, 0, {0, 1});
  const ElementPointer stub_curve = store_reals(15, 0, {1, 0, 1, 1});  // a range and no segment
  for (const ElementPointer* e :
       {&point, &text, &before, &after, &beyond, &zero_line, &dead, &none, &short_line, &stub_curve}) {
    double s[2] = {9, 9}, d[2] = {9, 9};
    int st = -1;
    C_mgqry_endpts(e, s, s, d, d, &st);
    EXPECT_EQ(st, 1) << e->index;
    EXPECT_EQ(s[0], 9.0) << "untouched";
  }
}

TEST_F(Vmi1Geometry, EllipseRecordOfAnEllipseCurve) {
  const qz::test::EllipseAxes axes{3, -2, 5, 2, 0.3};
  const ElementPointer full = store_reals(15, 1, qz::test::ellipse_reals(axes));
  auto half = qz::test::ellipse_reals(axes);
  half[0] = 2;  // quarters 2 and 3: from the second axis end to its opposite
  half[1] = 0;
  half[2] = 3;
  half[3] = 1;
  const ElementPointer part = store_reals(15, 1, half);
  const struct {
    const ElementPointer* e;
    double s, f;
  } cases[] = {{&full, 0, 2 * qz::geom::kPi}, {&part, qz::geom::kPi / 2, 3 * qz::geom::kPi / 2}};
  for (const auto& c : cases) {
    double r[7];
    int st = -1;
    C_fkan1_cvelel(c.e, r, &st);
    ASSERT_EQ(st, 0);
    const double expect[7] = {3, -2, 5, 2, 0.3, c.s, c.f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(r[i], expect[i], 1e-12) << i;
  }
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  double r[7] = {9};
  int st = -1;
  C_fkan1_cvelel(&hump, r, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(r[0], 9.0);
}

TEST_F(Vmi1Geometry, EveryLiveCurveIsItsOwnOwner) {
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 4, 2, 0}));
  const ElementPointer spline = store_reals(15, 0, qz::test::hump_reals());
  const ElementPointer points = store_reals(15, 3, qz::test::point_curve_reals({{0, 0}, {1, 0}, {1, 1}}));
  for (const ElementPointer& c : {ellipse, spline, points}) {
    ElementPointer owner{};
    EXPECT_EQ(C_meqry_splchk(&c, 0, &owner), 0);
    EXPECT_EQ(owner.model, c.model);
    EXPECT_EQ(owner.index, c.index);
  }
  EXPECT_EQ(C_mgqry_getsgt(&ellipse), 1) << "the owner's subtype marks the ellipse";
  // Not a curve, a dead element, no output: refused, owner untouched.
  const ElementPointer line = store_reals(2, 0, {0, 1, 0, 0, 5});
  const ElementPointer dead{spline.model, spline.index + 1200};
  for (const ElementPointer& e : {line, dead}) {
    ElementPointer owner{7, 7};
    EXPECT_EQ(C_meqry_splchk(&e, 0, &owner), 1);
    EXPECT_EQ(owner.index, 7);
  }
}

}  // namespace

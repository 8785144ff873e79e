// Curve evaluation on exact cases: ellipse quarters on their ellipse,
// offset curves at their offset, feet and places that round trip, segment
// records and line crossings against closed forms, and the crossings of
// curves with other elements.
#include <cmath>
#include <vector>

#include "qz_curve.h"
#include "qz_tolerance.h"
#include "qzut2.h"
#include "support/geom_fixture.h"

namespace {

class Curve : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    UNITS.set_real(8, 0.001);
  }
  // The four reals lead the record, with the range 0 to 4 in the middle, so this suits a base of
  // four segments such as an ellipse. The one-segment hump needs {1, 0, 1, 1}.
  ElementPointer offset_of(const ElementPointer& base, double d) { return offset_curve(base, d, {1, 0, 4, 1}); }
  // The point and derivative of segment k at t through the bay services.
  bool bay_point(const ElementPointer& c, int k, double t, double* p, double* d) {
    // The segment record is fetched, converted in place by blnbay and then evaluated. The first
    // two calls report by return value, baypt through st, which starts at -1 so that a status left
    // unwritten counts as a failure.
    double bay[16];
    if (C_splin_getbay(&c, k, bay) != 0) return false;
    if (C_splin_blnbay(bay, bay) != 0) return false;
    int st = -1;
    C_splin_baypt(t, bay, d, p, &st);
    return st == 0;
  }
};

// Centre (3, -2), semi-axes 5 and 2, turned by 0.3 radians.
const qz::test::EllipseAxes kTilted{3, -2, 5, 2, 0.3};

TEST_F(Curve, EllipseQuartersLieOnTheEllipse) {
  const ElementPointer e = store_reals(15, 1, qz::test::ellipse_reals(kTilted));
  ASSERT_EQ(payload(e).size(), 94u);
  for (int k = 1; k <= 4; ++k) {
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0;
      double p[2], d[2];
      ASSERT_TRUE(bay_point(e, k, t, p, d)) << k << " " << t;
      EXPECT_NEAR(kTilted.residual(p[0], p[1]), 0.0, 1e-12) << k << " " << t;
    }
    // The stored tangents are the derivatives at both ends.
    double p[2], d0[2], d1[2];
    ASSERT_TRUE(bay_point(e, k, 0.0, p, d0));
    ASSERT_TRUE(bay_point(e, k, 1.0, p, d1));
    // Four leading reals fill words 0 to 7, then each quarter takes 20 words. Quarter 3 starts at
    // word 48, with its start tangent at words 52 and 54 and its end tangent at 64 and 66.
    const int w = 8 + 20 * (k - 1);
    EXPECT_NEAR(d0[0], real_at_word(e, w + 4), 1e-12 * kTilted.a);
    EXPECT_NEAR(d0[1], real_at_word(e, w + 6), 1e-12 * kTilted.a);
    EXPECT_NEAR(d1[0], real_at_word(e, w + 16), 1e-12 * kTilted.a);
    EXPECT_NEAR(d1[1], real_at_word(e, w + 18), 1e-12 * kTilted.a);
  }
  double data[5], axes[6];
  int st = -1;
  // cvrpel gives centre, semi-axes and angle in five reals. cvrpe2 gives six: the centre and the
  // two semi-axes as vectors, the second turned a quarter turn to the left of the first.
  C_splin_cvrpel(&e, data, &st);
  ASSERT_EQ(st, 0);
  const double expect[5] = {3, -2, 5, 2, 0.3};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(data[i], expect[i], 1e-12) << i;
  C_splin_cvrpe2(&e, axes, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(axes[2], 5 * std::cos(0.3), 1e-12);
  EXPECT_NEAR(axes[3], 5 * std::sin(0.3), 1e-12);
  EXPECT_NEAR(axes[4], -2 * std::sin(0.3), 1e-12);
  EXPECT_NEAR(axes[5], 2 * std::cos(0.3), 1e-12);
}

TEST_F(Curve, EllipseDataRefusedForOtherCurves) {
  auto skew = qz::test::ellipse_reals(kTilted);
  skew[4 + 20] += 0.01;  // third quarter's start point off the symmetry
  const ElementPointer bad = store_reals(15, 1, skew);
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  const ElementPointer line = store_reals(2, 0, {0, 1, 0, 0, 1});
  for (const ElementPointer& c : {bad, hump, line}) {
    // Six places, because cvrpe2 works on the same array as cvrpel and has one real more to fill.
    // The 9s show that a refusal leaves it alone.
    double data[6] = {9, 9, 9, 9, 9, 9};
    int st = -1;
    C_splin_cvrpel(&c, data, &st);
    EXPECT_EQ(st, 1) << c.index;
    C_splin_cvrpe2(&c, data, &st);
    EXPECT_EQ(st, 1) << c.index;
    EXPECT_EQ(data[0], 9.0);
  }
}

TEST_F(Curve, OffsetCurvePointsLieAtTheOffset) {
  // A counter-clockwise ellipse: the left normal points inward. The inward
  // offset stays below the least radius of curvature (b^2 / a = 0.8).
  const ElementPointer e = store_reals(15, 1, qz::test::ellipse_reals(kTilted));
  // The positive offset goes inward and is limited by the 0.8; the negative one goes outward from
  // a convex curve, where curvature sets no limit, so 0.75 is fine.
  for (double d : {0.5, -0.75}) {
    const ElementPointer off = offset_of(e, d);
    for (int k = 1; k <= 4; ++k) {
      for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        double p[2], tan[2], base[2], btan[2];
        ASSERT_TRUE(bay_point(off, k, t, p, tan));
        ASSERT_TRUE(bay_point(e, k, t, base, btan));
        // Along the base's left normal, at the offset.
        const double len = std::hypot(btan[0], btan[1]);
        // The left normal of a tangent (x, y) is (-y, x) divided by its length, hence the minus in
        // the first coordinate and the plus in the second.
        EXPECT_NEAR(p[0], base[0] - d * btan[1] / len, 1e-12);
        EXPECT_NEAR(p[1], base[1] + d * btan[0] / len, 1e-12);
        // The nearest point of the base is that point, at |d|.
        double foot[2];
        int st = -1;
        // Finding the base point again needs the offset to stay below the radius of curvature;
        // beyond it another point of the ellipse could be nearer. Tangent, segment and parameter
        // are not wanted and may be null.
        C_splin_ptxrp(p, &e, p, foot, nullptr, nullptr, nullptr, &st);
        ASSERT_EQ(st, 0);
        EXPECT_NEAR(std::hypot(p[0] - foot[0], p[1] - foot[1]), std::fabs(d), 1e-9) << k << " " << t;
        // The offset tangent is parallel to the base's.
        EXPECT_NEAR(tan[0] * btan[1] - tan[1] * btan[0], 0.0, 1e-9);
      }
    }
  }
}

TEST_F(Curve, FeetSegmentsAndParametersRoundTrip) {
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals(kTilted));
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  // After the four leading reals come the corners of a 4 by 3 rectangle, counter-clockwise, with
  // the first repeated to close it: five points, four segments.
  const ElementPointer frame = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0});
  const ElementPointer off = offset_of(ellipse, 0.5);
  // The offset curve already lies 0.5 inside the ellipse, so going 0.2 further left makes 0.7,
  // still under the least radius 0.8.
  const struct {
    const char* name;
    const ElementPointer* curve;
    int segments;
    double away;  // distance off the curve, to its left (below every curvature radius)
  } cases[] = {
      {"ellipse", &ellipse, 4, 0.3},
      {"cubic", &hump, 1, 0.5},
      {"point curve", &frame, 4, 0.4},
      {"offset curve", &off, 4, 0.2},
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= c.segments; ++k) {
      // Places inside a segment keep the segment number unambiguous, as a joint belongs to two. On
      // the 3 long sides of the frame t = 0.2 is 0.6 from the corner, more than the 0.4 stepped
      // away, so the foot stays on the same side.
      for (double t : {0.2, 0.5, 0.7}) {
        double p[2], d[2];
        ASSERT_TRUE(bay_point(*c.curve, k, t, p, d)) << c.name;
        double q[2] = {p[0], p[1]}, tan[2];
        int seg = 0, st = -1;
        double par = -1;
        // One array serves as the point and as the result, so the service has to finish reading
        // its input before it writes the foot.
        C_splin_ptxrp(q, c.curve, q, q, tan, &seg, &par, &st);  // the foot of a point on the curve
        ASSERT_EQ(st, 0) << c.name;
        EXPECT_EQ(seg, k) << c.name;
        EXPECT_NEAR(par, t, 1e-9) << c.name << " " << k;
        EXPECT_NEAR(q[0], p[0], 1e-12) << c.name;
        EXPECT_NEAR(q[1], p[1], 1e-12) << c.name;
        EXPECT_NEAR(std::hypot(tan[0], tan[1]), 1.0, 1e-12) << "unit tangent";
        // A point to the left of the curve has its foot back and a positive
        // cross product of the tangent and the way to the point.
        const double len = std::hypot(d[0], d[1]);
        const double x[2] = {p[0] - c.away * d[1] / len, p[1] + c.away * d[0] / len};
        double foot[2];
        C_splin_ptxrp(x, c.curve, nullptr, foot, tan, &seg, &par, &st);
        ASSERT_EQ(st, 0);
        EXPECT_NEAR(foot[0], p[0], 1e-9) << c.name << " " << k << " " << t;
        EXPECT_NEAR(foot[1], p[1], 1e-9) << c.name << " " << k << " " << t;
        EXPECT_GT(tan[0] * (x[1] - foot[1]) - tan[1] * (x[0] - foot[0]), 0.0) << c.name;
      }
    }
  }
}

TEST_F(Curve, PointCurveSegmentsRunStraightAndTheFrameCountsFour) {
  const ElementPointer frame = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0});
  int n = 0, st = -1;
  C_splin_spinfo(&frame, &n, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(n, 4);
  const double corners[5][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  for (int k = 1; k <= 4; ++k) {
    double p[2], d[2];
    ASSERT_TRUE(bay_point(frame, k, 0.25, p, d));
    // At t = 0.25 a quarter of the way is done: segment 1 gives (1, 0) and segment 2 gives (4,
    // 0.75).
    EXPECT_DOUBLE_EQ(p[0], 0.75 * corners[k - 1][0] + 0.25 * corners[k][0]);
    EXPECT_DOUBLE_EQ(p[1], 0.75 * corners[k - 1][1] + 0.25 * corners[k][1]);
  }
}

TEST_F(Curve, SegmentNumbersOutsideTheCurveAreRefused) {
  const ElementPointer frame = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0});
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals(kTilted));
  const ElementPointer off = offset_of(ellipse, 0.5);
  // An offset curve whose base has index 0 has nothing to take segments from, so even segment 1 is
  // refused.
  const ElementPointer orphan = offset_of(ElementPointer{model, 0}, 0.5);
  const struct {
    const ElementPointer* curve;
    int segment;
    int result;
  } cases[] = {{&frame, 0, 1},    {&frame, 1, 0},   {&frame, 4, 0},    {&frame, 5, 1},
               {&ellipse, 5, 1},  {&ellipse, -1, 1}, {&off, 4, 0},     {&off, 5, 1},
               {&orphan, 1, 1}};
  for (const auto& c : cases) {
    double bay[16] = {};
    // A mark that getbay must leave in place when it refuses the segment number.
    bay[0] = 77;
    EXPECT_EQ(C_splin_getbay(c.curve, c.segment, bay), c.result) << c.curve->index << " " << c.segment;
    if (c.result != 0) {
      EXPECT_EQ(bay[0], 77.0) << "untouched";
    }
  }
  double bay[16];
  // For an offset curve getbay hands out the segment of the base together with the offset, so the
  // evaluation does not need the base element again.
  ASSERT_EQ(C_splin_getbay(&off, 2, bay), 0);
  EXPECT_EQ(bay[0], 2.0) << "an ellipse quarter";
  EXPECT_EQ(bay[1], 0.5) << "with the total offset";
  // Bays of unknown form and parameters outside the segment.
  bay[0] = 7;
  double out[16], p[2];
  EXPECT_EQ(C_splin_blnbay(bay, out), 1);
  int st = -1;
  C_splin_baypt(0.5, bay, nullptr, p, &st);
  EXPECT_EQ(st, 1);
  // The form was overwritten with 7 above, so a valid segment is fetched again; otherwise the next
  // refusals would not show that the parameter is checked.
  ASSERT_EQ(C_splin_getbay(&frame, 1, bay), 0);
  C_splin_baypt(1.5, bay, nullptr, p, &st);
  EXPECT_EQ(st, 1);
  // NaN compares false with both ends of the range, so a check written as t < 0 or t > 1 would let
  // it pass.
  C_splin_baypt(std::nan(""), bay, nullptr, p, &st);
  EXPECT_EQ(st, 1);
}

TEST_F(Curve, LineCrossesOneSegment) {
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  double bay[16];
  ASSERT_EQ(C_splin_getbay(&hump, 1, bay), 0);
  ASSERT_EQ(C_splin_blnbay(bay, bay), 0);
  EXPECT_EQ(bay[0], 11.0);
  // The hump runs as x = 10t, y = 10t(1 - t), with its top at 2.5. Setting y = 2 gives t = (1 ±
  // sqrt(0.2)) / 2, about 0.276 and 0.724, which is why the interval from 0.75 to 1 finds nothing.
  const double lower = (1 - std::sqrt(0.2)) / 2, upper = (1 + std::sqrt(0.2)) / 2;
  const struct {
    const char* name;
    double y;  // the line y = y (normal (0, 1))
    double t0, t1;
    int status, count, sense;
    double first;
  } cases[] = {
      {"y = 2 over the whole segment", 2.0, 0, 1, 0, 2, 1, lower},
      {"y = 2 on the second half", 2.0, 0.5, 1, 0, 1, -1, upper},
      {"y = 2, interval reversed", 2.0, 1, 0.5, 0, 1, -1, upper},
      {"y = 2 on a quarter without it", 2.0, 0.75, 1, 1, 0, 0, 0},
      {"y = 2.5 touches at the top", 2.5, 0, 1, 0, 1, 0, 0.5},
      {"y = 2.5005 touches within the resolution", 2.5005, 0, 1, 0, 1, 0, 0.5},
      {"y = 2.502 misses", 2.502, 0, 1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const double line[5] = {0, 1, c.y, 0, 1};
    const double base[2] = {0, c.y};
    double params[2] = {-1, -1}, p[2] = {9, 9}, p2[2] = {9, 9};
    int pair[2] = {-9, -9}, st = -1;
    // The pair receives the number of crossings and the sense of the first: 1 where the curve
    // rises through the line, -1 where it falls, 0 where it touches. The interval may be given in
    // either order.
    C_intsc_lnxrp2(base, line, bay, c.t0, c.t1, params, p, p2, pair, &st);
    EXPECT_EQ(st, c.status) << c.name;
    if (st != 0) continue;
    EXPECT_EQ(pair[0], c.count) << c.name;
    EXPECT_EQ(pair[1], c.sense) << c.name;
    // A touch is a double root, where a tiny error in height moves the parameter by about its
    // square root, so it gets a much wider tolerance than a plain crossing.
    EXPECT_NEAR(params[0], c.first, c.sense == 0 ? 1e-6 : 1e-14) << c.name;
    EXPECT_NEAR(p[0], 10 * c.first, c.sense == 0 ? 1e-5 : 1e-12) << c.name;
  }
  // The second crossing comes in point2.
  const double line[5] = {0, 1, 2, 0, 1}, base[2] = {0, 2};
  double params[2], p[2], p2[2];
  int st = -1;
  C_intsc_lnxrp2(base, line, bay, 0, 1, params, p, p2, nullptr, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(p2[0], 10 * upper, 1e-12);
  EXPECT_NEAR(p2[1], 2.0, 1e-12);
  // A line without a direction is refused.
  const double none[5] = {0, 0, 0, 0, 1};
  C_intsc_lnxrp2(base, none, bay, 0, 1, params, p, p2, nullptr, &st);
  // Status 2 marks unusable input and stays distinct from 1, which means that there is no
  // crossing.
  EXPECT_EQ(st, 2);
}

TEST_F(Curve, TangentParallelToALine) {
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 5, 2, 0}));
  // The line supplies a direction alone: the first case has its line at y = 7 and still finds the
  // top at 2.5. The slope of the hump is 1 - 2t, from 1 to -1, so slope 1 is met exactly at the
  // start, which counts, and slope 2 nowhere.
  const struct {
    const char* name;
    const ElementPointer* curve;
    double line[5];
    double near[2];
    int status;
    double point[2];
  } cases[] = {
      {"top of the hump", &hump, {0, 1, 7, 0, 1}, {0, 0}, 0, {5, 2.5}},
      {"slope 1 at the start", &hump, {-std::sqrt(0.5), std::sqrt(0.5), 0, 0, 1}, {0, 0}, 0, {0, 0}},
      {"no tangent of slope 2", &hump, {-2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0, 0, 1}, {0, 0}, 1, {0, 0}},
      {"ellipse, horizontal, upper", &ellipse, {0, 1, 0, 0, 1}, {1, 3}, 0, {0, 2}},
      {"ellipse, horizontal, lower", &ellipse, {0, -1, 0, 0, 1}, {1, -3}, 0, {0, -2}},
      {"ellipse, vertical, right", &ellipse, {1, 0, 0, 0, 1}, {6, 0}, 0, {5, 0}},
  };
  for (const auto& c : cases) {
    double r[2] = {9, 9}, angle = 9, place[2];
    int st = -1;
    C_splin_rpangl(c.line, c.curve, c.near, r, &angle, place, &st);
    EXPECT_EQ(st, c.status) << c.name;
    if (st != 0) continue;
    EXPECT_NEAR(r[0], c.point[0], 1e-9) << c.name;
    EXPECT_NEAR(r[1], c.point[1], 1e-9) << c.name;
    // With normal (a, b) the line runs along (b, -a), hence the atan2. The sine of the difference
    // is zero for half a turn as well, so either sense of the tangent is accepted.
    EXPECT_NEAR(std::sin(angle - std::atan2(-c.line[0], c.line[1])), 0.0, 1e-9) << c.name;
  }
}

TEST_F(Curve, DamagedCurvesAreRefused) {
  const double nan = std::nan("");
  auto with_nan = qz::test::hump_reals();
  // Reals 0 to 3 lead the record and 4 and 5 are the start point, so 6 is the first tangent
  // component; the range and the points stay valid.
  with_nan[6] = nan;  // the start tangent
  const ElementPointer line = store_reals(2, 0, {0, 1, 0, 0, 1});
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  // This curve is a proper offset of the hump. It is made to serve as the base of the next one,
  // which is the case to be refused.
  const ElementPointer self_offset = offset_curve(hump, 1, {1, 0, 1, 1});
  const ElementPointer on_offset = offset_curve(self_offset, 1, {1, 0, 1, 1});
  const struct {
    const char* name;
    ElementPointer e;
  } cases[] = {
      {"a point that is no number", store_reals(15, 0, with_nan)},
      {"an unknown subtype", store_reals(15, 5, qz::test::hump_reals())},
      {"shorter than one segment", store(15, 0, std::vector<std::int32_t>(33, 0))},
      {"shorter than its range", store_reals(15, 3, {1, 0, 1})},
      {"a point curve of one point", store_reals(15, 3, {1, 0, 1, 1, 2, 2})},
      {"an offset curve of an offset curve", on_offset},
      {"an offset curve of a line", offset_curve(line, 1, {1, 0, 1, 1})},
      {"an offset curve whose base lies past the headers", offset_curve(ElementPointer{model, 1 << 24}, 1, {1, 0, 1, 1})},
      {"an offset curve whose base is negative", offset_curve(ElementPointer{model, -11}, 1, {1, 0, 1, 1})},
      {"an offset curve without its base word", store_reals(15, 2, {1, 0, 1, 1, 1})},
  };
  for (const auto& c : cases) {
    // The initialiser sets the first element to 77 and the rest to zero; the first is the mark
    // checked after the refusal.
    double bay[16] = {77}, p[2] = {1, 1}, foot[2] = {9, 9};
    int st = -1;
    EXPECT_EQ(C_splin_getbay(&c.e, 1, bay), 1) << c.name;
    EXPECT_EQ(bay[0], 77.0) << c.name;
    C_splin_ptxrp(p, &c.e, p, foot, nullptr, nullptr, nullptr, &st);
    EXPECT_EQ(st, 1) << c.name;
    EXPECT_EQ(foot[0], 9.0) << c.name;
    C_intsc_point(&c.e, &line, p, p, foot, &st);
    // Damage is status 2 here and in rpangl but 1 from ptxrp, so callers cannot treat the codes
    // alike. For rpangl, 1 already means that no tangent fits.
    EXPECT_EQ(st, 2) << c.name;
    const double ln[5] = {0, 1, 0, 0, 1};
    C_splin_rpangl(ln, &c.e, p, foot, nullptr, nullptr, &st);
    EXPECT_EQ(st, 2) << c.name;
  }
}

}  // namespace
